/*
 * Supplies an empty KeepFreedMemoryForReuse, so callers need no platform check.
 */
#include "cli/MemoryReuse.h"

namespace velmora::cli {

void KeepFreedMemoryForReuse() {}

}  // namespace velmora::cli
