// Names handed to Susie plug-ins, which take ANSI text in the system's code page: the one place
// where the UTF-8 names of the program are converted for them.
#pragma once

#include <optional>
#include <string>

#include "vcl/rtl/SysUtils.h"

namespace spi {

// The path in a form that a plug-in can open: the path itself in the ANSI code page, or else its
// short (8.3) name in it; nullopt when the code page can express neither.
std::optional<std::string> PluginOpenablePath(const vcl::String& path);

// The path for a plug-in's wide entry points (UTF-16 names), to be used instead of the ANSI
// forms above: nullopt when the ANSI code page expresses the path itself (the ANSI calls serve
// then, for every plug-in alike) or when the wide form cannot hold it exactly.
std::optional<std::wstring> PluginWidePath(const vcl::String& path);

// A name for a plug-in to look at, not to open: the name in the ANSI code page, each character
// that the code page lacks written as '_'.
std::string PluginNameText(const vcl::String& name);

// Backend (AnsiPath_win.cpp / AnsiPath_linux.cpp): the short form of an existing path, or
// nullopt where the file system keeps none.
std::optional<vcl::String> ShortPathName(const vcl::String& path);

}  // namespace spi
