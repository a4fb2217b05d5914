// The run-time library's file and locale routines on Windows (see CorePlatform.h):
// the wide API, names converted from and to UTF-8.
#include <string>

#include "vcl/rtl/CorePlatform.h"
#include "vcl/rtl/SysUtils.h"
#include "vcl/rtl/TextConv.h"
#include "win32/Win32.h"

// ---- Files and folders ----------------------------------------------------------------------

namespace vcl {

const char PathDelim = '\\';

bool FileExists(const String& fileName) {
  if (fileName.empty()) return false;
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(fileName).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

String GetCurrentDir() {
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

// ---- Directory search -----------------------------------------------------------------------

namespace vcl::detail {
namespace {

struct FindHandle {
  HANDLE handle;
  ~FindHandle() {
    if (handle != INVALID_HANDLE_VALUE) FindClose(handle);
  }
};

}  // namespace

std::vector<TSearchRec> ListFolder(const String& folder, const String& mask) {
  std::vector<TSearchRec> entries;
  WIN32_FIND_DATAW data{};
  // The system also matches 8.3 short names; the caller's MatchesMask drops those hits.
  const FindHandle find{FindFirstFileW(Utf8ToWide(folder + mask).c_str(), &data)};
  if (find.handle == INVALID_HANDLE_VALUE) return entries;
  do {
    TSearchRec rec;
    rec.Name = WideToUtf8(data.cFileName);
    rec.Attr = static_cast<int>(data.dwFileAttributes & faAnyFile);
    rec.Size = (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entries.push_back(std::move(rec));
  } while (FindNextFileW(find.handle, &data));
  return entries;
}

}  // namespace vcl::detail

// ---- Locale ---------------------------------------------------------------------------------

namespace vcl::detail {

char ReadUserDecimalSeparator() {
  wchar_t buffer[8] = {};
  const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8);
  // length counts the terminating NUL: 2 for a single character.
  if (length == 2 && buffer[0] > 0 && buffer[0] < 0x80) return static_cast<char>(buffer[0]);
  return '.';
}

}  // namespace vcl::detail
