/*
 * Cuts the running executable's folder, in UTF-8, out of its module path.
 */
#include "tests/app/ProgramFixture.h"
#include "vcl/rtl/TextConv.h"
#include "win32/Win32.h"

namespace test_support {

std::string ExecutableFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::string file = vcl::WideToUtf8(std::wstring(path, length));
  // Without a backslash, npos + 1 wraps to 0, giving an empty string.
  return file.substr(0, file.find_last_of('\\') + 1);
}

}  // namespace test_support
