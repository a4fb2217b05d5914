#include <malloc.h>

#include <climits>

#include "cli/MemoryReuse.h"

namespace velmora::cli {

// glibc serves blocks of 32 MiB and more by mmap, released on free; from the
// heap, with trimming held off, the next row's image takes the same pages.
void KeepFreedMemoryForReuse() {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

}  // namespace velmora::cli
