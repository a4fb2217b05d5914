// The window layer on a platform without windows, and so the list of what a
// platform supplies for it: every function below is declared in the header
// its group names, and on Windows the _win.cpp file named after that header
// implements it (WindowBackend_win.cpp holds what those files share). Here
// controls keep their state in their objects and never get a window
// (Handle() stays null), nothing is drawn, no message arrives, and system
// dialogs are cancelled at once (a Runner can stand in for the user).
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "vcl/window/Buttons.h"
#include "vcl/window/ControlCanvas.h"
#include "vcl/window/Controls.h"
#include "vcl/window/Dialogs.h"
#include "vcl/window/ExtDlgs.h"
#include "vcl/window/Forms.h"
#include "vcl/window/Grids.h"
#include "vcl/window/ScrollBars.h"
#include "vcl/window/ScrollBox.h"
#include "vcl/window/StdCtrls.h"

namespace vcl {

// ---- Windows of controls (Controls.h) -------------------------------------------------------
// A control's window: its data, class and styles, creation and destruction,
// its messages, and the state pushed into it when the object changes.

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

// ---- Standard controls (StdCtrls.h, Buttons.h) ----------------------------------------------
// The system windows behind buttons, edits and check boxes, and the
// owner-drawn button with a glyph: their styles and notifications.

void TButton::CreateParams(TCreateParams&) {}
bool TButton::HandleMessage(TMessage&) { return false; }
void TEdit::CreateParams(TCreateParams&) {}
bool TEdit::HandleMessage(TMessage&) { return false; }
void TEdit::SelectAll() {}
void TCheckBox::CreateParams(TCreateParams&) {}
bool TCheckBox::HandleMessage(TMessage&) { return false; }
void TCheckBox::UpdateWindowCheck() {}
void TBitBtn::CreateParams(TCreateParams&) {}
bool TBitBtn::HandleMessage(TMessage&) { return false; }

// ---- Grids (Grids.h) ------------------------------------------------------------------------
// The grid's and its in-place editor's window styles and messages; the
// grid's state and painting are portable (Grids.cpp).

void TCustomGrid::CreateParams(TCreateParams& params) { TCustomControl::CreateParams(params); }

bool TCustomGrid::HandleMessage(TMessage& message) {
  return TCustomControl::HandleMessage(message);
}

void TInplaceEdit::CreateParams(TCreateParams& params) { TEdit::CreateParams(params); }

void TInplaceEdit::SelectEnd() {}

// ---- Scroll bars and the scroll box (ScrollBars.h, ScrollBox.h) -----------------------------
// The system's bar metrics, showing a bar's state, reading scroll messages,
// and the scroll box's window styles and messages.

TScrollMetrics ScrollMetrics() { return {}; }

void ApplyScrollBar(HWND, bool, const TScrollBarState&) {}

std::optional<TScrollRequest> ScrollRequestOf(HWND, const TMessage&) { return std::nullopt; }

void TScrollBox::CreateParams(TCreateParams& params) { TWinControl::CreateParams(params); }

bool TScrollBox::HandleMessage(TMessage& message) { return TWinControl::HandleMessage(message); }

// ---- Drawing and measuring text (ControlCanvas.h) -------------------------------------------
// Drawing on a control does nothing; text is measured as half the font's
// pixel height per ASCII character and the full height per other character,
// one line high.

struct TControlCanvas::Objects {};

TControlCanvas::TControlCanvas(HDC dc) : TCanvas(dc) {}
TControlCanvas::~TControlCanvas() = default;

void TControlCanvas::FillRect(const TRect&) {}
void TControlCanvas::FrameRect(const TRect&) {}
void TControlCanvas::Line(int, int, int, int) {}
void TControlCanvas::Edge(const TRect&, TEdgeKind) {}
void TControlCanvas::DrawFocusRect(const TRect&) {}
void TControlCanvas::TextOut(int, int, const String&) {}
void TControlCanvas::TextRect(const TRect&, int, int, const String&) {}
TTextExtent TControlCanvas::TextExtent(const String& text) { return TextExtentOf(Font(), text); }
void TControlCanvas::DrawTransparent(int, int, const TBitmap&, TColor, bool) {}
int TControlCanvas::SaveState() { return 0; }
void TControlCanvas::RestoreState(int) {}
void TControlCanvas::MoveOrigin(int, int) {}
void TControlCanvas::ClipTo(const TRect&) {}

TTextExtent TextExtentOf(const TFont& font, const String& text) {
  const int height = std::abs(font.Height());
  TTextExtent extent{0, height};
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      extent.Width += height / 2;
    } else if (byte >= 0xC0) {  // the first byte of a multi-byte character
      extent.Width += height;
    }
  }
  return extent;
}

// ---- Forms, the application and the screen (Forms.h) ----------------------------------------
// A form's frame and window, the application's window, message loop and
// error box, and the screen's size and cursor. Frames have the sizes of the
// classic Windows look and the screen those of a 1024 x 768 display; the
// error box goes to the standard error stream.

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

// ---- System dialogs (Dialogs.h, ExtDlgs.h) --------------------------------------------------
// The system's open and save dialogs, with the picture preview for the
// picture dialog: cancelled at once.

bool TOpenDialog::RunSystemDialog(TFileDialogRequest&) { return false; }

bool TOpenPictureDialog::RunSystemDialog(TFileDialogRequest&) { return false; }

}  // namespace vcl
