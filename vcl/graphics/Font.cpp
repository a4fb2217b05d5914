#include "vcl/graphics/Font.h"

namespace vcl {
namespace {

// A new font's face and size: the Windows GUI font that dialogs and controls
// use when a window sets none, 8 points at 96 dpi.
constexpr const char* kDefaultFontName = "Tahoma";
constexpr int kDefaultFontHeight = -11;

}  // namespace

TFont::TFont()
    : name_(kDefaultFontName),
      height_(kDefaultFontHeight),
      charset_(kDefaultCharset),
      color_(clWindowText) {}

void TFont::Assign(const TFont& source) {
  name_ = source.name_;
  height_ = source.height_;
  charset_ = source.charset_;
  color_ = source.color_;
  style_ = source.style_;
  Changed();
}

bool TFont::SameAs(const TFont& other) const {
  return name_ == other.name_ && height_ == other.height_ && charset_ == other.charset_ &&
         color_ == other.color_ && style_ == other.style_;
}

namespace {

// Stores value and reports whether it differed.
template <typename T>
bool Update(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

void TFont::SetName(const String& name) {
  // An empty name would leave the font without a face: ignored, as the library does.
  if (!name.empty() && Update(name_, name)) Changed();
}

void TFont::SetHeight(int height) {
  if (Update(height_, height)) Changed();
}

void TFont::SetCharset(std::uint8_t charset) {
  if (Update(charset_, charset)) Changed();
}

void TFont::SetColor(TColor color) {
  if (Update(color_, color)) Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (Update(style_, style)) Changed();
}

void TFont::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace vcl
