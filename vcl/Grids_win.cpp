// The grid's window: a sunken frame, scroll bars driven by the portable
// state, and the scroll and wheel messages turned into Scroll calls.
#include "vcl/Grids.h"

namespace vcl {

void TCustomGrid::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_TABSTOP | WS_CLIPCHILDREN;
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

bool TCustomGrid::HandleMessage(TMessage& message) {
  if (const auto request = ScrollRequestOf(Handle(), message)) {
    Scroll(*request);
    message.Result = 0;
    return true;
  }
  switch (message.Msg) {
    case WM_MOUSEWHEEL: {
      const int notches = GET_WHEEL_DELTA_WPARAM(message.WParam) / WHEEL_DELTA;
      const TScrollCode code = notches > 0 ? scLineUp : scLineDown;
      for (int i = 0; i < 3 * (notches > 0 ? notches : -notches); ++i) Scroll({true, code, 0});
      message.Result = 0;
      return true;
    }
    case WM_GETDLGCODE:
      message.Result =
          DLGC_WANTARROWS | DLGC_WANTCHARS | ((Options() & goTabs) != 0 ? DLGC_WANTTAB : 0);
      return true;
    default:
      return TCustomControl::HandleMessage(message);
  }
}

void TInplaceEdit::CreateParams(TCreateParams& params) {
  TEdit::CreateParams(params);
  params.Style &= ~static_cast<DWORD>(WS_BORDER | WS_TABSTOP);
  params.Style |= ES_AUTOHSCROLL;
  params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
}

}  // namespace vcl
