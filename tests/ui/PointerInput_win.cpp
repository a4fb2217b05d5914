/*
 * Converts client points to screen coordinates for the real cursor, while the posted move and
 * click keep client coordinates; a click makes the move first.
 */
#include "tests/ui/PointerInput_win.h"

#include "tests/ui-controls/WindowDriver.h"

namespace ui_test {

void PointAt(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  SetCursorPos(point.x, point.y);
  ui_controls::PostMove(window, x, y);
}

void ClickAt(HWND window, int x, int y) {
  PointAt(window, x, y);
  ui_controls::PostClick(window, x, y);
}

void Settle() { ui_controls::Settle(); }

void ShowInFront(vcl::TForm& form) {
  form.Show();
  ui_controls::BringToFront(form.Handle());
}

}  // namespace ui_test
