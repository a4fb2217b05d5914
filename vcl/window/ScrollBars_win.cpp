// Scroll bars of a window through SetScrollInfo / GetScrollInfo.
#include <cstdlib>

#include "vcl/window/ScrollBars.h"

namespace vcl {

TScrollMetrics ScrollMetrics() {
  return {::GetSystemMetrics(SM_CXVSCROLL), ::GetSystemMetrics(SM_CXEDGE)};
}

void ApplyScrollBar(HWND window, bool vertical, const TScrollBarState& bar) {
  if (window == nullptr) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = bar.Min;
  info.nMax = bar.Max;
  info.nPage = static_cast<UINT>(bar.Page);
  info.nPos = bar.Position;
  ::SetScrollInfo(window, vertical ? SB_VERT : SB_HORZ, &info, TRUE);
}

std::optional<TScrollRequest> ScrollRequestOf(HWND window, const TMessage& message) {
  if (message.Msg == WM_MOUSEWHEEL) {
    const int notches = GET_WHEEL_DELTA_WPARAM(message.WParam) / WHEEL_DELTA;
    if (notches == 0) return std::nullopt;
    // Three lines a notch, the system's usual setting.
    return TScrollRequest{true, notches > 0 ? scLineUp : scLineDown, 0, 3 * std::abs(notches)};
  }
  if (message.Msg != WM_VSCROLL && message.Msg != WM_HSCROLL) return std::nullopt;
  // Scroll messages from a scroll bar control are that control's business.
  if (message.LParam != 0) return std::nullopt;
  const WORD code = LOWORD(message.WParam);
  if (code > scEndScroll) return std::nullopt;
  TScrollRequest request;
  request.Vertical = message.Msg == WM_VSCROLL;
  request.Code = static_cast<TScrollCode>(code);
  if (request.Code == scTrack || request.Code == scPosition) {
    // The 32-bit track position (the message carries only 16 bits).
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    ::GetScrollInfo(window, request.Vertical ? SB_VERT : SB_HORZ, &info);
    request.TrackPos = info.nTrackPos;
  }
  return request;
}

}  // namespace vcl
