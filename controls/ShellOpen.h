// The shell request of the hyperlink label, for UTF-8 texts: ShellExecuteA
// with the texts in the ANSI code page when they all have a form there, else
// ShellExecuteW with the wide texts. Both calls go through replaceable
// function pointers, so a test can watch the request on any platform.
#pragma once

#include "vcl/rtl/SysUtils.h"
#include "win32/Win32.h"

namespace controls {

using TShellExecuteA = HINSTANCE(WINAPI*)(HWND window, LPCSTR operation, LPCSTR file,
                                          LPCSTR parameters, LPCSTR directory, INT showCommand);
using TShellExecuteW = HINSTANCE(WINAPI*)(HWND window, const wchar_t* operation,
                                          const wchar_t* file, const wchar_t* parameters,
                                          const wchar_t* directory, INT showCommand);
// ShellExecuteA by default.
extern TShellExecuteA ShellExecuteAFunction;
// ShellExecuteW by default on Windows; elsewhere unused (the ANSI code page
// is UTF-8 and holds every text).
extern TShellExecuteW ShellExecuteWFunction;

// Opens file with no parameters; an empty directory is no working folder.
void ShellOpen(HWND window, const vcl::String& operation, const vcl::String& file,
               const vcl::String& directory, INT showCommand);

}  // namespace controls
