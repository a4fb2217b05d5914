// Forms and application on platforms without windows: no message loop, and
// frame sizes and a display of the classic Windows look.
#include <cstdio>

#include "vcl/window/Forms.h"

namespace vcl {

TRect TForm::FrameInsets() const {
  switch (borderStyle_) {
    case bsNone:
      return {};
    case bsSizeable:
      return {4, 24, 4, 4};
    case bsToolWindow:
    case bsSizeToolWin:
      return {3, 19, 3, 3};
    default:
      return {3, 22, 3, 3};
  }
}

void TForm::CreateParams(TCreateParams&) {}
bool TForm::HandleMessage(TMessage& message) { return DispatchMessageHandler(message); }
void TForm::ShowWindowOnTop() {}

void TApplication::PlatformErrorBox(const String& text, const String& caption) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

void TApplication::CreateAppWindow() {}
void TApplication::DestroyAppWindow() {}
void TApplication::ShowAppWindow() {}
void TApplication::UpdateAppWindowTitle() {}
bool TApplication::HandleOneMessage(bool) { return false; }
void TApplication::PostQuit() {}

int TScreen::Width() const { return 1024; }
int TScreen::Height() const { return 768; }
void TScreen::ApplyCursor() {}

}  // namespace vcl
