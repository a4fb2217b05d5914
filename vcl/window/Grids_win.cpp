// The grid's window: a sunken frame, scroll bars driven by the portable
// state, and the scroll and wheel messages turned into Scroll calls.
#include "vcl/window/Grids.h"

namespace vcl {

void TCustomGrid::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_TABSTOP | WS_CLIPCHILDREN;
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

bool TCustomGrid::HandleMessage(TMessage& message) {
  return DispatchScrollMessage(Handle(), message,
                               [this](const TScrollRequest& request) { Scroll(request); }) ||
         TCustomControl::HandleMessage(message);
}

void TInplaceEdit::CreateParams(TCreateParams& params) {
  TEdit::CreateParams(params);
  params.Style &= ~static_cast<DWORD>(WS_BORDER | WS_TABSTOP);
  params.Style |= ES_AUTOHSCROLL;
  params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
}

void TInplaceEdit::SelectEnd() {
  if (!HandleAllocated()) return;
  const int length = GetWindowTextLengthW(Handle());
  SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(length), length);
}

}  // namespace vcl
