// What the tests need that the program itself never does (writing the registry, making a device
// context, asking whether a module is mapped, hiding a file, setting the environment, quiet
// crashes), done through each platform's own means (Platform_linux.cpp / Platform_win.cpp) so
// the same tests check the real API under Wine and the stand-ins on Linux.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "win32/Win32.h"

namespace test_support {

// Whether a module with this path is mapped into the process, without loading it.
bool IsModuleLoaded(const std::string& path);

// Whether the program runs under Wine (whose ntdll exports wine_get_version); false on Linux.
bool UnderWine();

// A memory device context for the length of a test.
class DeviceContext {
 public:
  DeviceContext();
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// Through the C run-time, whose environment the plug-ins' getenv reads as well.
void SetEnvironment(const std::string& name, const std::string& value);
void UnsetEnvironment(const std::string& name);

// In a death test's child: the crash ends the process without a crash dialog or debugger.
void QuietCrashes();
// A death test's exit status of a process that an access violation ended as it would end
// without a handler: killed by SIGSEGV on Linux, exit code EXCEPTION_ACCESS_VIOLATION on Windows
// (with AddressSanitizer: its exit code after its report), and the report on standard error
// that goes with it (a pattern; empty where the system writes none).
bool EndedByAccessViolation(int exitStatus);
const char* AccessViolationReport();

// Makes the file `name` of `folder` hidden for the directory listing; returns its name then
// (on Linux a hidden name starts with '.', so the file is renamed).
std::string HideFile(const std::string& folder, const std::string& name);
// Gives the file at `path` the hidden attribute where the file system has one (Windows; on
// Linux only a name that starts with '.' is hidden). False if it did not stick.
bool MarkHidden(const std::string& path);

// Live local-memory handles of the whole process where the platform counts them (the Linux
// stand-in), else nullopt.
std::optional<std::size_t> LiveLocalHandles();

}  // namespace test_support
