// The scroll box's window: a sunken frame and its scroll and wheel messages.
#include "vcl/ScrollBox.h"

namespace vcl {

void TScrollBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

bool TScrollBox::HandleMessage(TMessage& message) {
  if (const auto request = ScrollRequestOf(Handle(), message)) {
    for (int i = 0; i < request->Repeat; ++i) Scroll(*request);
    message.Result = 0;
    return true;
  }
  return TWinControl::HandleMessage(message);
}

}  // namespace vcl
