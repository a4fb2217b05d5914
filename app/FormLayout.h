// Building a window's stored layout in code: each component created on its
// form, named, placed and anchored as the layout says.
#pragma once

#include "vcl/window/Forms.h"

namespace velmora {

// A control owned by `form` and shown on `parent` (the form unless given).
template <typename Control>
Control* Place(vcl::TForm& form, const char* name, int left, int top, int width, int height,
               vcl::TAnchors anchors = vcl::akLeft | vcl::akTop,
               vcl::TWinControl* parent = nullptr) {
  auto* control = new Control(&form);
  control->SetName(name);
  control->SetParent(parent != nullptr ? parent : &form);
  control->SetBounds(left, top, width, height);
  control->SetAnchors(anchors);
  return control;
}

// A control with its caption.
template <typename Control>
Control* PlaceCaptioned(vcl::TForm& form, const char* name, int left, int top, int width,
                        int height, vcl::TAnchors anchors, const vcl::String& caption) {
  auto* control = Place<Control>(form, name, left, top, width, height, anchors);
  control->SetCaption(caption);
  return control;
}

}  // namespace velmora
