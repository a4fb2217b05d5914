// Shared by the Win32 backend files of the window layer only: the window
// data behind a control, the reflected notifications, cursors, shift states
// and fonts.
#pragma once

#include <string>

#include "vcl/window/Controls.h"
#include "win32/Win32.h"

namespace vcl {

// A parent's notification about a child window (WM_COMMAND, WM_DRAWITEM,
// WM_CTLCOLOR...), handed to the child's HandleMessage as kReflect + message.
inline constexpr UINT kReflect = 0xBC00;

// What the backend keeps per window. Owns the font and brush it hands to
// the window.
struct TWindowData {
  WNDPROC defaultProc = DefWindowProcW;  // a system class's own procedure when subclassed
  bool subclassed = false;
  HFONT font = nullptr;
  HBRUSH brush = nullptr;  // background handed out for WM_CTLCOLOR...
  TColor brushColor = clNone;
  bool trackingLeave = false;  // TrackMouseEvent asked for WM_MOUSELEAVE
  bool eatChar = false;        // the WM_CHAR of a key taken as a dialog key
  ~TWindowData();
  HBRUSH BrushFor(TColor color);
};

// The control behind one of our windows, or nullptr. Defined in
// Controls_win.cpp, which attaches each control to its window.
TWinControl* ControlFromHandle(HWND window);

HCURSOR CursorHandle(TCursor cursor);  // null for crNone
TShiftState KeyShiftState();           // Shift, Ctrl and Alt held now
TShiftState MouseShiftState(WPARAM mouseKeys);

// A GDI font for font. A Shift-JIS face that the system lacks becomes a
// Japanese UI font, else the default GUI font. The caller owns the result.
HFONT CreateFontFor(const TFont& font);
// The face that CreateFontFor uses for font.
std::wstring ResolvedFaceName(const TFont& font);

}  // namespace vcl
