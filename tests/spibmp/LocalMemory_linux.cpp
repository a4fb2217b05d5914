/*
 * Takes the number of live local-memory handles from VelmoraLocalLiveCount.
 */
#include "tests/spibmp/DecodeTestSupport.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace spi::test {

std::optional<std::size_t> LiveLocalHandles() { return VelmoraLocalLiveCount(); }

}  // namespace spi::test
