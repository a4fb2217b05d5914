// A new folder below the system's temporary folder, owned by the object: removed with everything
// in it when the object goes. The test fixtures' temporary folders build on it.
#pragma once

#include <atomic>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_support {

class OwnedTempFolder {
 public:
  // The folder's name is `prefix` and a number no other folder there has.
  explicit OwnedTempFolder(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = base / (prefix + std::to_string(random()) + "-" + std::to_string(counter++));
      if (std::filesystem::create_directory(path_)) return;
    }
    throw std::runtime_error("cannot create a temporary folder");
  }
  ~OwnedTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  OwnedTempFolder(const OwnedTempFolder&) = delete;
  OwnedTempFolder& operator=(const OwnedTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
