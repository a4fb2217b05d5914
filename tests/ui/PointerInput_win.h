// Pointer input for the window tests that agrees with the real pointer: the
// system tracks enter and leave (and buttons their capture) by where the
// pointer really is, so it is put at the point the posted messages name.
#pragma once

#include "win32/Win32.h"

namespace ui_test {

// The real pointer at a client point of window, and the move it makes.
void PointAt(HWND window, int x, int y);
// A left click there.
void ClickAt(HWND window, int x, int y);
// Handles messages for a moment, so that the display catches up with what
// the windows did (showing, moving) before the next step.
void Settle();

}  // namespace ui_test
