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

bool EndedByAccessViolation(int exitStatus) { return testing::KilledBySignal(SIGSEGV)(exitStatus); }

std::string HideFile(const std::string& folder, const std::string& name) {
  std::filesystem::rename(std::filesystem::path(folder) / name,
                          std::filesystem::path(folder) / ("." + name));
  return "." + name;
}

}  // namespace spi::test
