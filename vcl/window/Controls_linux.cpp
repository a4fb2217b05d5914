// Window backend of platforms without windows: controls keep their state
// and never get a window, so Handle() stays null.
#include "vcl/window/Controls.h"

namespace vcl {

struct TWindowData {};
void TWindowDataDeleter::operator()(TWindowData* data) const { delete data; }

void TWinControl::CreateParams(TCreateParams&) {}
bool TWinControl::HandleMessage(TMessage&) { return false; }
void TWinControl::CreateWindowHandle() {}
void TWinControl::DestroyWindowHandle() {}
void TWinControl::InvalidateRect(const TRect&) {}
void TWinControl::UpdateWindowBounds() {}
void TWinControl::UpdateWindowText() {}
void TWinControl::UpdateWindowFont() {}
void TWinControl::UpdateWindowVisible() {}
void TWinControl::UpdateWindowEnabled() {}
void TWinControl::FocusWindow() {}

}  // namespace vcl
