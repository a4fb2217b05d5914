/*
 * Lists a folder through the Win32 find calls, turning each hit into a TSearchRec; a search that
 * cannot start gives an empty list.
 */
#include "vcl/rtl/CorePlatform.h"
#include "vcl/rtl/TextConv.h"
#include "win32/Win32.h"

namespace vcl::detail {
namespace {

struct FindHandle {
  HANDLE handle;
  ~FindHandle() {
    if (handle != INVALID_HANDLE_VALUE) FindClose(handle);
  }
};

}  // namespace

// Folder and mask are joined as they stand, so a non-empty folder must end in its separator.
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
    // Widened before the shift, which a 32-bit value could not hold: high 1 and low 5 give
    // 4294967301.
    rec.Size = (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entries.push_back(std::move(rec));
  } while (FindNextFileW(find.handle, &data));
  return entries;
}

}  // namespace vcl::detail
