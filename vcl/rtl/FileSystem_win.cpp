/*
 * Answers path questions through the wide Win32 calls, converting names from and to UTF-8; a
 * failed query yields false or an empty string.
 */
#include <string>

#include "vcl/rtl/SysUtils.h"
#include "vcl/rtl/TextConv.h"
#include "win32/Win32.h"

namespace vcl {

const char PathDelim = '\\';

bool FileExists(const String& fileName) {
  if (fileName.empty()) return false;
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(fileName).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

String GetCurrentDir() {
  // With no buffer the call returns the size including the terminating NUL; on success the second
  // call returns the length without it, so length >= needed means the directory changed to a
  // longer one in between.
  const DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return {};
  std::wstring buffer(needed, L'\0');
  const DWORD length = GetCurrentDirectoryW(needed, buffer.data());
  if (length == 0 || length >= needed) return {};
  buffer.resize(length);
  return WideToUtf8(buffer);
}

String ExecutableFileName() {
  // The call does not report the size it needs: grow until the path fits.
  for (DWORD size = MAX_PATH; size <= 32768 * 2; size *= 2) {
    std::wstring buffer(size, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
    if (length == 0) return {};
    if (length < size) {
      buffer.resize(length);
      return WideToUtf8(buffer);
    }
  }
  return {};
}

}  // namespace vcl
