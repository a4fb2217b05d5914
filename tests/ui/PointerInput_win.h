// Pointer input for the window tests that agrees with the real pointer: the
// system tracks enter and leave (and buttons their capture) by where the
// pointer really is, so it is put at the point the posted messages name.
#pragma once

#include "vcl/window/Forms.h"
#include "win32/Win32.h"

namespace ui_test {

// The real pointer at a client point of window, and the move it makes.
void PointAt(HWND window, int x, int y);
// A left click there.
void ClickAt(HWND window, int x, int y);
// Handles messages until none has come for a while (bounded), so that the
// display catches up with what the windows did (showing, moving) before the
// next step. Where a test knows what it waits for, it waits for that.
void Settle();
// Shows the form and makes it the active window with the keyboard focus.
void ShowInFront(vcl::TForm& form);

}  // namespace ui_test
