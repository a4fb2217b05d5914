/*
 * Creates a folder of its own under the system's temporary directory and moves raw bytes in and
 * out of it. Paths stay UTF-8 strings and become std::filesystem::path through PathOf at each file
 * call.
 */
#include "TestFiles.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "vcl/rtl/SysUtils.h"

namespace vcl_test {

std::filesystem::path PathOf(const std::string& utf8) {
  // The char8_t string marks the bytes as UTF-8; a plain std::string would be read in the native
  // narrow encoding on Windows.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // The counter keeps folders of one process apart even when two are made within one clock tick.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("vcl-core-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(folder);
  path_ = vcl::IncludeTrailingPathDelimiter(Utf8Of(folder));
}

ScratchFolder::~ScratchFolder() {
  // With an error code, remove_all reports a file it cannot delete without throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(PathOf(path_), ignored);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(PathOf(path_ + name), std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + name);
  return path_ + name;
}

std::string ScratchFolder::MakeFolder(const std::string& name) const {
  std::filesystem::create_directory(PathOf(path_ + name));
  return path_ + name;
}

std::string ScratchFolder::Read(const std::string& name) const {
  std::ifstream in(PathOf(path_ + name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vcl_test
