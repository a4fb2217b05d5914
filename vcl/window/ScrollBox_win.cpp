// The scroll box's window: a sunken frame and its scroll and wheel messages.
#include "vcl/window/ScrollBox.h"

namespace vcl {

void TScrollBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

bool TScrollBox::HandleMessage(TMessage& message) {
  return DispatchScrollMessage(Handle(), message,
                               [this](const TScrollRequest& request) { Scroll(request); }) ||
         TWinControl::HandleMessage(message);
}

}  // namespace vcl
