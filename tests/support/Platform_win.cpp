/*
 * Answers the tests' platform questions with direct Win32 and C run-time calls. The crash
 * functions belong together: one is called in the process about to crash, the other judges the
 * exit status it leaves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/Paths.h"
#include "tests/support/Platform.h"

namespace test_support {

// GetModuleHandleA neither loads the module nor raises its reference count, so there is nothing to
// release.
bool IsModuleLoaded(const std::string& path) { return GetModuleHandleA(path.c_str()) != nullptr; }

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A null source gives a memory context compatible with the screen.
DeviceContext::DeviceContext() : dc_(CreateCompatibleDC(nullptr)) {}
DeviceContext::~DeviceContext() { DeleteDC(dc_); }

void SetEnvironment(const std::string& name, const std::string& value) {
  _putenv_s(name.c_str(), value.c_str());
}

// For _putenv_s an empty value removes the variable.
void UnsetEnvironment(const std::string& name) { _putenv_s(name.c_str(), ""); }

namespace {
// Returned from the top-level filter, this value makes the system end the process.
LONG WINAPI EndProcess(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }
}  // namespace

// An unhandled exception then ends the process with its code, without starting a debugger.
void QuietCrashes() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(EndProcess);
}

bool EndedByAccessViolation(int exitStatus) {
  // The code is 0xC0000005, which as the int of an exit status is negative, hence the cast.
  return testing::ExitedWithCode(static_cast<int>(EXCEPTION_ACCESS_VIOLATION))(exitStatus);
}

const char* AccessViolationReport() { return ""; }

std::string HideFile(const std::string& folder, const std::string& name) {
  const std::string path = (std::filesystem::path(folder) / name).string();
  SetFileAttributesA(path.c_str(), GetFileAttributesA(path.c_str()) | FILE_ATTRIBUTE_HIDDEN);
  return name;
}

bool MarkHidden(const std::string& path) {
  const std::wstring name = PathOf(path).wstring();
  const DWORD attributes = GetFileAttributesW(name.c_str());
  // Existing attributes are kept, and the file is read again because a successful call alone does
  // not prove that the flag stuck.
  return attributes != INVALID_FILE_ATTRIBUTES &&
         SetFileAttributesW(name.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN) &&
         (GetFileAttributesW(name.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0;
}

// Windows keeps no count of live local-memory handles; the plug-ins' own records stand in.
std::optional<std::size_t> LiveLocalHandles() { return std::nullopt; }

}  // namespace test_support
