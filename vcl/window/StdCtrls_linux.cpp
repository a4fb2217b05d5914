// Standard controls without windows: nothing to create or update.
#include "vcl/window/Buttons.h"
#include "vcl/window/StdCtrls.h"

namespace vcl {

void TButton::CreateParams(TCreateParams&) {}
// False means not handled, the same answer the Win32 version gives for messages other than its
// click notification.
bool TButton::HandleMessage(TMessage&) { return false; }
void TEdit::CreateParams(TCreateParams&) {}
bool TEdit::HandleMessage(TMessage&) { return false; }
void TEdit::SelectAll() {}
void TCheckBox::CreateParams(TCreateParams&) {}
bool TCheckBox::HandleMessage(TMessage&) { return false; }
// SetChecked and CreateHandle call this only with a handle allocated; checked_ holds the state.
void TCheckBox::UpdateWindowCheck() {}
void TBitBtn::CreateParams(TCreateParams&) {}
bool TBitBtn::HandleMessage(TMessage&) { return false; }

}  // namespace vcl
