/*
 * Makes a folder of its own for a test, fills it with files, images and plug-ins, and removes it
 * at the end. Names are UTF-8 and go through PathOf before they reach the file system. The methods
 * that create something return its full name, ready to pass on.
 */
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <stdexcept>
#include <system_error>

#include "tests/support/Paths.h"
#include "tests/support/Plugins.h"

namespace test_support {

TempFolder::TempFolder(const std::string& prefix) {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The counter keeps names apart within the process even if the random number repeats.
    native_ = base / (prefix + std::to_string(random()) + "-" + std::to_string(counter++));
    // False means the name is already taken, so another is tried; other failures throw.
    if (std::filesystem::create_directory(native_)) {
      // Appending an empty part makes path_ end in a separator.
      path_ = Utf8Of(native_ / "");
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing; what cannot be removed stays
  // behind silently.
  std::filesystem::remove_all(native_, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
  return Write(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::string TempFolder::Write(const std::string& name,
                              const std::vector<std::uint8_t>& bytes) const {
  WriteBytes(PathOf(File(name)), bytes);
  return File(name);
}

std::string TempFolder::Bmp(const std::string& name, const GreyImage& image,
                            GreyLayout layout) const {
  return Write(name, EncodeBmp(image, layout));
}

std::vector<std::string> TempFolder::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(native_)) {
    names.push_back(Utf8Of(entry.path().filename()));
  }
  // Directory iteration has no fixed order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::string TempFolder::MakeFolder(const std::string& name) const {
  // An existing folder is no error, but the parent must exist.
  std::filesystem::create_directory(PathOf(File(name)));
  return File(name);
}

std::string TempFolder::AddPlugin(const std::string& plugin, const std::string& fileName) const {
  const std::string target = File(fileName.empty() ? plugin + ".spi" : fileName);
  // Without overwrite_existing, a second copy under the same name would throw.
  std::filesystem::copy_file(PathOf(PluginPath(plugin)), PathOf(target),
                             std::filesystem::copy_options::overwrite_existing);
  return target;
}

std::string TempFolder::Read(const std::string& name) const {
  const auto bytes = TryReadBytes(PathOf(File(name)));
  // A missing file and an empty one both give "".
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace test_support
