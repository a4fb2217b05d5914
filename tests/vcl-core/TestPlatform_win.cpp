/*
 * Adds the hidden bit to the attributes the file already has, then reads them back to see whether
 * the file system kept it.
 */
#include "TestFiles.h"
#include "win32/Win32.h"

namespace vcl_test {

bool MarkHidden(const std::string& path) {
  const std::wstring name = PathOf(path).wstring();
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         SetFileAttributesW(name.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN) &&
         (GetFileAttributesW(name.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0;
}

}  // namespace vcl_test
