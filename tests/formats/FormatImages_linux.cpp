/*
 * Answers that the Linux build does not run under Wine.
 */
#include "tests/formats/FormatImages.h"

namespace velmora::fixtures {

bool UnderWine() { return false; }

}  // namespace velmora::fixtures
