/*
 * Changes nothing and reports whether the last path component starts with a dot.
 */
#include "TestFiles.h"

namespace vcl_test {

bool MarkHidden(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return path[slash == std::string::npos ? 0 : slash + 1] == '.';
}

}  // namespace vcl_test
