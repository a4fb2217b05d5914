// Fixtures of the plug-in host's tests: paths of the built test plug-ins, private plug-in
// folders, the event log that the recording plug-ins write, and the few platform means that the
// tests need beyond the program's own (environment variables, hidden files).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "spi/SPIs.h"
#include "tests/support/OwnedTempFolder.h"

namespace spi::test {

// Full path of the built test plug-in <name>.spi.
String PluginPath(const std::string& name);

// A fresh folder below the system's temporary folder, removed with its files at the end.
class TempFolder {
 public:
  // The folder with a trailing separator, in the program's form.
  String Path() const;
  // Copies the test plug-in <name>.spi into the folder as `fileName` (default <name>.spi) and
  // returns the copy's full path.
  String AddPlugin(const std::string& name, const std::string& fileName = "");
  String AddFile(const std::string& fileName, const std::string& content);
  String AddFolder(const std::string& name);

 private:
  test_support::OwnedTempFolder folder_{"velmora-spi-"};
};

// Points VELMORA_SPI_LOG at a file of its own for its lifetime; the recording plug-ins
// (SPI_LOG) append "<name> attach", "<name> info <n>" and "<name> detach" lines to it.
class EventLog {
 public:
  EventLog();
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  std::vector<std::string> Lines() const;
  int Count(const std::string& line) const;

 private:
  TempFolder folder_;
  std::string file_;
};

// The Susie viewer's plug-in key, absent when the object is made and when it goes (the key is
// shared by every test that writes it; under Wine by every test process of the prefix).
class SusieKey {
 public:
  SusieKey();
  ~SusieKey();
  SusieKey(const SusieKey&) = delete;
  SusieKey& operator=(const SusieKey&) = delete;
  void SetPath(const String& value, DWORD type = REG_SZ);
};

// Makes `folder` the current folder for its lifetime.
class CurrentFolder {
 public:
  explicit CurrentFolder(const String& folder);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path saved_;
};

// Platform means (SpiTestPlatform_win.cpp / _linux.cpp).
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
// Makes the file `name` of `folder` hidden for the directory listing; returns its name then.
std::string HideFile(const std::string& folder, const std::string& name);

}  // namespace spi::test
