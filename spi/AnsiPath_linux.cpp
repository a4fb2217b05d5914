// Linux file systems keep no short names.
#include "spi/AnsiPath.h"

namespace spi {

std::optional<vcl::String> ShortPathName(const vcl::String&) { return std::nullopt; }

}  // namespace spi
