/*
 * Turns a scroll request into a clamped bar position, and passes the request decoded from a window
 * message to a control's callback.
 */
#include "vcl/window/ScrollBars.h"

#include <algorithm>

namespace vcl {

int ScrolledPosition(const TScrollBarState& bar, const TScrollRequest& request, int line,
                     int page) {
  int position = bar.Position;
  switch (request.Code) {
    case scLineUp:
      position -= line;
      break;
    case scLineDown:
      position += line;
      break;
    case scPageUp:
      position -= page;
      break;
    case scPageDown:
      position += page;
      break;
    case scPosition:
    case scTrack:
      position = request.TrackPos;
      break;
    case scTop:
      position = bar.Min;
      break;
    case scBottom:
      position = bar.MaxPosition();
      break;
    case scEndScroll:
      break;
  }
  // With Min 0, Max 99 and Page 20 the last position is 80, so a page down from 70 stops at 80.
  return std::clamp(position, bar.Min, bar.MaxPosition());
}

bool DispatchScrollMessage(HWND window, TMessage& message,
                           const std::function<void(const TScrollRequest&)>& scroll) {
  const std::optional<TScrollRequest> request = ScrollRequestOf(window, message);
  if (!request) return false;
  // Two wheel notches give Repeat 6, so scroll runs six times, each from the position the last one
  // left.
  for (int i = 0; i < request->Repeat; ++i) scroll(*request);
  message.Result = 0;
  return true;
}

}  // namespace vcl
