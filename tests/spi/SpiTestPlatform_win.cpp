#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/spi/SpiTestSupport.h"
#include "win32/Win32.h"

namespace spi::test {

// Through the C run-time, whose environment the plug-ins' getenv reads as well.
void SetEnvironment(const std::string& name, const std::string& value) {
  _putenv_s(name.c_str(), value.c_str());
}

void UnsetEnvironment(const std::string& name) { _putenv_s(name.c_str(), ""); }

namespace {
LONG WINAPI EndProcess(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }
}  // namespace

// An unhandled exception then ends the process with its code, without starting a debugger.
void QuietCrashes() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(EndProcess);
}

bool EndedByAccessViolation(int exitStatus) {
  return testing::ExitedWithCode(static_cast<int>(EXCEPTION_ACCESS_VIOLATION))(exitStatus);
}

const char* AccessViolationReport() { return ""; }

std::string HideFile(const std::string& folder, const std::string& name) {
  const std::string path = (std::filesystem::path(folder) / name).string();
  SetFileAttributesA(path.c_str(), GetFileAttributesA(path.c_str()) | FILE_ATTRIBUTE_HIDDEN);
  return name;
}

}  // namespace spi::test
