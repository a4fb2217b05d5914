/*
 * Finds the folder through the link Linux keeps to the running executable.
 */
#include <filesystem>

#include "tests/app/ProgramFixture.h"

namespace test_support {

std::string ExecutableFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
}

}  // namespace test_support
