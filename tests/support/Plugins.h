// The plug-in host's test means: paths of the built test plug-ins, the event log that the
// recording plug-ins write, the Susie viewer's plug-in key, and the current folder for a while.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "win32/Win32.h"

namespace test_support {

// Full path of the built test plug-in <name>.spi.
std::string PluginPath(const std::string& name);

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
  TempFolder folder_{"velmora-spi-"};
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
  void SetPath(const std::string& value, DWORD type = REG_SZ);
};

// Makes `folder` the current folder for its lifetime.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path saved_;
};

}  // namespace test_support
