// A scratch folder for tests that need real files, removed with everything
// in it when the test ends. Names are UTF-8; files are written through the
// standard library, independently of the streams under test.
#pragma once

#include <filesystem>
#include <string>

namespace vcl_test {

std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder with a trailing separator, ready for appending a name.
  const std::string& Path() const { return path_; }
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string MakeFolder(const std::string& name) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

// Gives a file the hidden attribute where the file system has one (Windows;
// on Linux a hidden name starts with '.'). False if it did not stick.
bool MarkHidden(const std::string& path);

}  // namespace vcl_test
