#include <dlfcn.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "tests/support/Platform.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace test_support {

bool IsModuleLoaded(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
}

bool UnderWine() { return false; }

// The stand-in keeps per-context state under any non-null value; each object gets its own.
DeviceContext::DeviceContext() : dc_(reinterpret_cast<HDC>(new char)) {}
DeviceContext::~DeviceContext() { delete reinterpret_cast<char*>(dc_); }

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

bool MarkHidden(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return path[slash == std::string::npos ? 0 : slash + 1] == '.';
}

std::optional<std::size_t> LiveLocalHandles() { return VelmoraLocalLiveCount(); }

}  // namespace test_support
