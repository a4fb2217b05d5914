// Win32 backend of the standard controls: system BUTTON and EDIT windows,
// whose notifications come back reflected from the parent.
#include "vcl/rtl/TextConv.h"
#include "vcl/window/StdCtrls.h"
#include "vcl/window/WindowBackend_win.h"

namespace vcl {

namespace {

bool IsNotification(const TMessage& message, WORD code) {
  // The high word of WParam is the notification code; the low word is the control's identifier and
  // is not compared.
  return message.Msg == kReflect + WM_COMMAND && HIWORD(message.WParam) == code;
}

String WindowText(HWND window) {
  // One extra character leaves room for the terminating null. For "abc" the buffer is 4 long,
  // GetWindowTextW returns 3, and the resize drops the null.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return WideToUtf8(text);
}

}  // namespace

void TButton::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.ClassName = L"BUTTON";
  params.SystemClass = true;
  // The base class has filled in Style already, so the button's bits are added to it, not
  // assigned.
  params.Style |= WS_TABSTOP | (Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

bool TButton::HandleMessage(TMessage& message) {
  if (!IsNotification(message, BN_CLICKED)) return false;
  Click();
  return true;
}

void TEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.ClassName = L"EDIT";
  params.SystemClass = true;
  params.Style |= WS_TABSTOP | ES_AUTOHSCROLL | (ReadOnly() ? ES_READONLY : 0);
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

bool TEdit::HandleMessage(TMessage& message) {
  if (!IsNotification(message, EN_CHANGE)) return false;
  // The window holds the newer text here, so it is read back as UTF-8 into the control.
  SetTextFromWindow(WindowText(Handle()));
  return true;
}

void TEdit::SelectAll() {
  // Start 0 and end -1 select the whole text, whatever its length.
  if (HandleAllocated()) SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void TCheckBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.ClassName = L"BUTTON";
  params.SystemClass = true;
  // A BS_CHECKBOX window does not change its own mark when clicked. The click reaches
  // HandleMessage, Toggle flips checked_, and UpdateWindowCheck sets the mark, so the object's
  // state leads.
  params.Style |= WS_TABSTOP | BS_CHECKBOX;
}

bool TCheckBox::HandleMessage(TMessage& message) {
  if (!IsNotification(message, BN_CLICKED)) return false;
  Toggle();
  return true;
}

void TCheckBox::UpdateWindowCheck() {
  SendMessageW(Handle(), BM_SETCHECK, Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace vcl
