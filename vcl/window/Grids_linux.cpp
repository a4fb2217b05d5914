// Without windows the grid needs no window styles and gets no messages.
#include "vcl/window/Grids.h"

namespace vcl {

void TCustomGrid::CreateParams(TCreateParams& params) { TCustomControl::CreateParams(params); }

bool TCustomGrid::HandleMessage(TMessage& message) {
  return TCustomControl::HandleMessage(message);
}

void TInplaceEdit::CreateParams(TCreateParams& params) { TEdit::CreateParams(params); }

void TInplaceEdit::SelectEnd() {}

}  // namespace vcl
