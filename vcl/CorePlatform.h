// What the portable run-time routines ask of the platform backends
// (*_win.cpp, *_linux.cpp). Not part of the library's interface.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/SysUtils.h"

namespace vcl::detail {

// The decimal separator of the user's locale settings, '.' when it is not a
// single ASCII character. Leaves the process locale as it found it.
char ReadUserDecimalSeparator();

// Every entry of `folder` ("" is the current directory) that the system's
// own search for `mask` delivers, with its attributes, in system order.
// The caller filters by attribute and by MatchesMask.
std::vector<TSearchRec> ListFolder(const String& folder, const String& mask);

// The error of a TFileStream that could not open (or, for fmCreate, create) its file.
[[noreturn]] void RaiseFileStreamError(const String& fileName, std::uint16_t mode);

}  // namespace vcl::detail
