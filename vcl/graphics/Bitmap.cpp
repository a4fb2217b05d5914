// TBitmap: a TDibImage shared copy-on-write between bitmaps, the palette
// built from its colour table, and drawing through StretchDIBits.
#include "vcl/graphics/Bitmap.h"

#include <algorithm>
#include <cstring>

#include "vcl/graphics/BmpRead.h"
#include "vcl/graphics/BmpWrite.h"
#include "vcl/graphics/DibLayout.h"
#include "vcl/graphics/DibPixels.h"
#include "vcl/graphics/GraphicMessages.h"

namespace vcl {
namespace {

// A bitmap's canvas: single pixels go to the bitmap's memory.
class TBitmapCanvas : public TCanvas {
 public:
  // The canvas keeps only a reference. The bitmap owns its canvas, so the canvas does not outlive
  // it.
  explicit TBitmapCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}
  TColor Pixel(int x, int y) override { return bitmap_.Pixel(x, y); }
  void SetPixel(int x, int y, TColor color) override { bitmap_.SetPixel(x, y, color); }

 private:
  TBitmap& bitmap_;
};

struct FormatBits {
  int BitCount;
  dib::ChannelMasks Masks;
};

// pfDevice is stored as 24 bits. Masks are given only for 16 and 32 bits; the other depths leave
// them empty.
FormatBits BitsOf(TPixelFormat format) {
  switch (format) {
    case pf1bit:
      return {1, {}};
    case pf4bit:
      return {4, {}};
    case pf8bit:
      return {8, {}};
    case pf15bit:
      return {16, dib::kMasks555};
    case pf16bit:
      return {16, dib::kMasks565};
    case pf32bit:
      return {32, dib::kMasks888};
    case pfDevice:
    case pf24bit:
      break;
  }
  return {24, {}};
}

// The header takes two WORDs and each entry two more, so 256 colours need 514. The caller owns the
// palette returned and must delete it.
HPALETTE CreatePaletteFrom(const std::vector<RGBQUAD>& table) {
  // LOGPALETTE: version and count, then the entries, in WORD-aligned storage.
  std::vector<WORD> block(2 + 2 * table.size());
  auto* logPalette = reinterpret_cast<LOGPALETTE*>(block.data());
  logPalette->palVersion = 0x300;
  logPalette->palNumEntries = static_cast<WORD>(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    PALETTEENTRY& entry = logPalette->palPalEntry[i];
    entry.peRed = table[i].rgbRed;
    entry.peGreen = table[i].rgbGreen;
    entry.peBlue = table[i].rgbBlue;
    entry.peFlags = 0;
  }
  return CreatePalette(logPalette);
}

}  // namespace

// A new bitmap holds an empty image and not a null pointer, so the other methods can use image_
// without checking it.
TBitmap::TBitmap() : image_(std::make_shared<TDibImage>()) {}

TBitmap::~TBitmap() { DropPalette(); }

// Changes made in place must go through here. If another bitmap shares the image, this one first
// gets its own copy, and the other keeps the old pixels.
TDibImage& TBitmap::Writable() {
  if (image_.use_count() > 1) image_ = std::make_shared<TDibImage>(*image_);
  return *image_;
}

// Other bitmaps that share the old image keep it. The palette was built from the old colours, so
// it goes too, and Changed comes last, when the new state is complete.
void TBitmap::ReplaceImage(TDibImage image) {
  image_ = std::make_shared<TDibImage>(std::move(image));
  DropPalette();
  Changed();
}

void TBitmap::DropPalette() {
  if (palette_ != nullptr) DeleteObject(palette_);
  palette_ = nullptr;
}

bool TBitmap::GetEmpty() { return image_->Width == 0 || image_->Height == 0; }
int TBitmap::GetWidth() { return image_->Width; }
int TBitmap::GetHeight() { return image_->Height; }
void TBitmap::SetWidth(int width) { SetSize(width, image_->Height); }
void TBitmap::SetHeight(int height) { SetSize(image_->Width, height); }

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // This refers into the current image, so image_ may be replaced only after the rows have been
  // copied.
  const TDibImage& old = *image_;
  if (width == old.Width && height == old.Height) return;
  dib::CheckGeometry(width, height, old.BitCount);
  // The colour table is carried over unchanged, which is why a palette already built can stay.
  TDibImage resized = dib::NewImage(width, height, old.BitCount, dib::MasksOf(old), old.ColorTable);
  // The top-left overlap keeps its pixels; the rest is 0.
  const int keepWidth = std::min(width, old.Width), keepHeight = std::min(height, old.Height);
  for (int y = 0; y < keepHeight; ++y) {
    // Whole-byte pixels are copied by row without the padding: 5 pixels of 24 bits are 15 bytes.
    // Below 8 bits several pixels share a byte and the kept width can end inside one, so they are
    // copied singly.
    if (old.BitCount >= 8) {
      std::memcpy(resized.Bits.data() + resized.Stride * static_cast<std::size_t>(y),
                  old.Bits.data() + old.Stride * static_cast<std::size_t>(y),
                  static_cast<std::size_t>(keepWidth) * static_cast<std::size_t>(old.BitCount / 8));
    } else {
      for (int x = 0; x < keepWidth; ++x) dib::WriteIndex(resized, x, y, dib::ReadIndex(old, x, y));
    }
  }
  image_ = std::make_shared<TDibImage>(std::move(resized));
  Changed();
}

// The palette is built on first request and kept. It still belongs to the bitmap, so callers must
// not delete it.
HPALETTE TBitmap::GetPalette() {
  if (palette_ == nullptr && dib::IsPaletteFormat(image_->BitCount) && !image_->ColorTable.empty())
    palette_ = CreatePaletteFrom(image_->ColorTable);
  return palette_;
}

void TBitmap::SetPalette(HPALETTE palette) {
  // Without this return, passing the bitmap's own palette would delete it just before storing it
  // again.
  if (palette == palette_) return;
  DropPalette();
  // The bitmap owns the handle from here on, and DropPalette will delete it.
  palette_ = palette;
  if (palette != nullptr && dib::IsPaletteFormat(image_->BitCount)) {
    // Called without a buffer, GetPaletteEntries only reports the count, which is then capped at
    // what the bit depth can hold.
    const UINT count = std::min<UINT>(GetPaletteEntries(palette, 0, 0, nullptr),
                                      dib::MaxColorCount(image_->BitCount));
    std::vector<PALETTEENTRY> entries(count);
    if (count > 0 && GetPaletteEntries(palette, 0, count, entries.data()) == count) {
      std::vector<RGBQUAD> table(count);
      for (UINT i = 0; i < count; ++i) {
        table[i].rgbRed = entries[i].peRed;
        table[i].rgbGreen = entries[i].peGreen;
        table[i].rgbBlue = entries[i].peBlue;
        table[i].rgbReserved = 0;
      }
      Writable().ColorTable = std::move(table);
    }
  }
  Changed();
}

// The file is read completely before anything is replaced, so a malformed one raises its error and
// leaves the current image in place.
void TBitmap::LoadFromStream(TStream& stream) { ReplaceImage(bmp::ReadBitmapFile(stream)); }

void TBitmap::SaveToStream(TStream& stream) { bmp::WriteBitmapFile(*image_, stream); }

void TBitmap::Assign(TGraphic* source) {
  if (source == nullptr) {
    ReplaceImage(TDibImage{});
    return;
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
    if (bitmap == this) return;
    // Only the image is shared. Each bitmap deletes its own palette, so this one drops its old
    // handle and builds a new one when asked.
    image_ = bitmap->image_;
    DropPalette();
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

TPixelFormat TBitmap::PixelFormat() const {
  switch (image_->BitCount) {
    case 1:
      return pf1bit;
    case 4:
      return pf4bit;
    case 8:
      return pf8bit;
    case 16:
      // Any 16-bit layout other than 555 is reported as pf16bit, even if its masks are not 565.
      return dib::MasksOf(*image_) == dib::kMasks555 ? pf15bit : pf16bit;
    case 32:
      return pf32bit;
    default:
      return pf24bit;
  }
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  const FormatBits target = BitsOf(format);
  // Masks are compared exactly for 16 bits, so an unusual layout that reports pf16bit is still
  // converted to 565 when pf16bit is set.
  if (target.BitCount == image_->BitCount &&
      (target.BitCount != 16 || target.Masks == dib::MasksOf(*image_)))
    return;
  ReplaceImage(dib::Convert(*image_, target.BitCount, target.Masks));
}

int TBitmap::BitCount() const { return image_->BitCount; }

std::uint8_t* TBitmap::ScanLine(int y) {
  if (y < 0 || y >= image_->Height) throw EInvalidGraphic(Format(msg::kScanLineRange, {y}));
  // The image is separated from other bitmaps before the pointer is handed out, so writes through
  // it stay in this one. The pointer ends with the image; fetch it again after a resize or load.
  TDibImage& image = Writable();
  return image.Bits.data() + image.Stride * static_cast<std::size_t>(y);
}

const std::uint8_t* TBitmap::ScanLine(int y) const {
  if (y < 0 || y >= image_->Height) throw EInvalidGraphic(Format(msg::kScanLineRange, {y}));
  return image_->Bits.data() + image_->Stride * static_cast<std::size_t>(y);
}

void TBitmap::SetColorTable(const std::vector<RGBQUAD>& table) {
  const int bits = image_->BitCount;
  // Formats without a colour table ignore the call, while an empty or oversized table raises an
  // error before anything changes.
  if (!dib::IsPaletteFormat(bits)) return;
  if (table.empty() || table.size() > dib::MaxColorCount(bits))
    throw EInvalidGraphic(
        Format(msg::kColorTableSize, {static_cast<std::int64_t>(table.size()), bits}));
  Writable().ColorTable = table;
  // The palette held the old colours; GetPalette builds a new one from this table.
  DropPalette();
  Changed();
}

TColor TBitmap::Pixel(int x, int y) const {
  const TDibImage& image = *image_;
  if (x < 0 || y < 0 || x >= image.Width || y >= image.Height) return clInvalidPixel;
  return static_cast<TColor>(dib::ReadRgb(image, x, y));
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= image_->Width || y >= image_->Height) return;
  // The bounds check comes first, so a point outside neither copies a shared image nor writes.
  dib::WriteRgb(Writable(), x, y, static_cast<std::uint32_t>(ColorToRGB(color)) & 0xFFFFFF);
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TBitmapCanvas>(*this);
  return *canvas_;
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
  const HDC dc = canvas.Handle();
  if (dc == nullptr || GetEmpty()) return;
  // Rows are held top row first in memory, so the header is written with a negative height.
  const std::vector<std::uint8_t> encoded = bmp::EncodeInfoBlock(*image_, true);
  // BITMAPINFO needs DWORD alignment, which a byte vector does not promise, so the block is
  // copied. The size is rounded up: 1064 bytes, a header with 256 colours, take 266 DWORDs.
  std::vector<DWORD> info((encoded.size() + sizeof(DWORD) - 1) / sizeof(DWORD));
  std::memcpy(info.data(), encoded.data(), encoded.size());

  DrawDib(canvas, rect, reinterpret_cast<const BITMAPINFO*>(info.data()), image_->Bits.data(),
          image_->Width, image_->Height, GetPalette());
}

}  // namespace vcl
