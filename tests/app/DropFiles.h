// Files dropped on a window as the shell hands them over: an HDROP holding UTF-8 names (on
// Windows a global-memory DROPFILES block with wide names, elsewhere the stand-in's drop), its
// delivery to a form as WM_DROPFILES, and a count of the drops made here that nobody has
// released with DragFinish yet (DropFiles_win.cpp / _linux.cpp). A drop belongs to the window
// it is sent to, which releases it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vcl/window/Forms.h"
#include "win32/Win32.h"

namespace test_support {

HDROP CreateDrop(const std::vector<std::string>& names);
// Sends WM_DROPFILES as the shell does: on Windows to the form's window; elsewhere to its
// message handler under the application's exception handler, as a window would run it.
void SendDrop(vcl::TForm& form, HDROP drop);
// Drops made by CreateDrop and not released yet.
std::size_t LiveDropCount();

}  // namespace test_support
