#include <filesystem>

#include "tests/app/ProgramFixture.h"

namespace app_test {

std::string ExecutableFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
}

}  // namespace app_test
