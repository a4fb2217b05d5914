// A new folder below the system's temporary folder, owned by the object: removed with everything
// in it when the object goes. Every name in and out is UTF-8 and is joined as text, so a name in
// any script reaches the file system as it is (see Paths.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/GreyBmp.h"

namespace test_support {

class TempFolder {
 public:
  // The folder's name is `prefix` and a number no other folder there has.
  explicit TempFolder(const std::string& prefix = "velmora-test-");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder with a trailing separator, ready for appending a name.
  const std::string& Path() const { return path_; }
  const std::filesystem::path& Native() const { return native_; }
  // The path of the entry `name` of the folder.
  std::string File(const std::string& name) const { return path_ + name; }

  // Each writes the entry and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  std::string Write(const std::string& name, std::initializer_list<std::uint8_t> bytes) const {
    return Write(name, std::vector<std::uint8_t>(bytes));
  }
  std::string Bmp(const std::string& name, const GreyImage& image,
                  GreyLayout layout = GreyLayout::k24) const;
  std::string MakeFolder(const std::string& name) const;
  // The names of the folder's entries, sorted.
  std::vector<std::string> Entries() const;
  // A copy of the built test plug-in <plugin>.spi, named `fileName` (default <plugin>.spi).
  std::string AddPlugin(const std::string& plugin, const std::string& fileName = "") const;

  // The entry's bytes ("" when there is none).
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path native_;
  std::string path_;
};

}  // namespace test_support
