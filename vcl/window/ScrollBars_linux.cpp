// Without windows there are no bars to show and no scroll messages.
#include "vcl/window/ScrollBars.h"

namespace vcl {

TScrollMetrics ScrollMetrics() { return {}; }

void ApplyScrollBar(HWND, bool, const TScrollBarState&) {}

std::optional<TScrollRequest> ScrollRequestOf(HWND, const TMessage&) { return std::nullopt; }

}  // namespace vcl
