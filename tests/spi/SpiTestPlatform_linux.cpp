#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "tests/spi/SpiTestSupport.h"

namespace spi::test {

void SetEnvironment(const std::string& name, const std::string& value) {
  setenv(name.c_str(), value.c_str(), 1);
}

void UnsetEnvironment(const std::string& name) { unsetenv(name.c_str()); }

void QuietCrashes() {}

// Built with AddressSanitizer, its own handler takes the fault: it reports "SEGV" and exits
// with its exit code, 1.
#if defined(__SANITIZE_ADDRESS__)
bool EndedByAccessViolation(int exitStatus) { return testing::ExitedWithCode(1)(exitStatus); }
const char* AccessViolationReport() { return "AddressSanitizer: SEGV"; }
#else
bool EndedByAccessViolation(int exitStatus) { return testing::KilledBySignal(SIGSEGV)(exitStatus); }
const char* AccessViolationReport() { return ""; }
#endif

std::string HideFile(const std::string& folder, const std::string& name) {
  std::filesystem::rename(std::filesystem::path(folder) / name,
                          std::filesystem::path(folder) / ("." + name));
  return "." + name;
}

}  // namespace spi::test
