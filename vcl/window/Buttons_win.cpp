// Win32 backend of TBitBtn: an owner-drawn system button painted by
// PaintFace.
#include "vcl/window/Buttons.h"
#include "vcl/window/WindowBackend_win.h"

namespace vcl {

void TBitBtn::CreateParams(TCreateParams& params) {
  TButton::CreateParams(params);
  params.Style = (params.Style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
}

bool TBitBtn::HandleMessage(TMessage& message) {
  switch (message.Msg) {
    case kReflect + WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
      TControlCanvas canvas(item.hDC);
      PaintFace(canvas, (item.itemState & ODS_SELECTED) != 0,
                (item.itemState & ODS_FOCUS) != 0 || Focused());
      message.Result = TRUE;
      return true;
    }
    case WM_LBUTTONDBLCLK:
      // An owner-drawn button reports a quick second click as a double
      // click; it is a press like the first.
      message.Msg = WM_LBUTTONDOWN;
      return false;
    default:
      return TButton::HandleMessage(message);
  }
}

}  // namespace vcl
