// What a platform supplies for the run-time library: the list of its backend
// files, and the hooks declared here that only the backends and the portable
// routines share (not part of the library's interface). Each backend file is
// named after the header whose declarations it implements, with _win or
// _linux appended.
//
//   Classes_<platform>.cpp   TFileStream (Classes.h): its Handle, opening,
//                            Read, Write, Seek and SetSize, through
//                            TransferAll and RaiseFileStreamError below
//                            (the portable error is Classes.cpp's).
//   SysUtils_<platform>.cpp  PathDelim, FileExists, GetCurrentDir and
//                            ExecutableFileName (SysUtils.h); ListFolder,
//                            under FindFiles, and ReadUserDecimalSeparator,
//                            under DecimalSeparator (below).
//   TextConv_<platform>.cpp  the conversions between UTF-8, the wide API's
//                            UTF-16 and the ANSI code page (TextConv.h).
//
// Everything else is portable: Registry.cpp reads through the Win32 API,
// which the Linux build gets from the stand-ins in win32/linux.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/rtl/SysUtils.h"

namespace vcl::detail {

// The decimal separator of the user's locale settings, '.' when it is not a
// single ASCII character. Leaves the process locale as it found it.
char ReadUserDecimalSeparator();

// Every entry of `folder` ("" is the current directory) that the system's
// own search for `mask` delivers, with its attributes, in system order.
// The caller filters by attribute and by MatchesMask.
std::vector<TSearchRec> ListFolder(const String& folder, const String& mask);

// Moves count bytes in steps of at most 1 GiB, as the file APIs take them:
// step(done, n) transfers up to n bytes after the first `done` and returns
// how many moved, 0 or less at the end of the file or on an error.
template <typename Step>
std::int64_t TransferAll(std::int64_t count, Step step) {
  constexpr std::int64_t kMaxStep = std::int64_t{1} << 30;
  std::int64_t done = 0;
  while (done < count) {
    const std::int64_t moved = step(done, count - done < kMaxStep ? count - done : kMaxStep);
    if (moved <= 0) break;
    done += moved;
  }
  return done;
}

// The error of a TFileStream that could not open (or, for fmCreate, create) its file.
[[noreturn]] void RaiseFileStreamError(const String& fileName, std::uint16_t mode);

}  // namespace vcl::detail
