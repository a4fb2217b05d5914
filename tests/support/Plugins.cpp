/*
 * Sets up process-wide state for plug-in tests and puts it back through destructors: the registry
 * key, the current folder and the log variable. As that state is shared by the whole process, two
 * live objects of the same kind would disturb each other.
 */
#include "tests/support/Plugins.h"

#include <fstream>

#include "spi/SPIs.h"
#include "tests/support/Paths.h"
#include "tests/support/Platform.h"
#include "tests/support/Registry.h"

namespace test_support {

namespace fs = std::filesystem;

std::string PluginPath(const std::string& name) {
  return std::string(VELMORA_TEST_PLUGIN_DIR) + VELMORA_TEST_DIR_SEPARATOR + name + ".spi";
}

SusieKey::SusieKey() { ClearRegistry(spi::SusiePluginRegistryKey()); }

SusieKey::~SusieKey() { ClearRegistry(spi::SusiePluginRegistryKey()); }

void SusieKey::SetPath(const std::string& value, DWORD type) {
  SetRegistryString(spi::SusiePluginRegistryKey(), "Path", value, type);
}

CurrentFolder::CurrentFolder(const std::string& folder) : saved_(fs::current_path()) {
  fs::current_path(fs::path(folder));
}

CurrentFolder::~CurrentFolder() { fs::current_path(saved_); }

// The folder member is declared before the file name, so it already exists when the name is
// formed.
EventLog::EventLog() : file_(folder_.File("events.log")) {
  SetEnvironment("VELMORA_SPI_LOG", file_);
}

EventLog::~EventLog() { UnsetEnvironment("VELMORA_SPI_LOG"); }

// Read afresh on every call; a log that was never written gives an empty list.
std::vector<std::string> EventLog::Lines() const {
  std::vector<std::string> lines;
  std::ifstream in(PathOf(file_));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int EventLog::Count(const std::string& line) const {
  int count = 0;
  // Whole lines are compared, so "info 1" is not counted in "info 10".
  for (const std::string& each : Lines()) count += each == line ? 1 : 0;
  return count;
}

}  // namespace test_support
