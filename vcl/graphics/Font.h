// TFont: the attributes of a typeface, which canvases and controls draw with.
#pragma once

#include <cstdint>

#include "vcl/graphics/Colors.h"
#include "vcl/rtl/Classes.h"
#include "vcl/rtl/SysUtils.h"

namespace vcl {

inline constexpr std::uint8_t kDefaultCharset = 1;
inline constexpr std::uint8_t kShiftJisCharset = 128;

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;  // a set of TFontStyle bits

// Font attributes; Height < 0 is the character height in pixels, as in a
// LOGFONT. Assign copies every attribute and fires OnChange.
class TFont : public TObject {
 public:
  // The default GUI font: "Tahoma", height -11, DEFAULT_CHARSET, clWindowText, no style.
  TFont();
  void Assign(const TFont& source);
  bool SameAs(const TFont& other) const;

  const String& Name() const { return name_; }
  void SetName(const String& name);
  int Height() const { return height_; }
  void SetHeight(int height);
  std::uint8_t Charset() const { return charset_; }
  void SetCharset(std::uint8_t charset);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);

  TNotifyEvent OnChange;

 private:
  void Changed();
  String name_;
  int height_;
  std::uint8_t charset_;
  TColor color_;
  TFontStyles style_ = 0;
};

}  // namespace vcl
