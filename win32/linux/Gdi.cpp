// The GDI calls that the graphics draw with. Palettes are real objects (their entries can be
// read back); device contexts keep the selected palette and the stretch mode; every call is
// recorded with its arguments, and StretchDIBits with a copy of the image it was given, so a test
// can check what was drawn. Drawing itself happens nowhere: there is no screen.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <type_traits>
#include <vector>

#include "win32/Win32.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace {

// The stock palette that a device context starts with: Windows' 20 static colours.
constexpr std::array<PALETTEENTRY, 20> kDefaultPalette = {{
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
}};

// A limit on what a StretchDIBits record copies, against a header with absurd sizes.
constexpr std::uint64_t kMaxRecordedBits = 256u << 20;

// A made-up handle value that is only compared and looked up, never dereferenced. GdiState counts
// new handles up from the same number, so the first created palette is 0x3004 and none can equal
// this one.
HPALETTE StockPalette() { return reinterpret_cast<HPALETTE>(std::uintptr_t{0x3000}); }

struct DeviceContext {
  HPALETTE palette;
  int stretchMode = BLACKONWHITE;
};

// Holds the palettes by handle and the state of each device context. The functions below look
// handles up here, so an unknown or already deleted palette is noticed and not followed as a
// pointer.
class GdiState {
 public:
  GdiState() { palettes_[StockPalette()].assign(kDefaultPalette.begin(), kDefaultPalette.end()); }

  HPALETTE CreatePalette(std::vector<PALETTEENTRY> entries) {
    // The counter only goes up, so a deleted palette's handle is not given out again and a stale
    // one stays unknown.
    next_ += 4;
    const auto palette = reinterpret_cast<HPALETTE>(next_);
    palettes_[palette] = std::move(entries);
    return palette;
  }

  bool Delete(HGDIOBJ object) {
    const auto palette = static_cast<HPALETTE>(object);
    if (palette == StockPalette()) return true;  // stock objects are never deleted
    return palettes_.erase(palette) != 0;
  }

  // Null for an unknown handle. The pointer stays good while other palettes are added, since map
  // nodes do not move, but not after this palette is deleted.
  const std::vector<PALETTEENTRY>* Entries(HPALETTE palette) const {
    auto it = palettes_.find(palette);
    return it == palettes_.end() ? nullptr : &it->second;
  }

  DeviceContext& Dc(HDC dc) {
    // A context needs no creation call: its first use enters it with the stock palette and
    // BLACKONWHITE, and later uses find what was set.
    return dcs_.try_emplace(dc, DeviceContext{StockPalette()}).first->second;
  }

  // The stock palette is in the map from the start and cannot be erased, so it is left out; a
  // count of 0 means every created palette has been deleted.
  std::size_t LiveObjects() const { return palettes_.size() - 1; }

 private:
  std::map<HPALETTE, std::vector<PALETTEENTRY>> palettes_;
  std::map<HDC, DeviceContext> dcs_;
  std::uintptr_t next_ = 0x3000;
};

GdiState& Gdi() {
  // Built on first use, so a call made during another file's static initialization finds it ready.
  static GdiState state;
  return state;
}

template <typename T>
std::int64_t Arg(T value) {
  // Pointers are logged as their address and numbers as their value. The choice is made at compile
  // time because static_cast rejects a pointer and the reinterpret_cast rejects an int.
  if constexpr (std::is_pointer_v<T>) {
    return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(value));
  } else {
    return static_cast<std::int64_t>(value);
  }
}

VelmoraGdiCall& Record(const char* name, std::initializer_list<std::int64_t> args,
                       std::int64_t result) {
  // The reference points into the growing vector, so callers must fill in block and bits before
  // anything else is recorded.
  return VelmoraGdiCalls().emplace_back(VelmoraGdiCall{name, args, result, {}, {}});
}

template <typename T>
std::vector<std::uint8_t> BytesOf(const T* data, std::size_t count) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  return std::vector<std::uint8_t>(bytes, bytes + count * sizeof(T));
}

// Size of the BITMAPINFO block: header, then bit-field masks or colour table.
std::size_t InfoSize(const BITMAPINFOHEADER& header, UINT usage) {
  // biSize comes from the caller's data; clamping it to between the plain header and 124 bytes
  // bounds the copy.
  std::size_t size = std::clamp<std::size_t>(header.biSize, sizeof(BITMAPINFOHEADER), 124);
  // Three colour masks follow a plain 40-byte header; a longer header has them inside, so they are
  // already counted.
  if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER)) {
    size += 3 * sizeof(DWORD);
  }
  std::size_t colors = header.biClrUsed;
  // Zero colours used means the full table for the bit depth: an 8-bit image has 256 entries,
  // which makes 40 + 256 * 4 = 1064 bytes with RGB entries, or 552 with 2-byte palette indices.
  if (colors == 0 && header.biBitCount <= 8) colors = std::size_t{1} << header.biBitCount;
  // Keeps an oversized biClrUsed from stretching the copy past a full 8-bit table.
  colors = std::min<std::size_t>(colors, 256);
  return size + colors * (usage == DIB_PAL_COLORS ? sizeof(WORD) : sizeof(RGBQUAD));
}

// Size of the pixel rows: rows padded to 4 bytes, or the stated size for compressed data.
std::size_t BitsSize(const BITMAPINFOHEADER& header) {
  // The length of run-length data depends on the picture, not on width and height, so only the
  // header's own figure can tell it.
  if (header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4) {
    return std::min<std::uint64_t>(header.biSizeImage, kMaxRecordedBits);
  }
  // Widened to 64 bits before abs, because the lowest 32-bit value has no positive counterpart. A
  // negative height marks a top-down image with just as many rows.
  const std::uint64_t width = static_cast<std::uint64_t>(std::abs(std::int64_t{header.biWidth}));
  const std::uint64_t height = static_cast<std::uint64_t>(std::abs(std::int64_t{header.biHeight}));
  // Rounds the row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is
  // 4 units, so 16 bytes.
  const std::uint64_t stride = (width * header.biBitCount + 31) / 32 * 4;
  return static_cast<std::size_t>(std::min(stride * height, kMaxRecordedBits));
}

}  // namespace

std::vector<VelmoraGdiCall>& VelmoraGdiCalls() {
  // One log for the whole process. It is returned by reference, so the caller can read it and also
  // clear it.
  static std::vector<VelmoraGdiCall> calls;
  return calls;
}

std::size_t VelmoraGdiLiveObjects() { return Gdi().LiveObjects(); }

extern "C" {

HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal) {
  HPALETTE palette = nullptr;
  std::vector<PALETTEENTRY> entries;
  if (plpal) {
    // palPalEntry is declared with a single element, but palNumEntries of them follow in memory. A
    // count of 0 still creates a palette, with no entries.
    entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    palette = Gdi().CreatePalette(entries);
  }
  auto& call = Record("CreatePalette", {Arg(plpal)}, Arg(palette));
  if (plpal) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(plpal);
    // The block is the header plus the entries actually present: two entries make 4 + 2 * 4 = 12
    // bytes.
    call.block.assign(
        bytes, bytes + offsetof(LOGPALETTE, palPalEntry) + entries.size() * sizeof(PALETTEENTRY));
  }
  return palette;
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
  // Null, an unknown handle or a second deletion gives FALSE; the stock palette gives TRUE and
  // stays. Each outcome is recorded.
  const BOOL result = ho && Gdi().Delete(ho) ? TRUE : FALSE;
  Record("DeleteObject", {Arg(ho)}, result);
  return result;
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd) {
  HPALETTE previous = nullptr;
  // With a null context or unknown palette nothing changes and null is returned. The first
  // successful selection returns the stock palette, so a caller can select that again when done.
  if (hdc && Gdi().Entries(hPal)) {
    DeviceContext& dc = Gdi().Dc(hdc);
    previous = dc.palette;
    dc.palette = hPal;
  }
  Record("SelectPalette", {Arg(hdc), Arg(hPal), bForceBkgd}, Arg(previous));
  return previous;
}

UINT WINAPI RealizePalette(HDC hdc) {
  // A true-colour device maps no palette entries, so there is nothing to report.
  Record("RealizePalette", {Arg(hdc)}, 0);
  return 0;
}

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
  int previous = 0;
  // The valid modes run from 1 to 4, which leaves 0 free to report failure; a rejected mode leaves
  // the context as it was.
  if (hdc && mode >= BLACKONWHITE && mode <= HALFTONE) {
    DeviceContext& dc = Gdi().Dc(hdc);
    previous = dc.stretchMode;
    dc.stretchMode = mode;
  }
  Record("SetStretchBltMode", {Arg(hdc), mode}, previous);
  return previous;
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                         int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                         const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  // A negative source height means mirroring, so the line count is its absolute value. A missing
  // context, image or header gives 0, yet the call is still recorded.
  const int lines = hdc && lpBits && lpbmi ? std::abs(SrcHeight) : 0;
  auto& call = Record("StretchDIBits",
                      {Arg(hdc), xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth,
                       SrcHeight, Arg(lpBits), Arg(lpbmi), iUsage, rop},
                      lines);
  if (lpbmi) {
    call.block =
        BytesOf(reinterpret_cast<const std::uint8_t*>(lpbmi), InfoSize(lpbmi->bmiHeader, iUsage));
    // The pixel size is worked out from the header, so bits can be copied only when both pointers
    // are given. The whole image is kept, not just the source rectangle.
    if (lpBits) {
      call.bits = BytesOf(static_cast<const std::uint8_t*>(lpBits), BitsSize(lpbmi->bmiHeader));
    }
  }
  return lines;
}

UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries,
                              LPPALETTEENTRY pPalEntries) {
  UINT result = 0;
  std::size_t copied = 0;
  if (const auto* entries = Gdi().Entries(hpal)) {
    // Without a buffer or a count the call is a question about size and returns the number of
    // entries, copying none.
    if (!pPalEntries || cEntries == 0) {
      result = static_cast<UINT>(entries->size());
    } else if (iStart < entries->size()) {
      // Stops at the palette's end: asking the 20-entry stock palette for 10 entries from 16
      // copies 4, and a start of 20 or more copies none.
      copied = std::min<std::size_t>(cEntries, entries->size() - iStart);
      std::copy_n(entries->begin() + iStart, copied, pPalEntries);
      result = static_cast<UINT>(copied);
    }
  }
  auto& call = Record("GetPaletteEntries", {Arg(hpal), iStart, cEntries, Arg(pPalEntries)}, result);
  // copied is 0 whenever the buffer may be null, so the range is then empty and nothing is read
  // through the pointer.
  call.block = BytesOf(pPalEntries, copied);
  return result;
}

}  // extern "C"
