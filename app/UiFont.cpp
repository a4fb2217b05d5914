/*
 * Overwrites a font's colour and style too, so callers must make their own changes afterwards.
 */
#include "app/UiFont.h"

namespace velmora {

void SetWindowFont(vcl::TFont& font, int height) {
  font.SetName("ＭＳ Ｐゴシック");
  font.SetCharset(vcl::kShiftJisCharset);
  font.SetHeight(height);
  font.SetColor(vcl::clWindowText);
  font.SetStyle(0);
}

}  // namespace velmora
