// Without windows the scroll box needs no window styles and gets no messages.
#include "vcl/window/ScrollBox.h"

namespace vcl {

void TScrollBox::CreateParams(TCreateParams& params) { TWinControl::CreateParams(params); }

bool TScrollBox::HandleMessage(TMessage& message) { return TWinControl::HandleMessage(message); }

}  // namespace vcl
