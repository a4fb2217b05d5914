/*
 * Sets up the surroundings of a plug-in test: folders with copied plug-ins, and state outside the
 * test object such as the registry key, the current folder and the log variable. The guard objects
 * make their change in the constructor and clear or restore it in the destructor, so their scope
 * decides how long it holds.
 */
#include "tests/spi/SpiTestSupport.h"

#include <fstream>

#include "tests/win32/TestPlatform.h"
#include "vcl/rtl/Classes.h"

namespace spi::test {

namespace fs = std::filesystem;

String PluginPath(const std::string& name) {
  return String(VELMORA_TEST_PLUGIN_DIR) + VELMORA_TEST_DIR_SEPARATOR + name + ".spi";
}

String TempFolder::Path() const { return folder_.Path().string() + vcl::PathDelim; }

String TempFolder::AddPlugin(const std::string& name, const std::string& fileName) {
  // An empty fileName keeps the plug-in's own name; a second copy under the same name replaces the
  // first.
  const fs::path target = folder_.Path() / (fileName.empty() ? name + ".spi" : fileName);
  fs::copy_file(fs::path(PluginPath(name)), target, fs::copy_options::overwrite_existing);
  return target.string();
}

// Written through the program's own file stream, which takes any UTF-8 name (the wide API on
// Windows); std::filesystem would narrow the name to the ANSI code page there.
String TempFolder::AddFile(const std::string& fileName, const std::string& content) {
  const String target = Path() + fileName;
  vcl::TFileStream file(target, vcl::fmCreate);
  file.WriteBuffer(content.data(), static_cast<std::int64_t>(content.size()));
  return target;
}

String TempFolder::AddFolder(const std::string& name) {
  fs::create_directory(folder_.Path() / name);
  return (folder_.Path() / name).string();
}

SusieKey::SusieKey() { win32::test::ClearRegistry(SusiePluginRegistryKey()); }

SusieKey::~SusieKey() { win32::test::ClearRegistry(SusiePluginRegistryKey()); }

void SusieKey::SetPath(const String& value, DWORD type) {
  win32::test::SetRegistryString(SusiePluginRegistryKey(), "Path", value, type);
}

CurrentFolder::CurrentFolder(const String& folder) : saved_(fs::current_path()) {
  // saved_ was filled by the initializer, before this change. A guard declared after its
  // TempFolder is destroyed first, so the folder is no longer current when it is removed.
  fs::current_path(fs::path(folder));
}

CurrentFolder::~CurrentFolder() { fs::current_path(saved_); }

EventLog::EventLog() : file_((fs::path(folder_.Path()) / "events.log").string()) {
  SetEnvironment("VELMORA_SPI_LOG", file_);
}

EventLog::~EventLog() { UnsetEnvironment("VELMORA_SPI_LOG"); }

std::vector<std::string> EventLog::Lines() const {
  std::vector<std::string> lines;
  // A log that does not exist fails to open, which yields no lines and a count of 0 instead of an
  // error.
  std::ifstream in(file_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int EventLog::Count(const std::string& line) const {
  int count = 0;
  for (const std::string& each : Lines()) count += each == line ? 1 : 0;
  return count;
}

}  // namespace spi::test
