// Window scroll bars shared by the scrolling controls (the string grid and
// the scroll box): what a control wants its bars to show, the platform's
// bar and frame sizes, and the user's scroll requests. Controls decide
// positions in their portable code; the backend (ScrollBars_win.cpp) only
// mirrors the state into the window and decodes WM_VSCROLL / WM_HSCROLL.
#pragma once

#include <functional>
#include <optional>

#include "vcl/window/Controls.h"

namespace vcl {

// The user's scroll requests, numbered as the SB_ codes of the window.
enum TScrollCode {
  scLineUp = 0,
  scLineDown = 1,
  scPageUp = 2,
  scPageDown = 3,
  scPosition = 4,  // the thumb was released at TrackPos
  scTrack = 5,     // the thumb is being dragged, now at TrackPos
  scTop = 6,
  scBottom = 7,
  scEndScroll = 8,
};

struct TScrollRequest {
  bool Vertical = true;
  TScrollCode Code = scEndScroll;
  int TrackPos = 0;
  int Repeat = 1;  // a wheel turn asks for several lines at once
};

// One scroll bar: positions Min..Max, Page of them in view at once. The bar
// shows only while Max - Min + 1 > Page, as the system shows it.
struct TScrollBarState {
  int Min = 0;
  int Max = 0;
  int Page = 1;
  int Position = 0;
  bool Visible() const { return Max - Min + 1 > Page; }
  // The largest position that still fills the page.
  int MaxPosition() const { return Max - Page + 1 > Min ? Max - Page + 1 : Min; }
  bool operator==(const TScrollBarState&) const = default;
};

// The new position for a request on a bar, kept in Min..MaxPosition.
// line and page are the steps of the arrows and of a click on the shaft.
int ScrolledPosition(const TScrollBarState& bar, const TScrollRequest& request, int line, int page);

struct TScrollMetrics {
  int BarWidth = 16;   // a vertical bar's width, a horizontal bar's height
  int SunkenEdge = 2;  // one side of a sunken client edge
};
// The platform's sizes (GetSystemMetrics on Windows).
TScrollMetrics ScrollMetrics();

// Backend: shows the bar's state on the window (nothing without one).
void ApplyScrollBar(HWND window, bool vertical, const TScrollBarState& bar);
// Backend: the request a scroll or wheel message carries, if it is one.
std::optional<TScrollRequest> ScrollRequestOf(HWND window, const TMessage& message);
// For a control's HandleMessage: a scroll or wheel message goes to scroll
// (a wheel turn as several line requests); true when it was one.
bool DispatchScrollMessage(HWND window, TMessage& message,
                           const std::function<void(const TScrollRequest&)>& scroll);

}  // namespace vcl
