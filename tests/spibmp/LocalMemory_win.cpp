// Windows keeps no count of live local-memory handles; the plug-ins' own records stand in.
#include "tests/spibmp/DecodeTestSupport.h"

namespace spi::test {

std::optional<std::size_t> LiveLocalHandles() { return std::nullopt; }

}  // namespace spi::test
