// TFileStream on Windows: a file handle, opened with the share mode the mode asks for (see
// CorePlatform.h).
#include <algorithm>

#include "vcl/rtl/Classes.h"
#include "vcl/rtl/CorePlatform.h"
#include "vcl/rtl/TextConv.h"
#include "win32/Win32.h"

namespace vcl {

// Owned through handle_, so the file closes with the stream. The stream's destructor is defined in
// this file because unique_ptr needs the complete type to delete it.
struct TFileStream::Handle {
  HANDLE file;
  ~Handle() { CloseHandle(file); }
};

namespace {

HANDLE OpenFile(const String& fileName, std::uint16_t mode) {
  const std::wstring name = Utf8ToWide(fileName);
  // Tested before the mode is split into bits: fmCreate has all bits set and would otherwise be
  // refused as access 3.
  if (mode == fmCreate) {
    return CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  static constexpr DWORD kAccess[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
  // Compatibility and exclusive modes share nothing, as the library's.
  static constexpr DWORD kShare[] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE};
  // The low two bits choose the access and bits 4 to 7 the sharing. fmOpenRead | fmShareDenyWrite
  // is 0x0020: access 0, share 2, giving GENERIC_READ with FILE_SHARE_READ.
  const unsigned access = mode & 3, share = (mode >> 4) & 0xF;
  if (access == 3 || share > 4) return INVALID_HANDLE_VALUE;
  return CreateFileW(name.c_str(), kAccess[access], kShare[share], nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

TFileStream::TFileStream(const String& fileName, std::uint16_t mode) : fileName_(fileName) {
  const HANDLE file = OpenFile(fileName, mode);
  // Raising before handle_ is set means a Handle never holds an invalid value to close.
  if (file == INVALID_HANDLE_VALUE) detail::RaiseFileStreamError(fileName, mode);
  handle_.reset(new Handle{file});
}

TFileStream::~TFileStream() = default;

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  auto* bytes = static_cast<char*>(buffer);
  return detail::TransferAll(count, [&](std::int64_t done, std::int64_t n) -> std::int64_t {
    DWORD moved = 0;
    // TransferAll caps n at 1 GiB, so the cast to DWORD loses nothing. A failure counts as 0 bytes
    // and ends the loop; the caller sees a short count, which ReadBuffer turns into EReadError.
    return ReadFile(handle_->file, bytes + done, static_cast<DWORD>(n), &moved, nullptr) ? moved
                                                                                         : 0;
  });
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  return detail::TransferAll(count, [&](std::int64_t done, std::int64_t n) -> std::int64_t {
    DWORD moved = 0;
    return WriteFile(handle_->file, bytes + done, static_cast<DWORD>(n), &moved, nullptr) ? moved
                                                                                          : 0;
  });
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  // Indexed by TSeekOrigin, so the entries must keep that enum's order.
  static constexpr DWORD kMethod[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
  LARGE_INTEGER distance, result;
  distance.QuadPart = offset;
  if (!SetFilePointerEx(handle_->file, distance, &result, kMethod[static_cast<int>(origin)])) {
    return -1;
  }
  return result.QuadPart;
}

void TFileStream::SetSize(std::int64_t size) {
  // The end of file is set at the file pointer: move there and back.
  const std::int64_t position = Position();
  // A negative size stops the test before the pointer moves; the later failures may leave it
  // moved, hence the restore before raising.
  if (size < 0 || Seek(size, TSeekOrigin::soBeginning) != size || !SetEndOfFile(handle_->file)) {
    SetPosition(position);
    throw EStreamError(msg::kStreamSetSize);
  }
  // A position past the new end is pulled back to it: 25 becomes 10 after a cut to 10 bytes.
  SetPosition(std::min(position, size));
}

}  // namespace vcl
