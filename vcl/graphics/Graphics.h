// Colours, fonts, canvases and the graphic classes of the class library:
// TGraphic (abstract), TBitmap (device-independent image in memory), TIcon,
// TMetafile, and TPicture with the process-wide picture registry that maps a
// file extension to a graphic class. A TPicture owns its graphic; a TBitmap
// owns (or shares copy-on-write) its pixel block and owns its palette handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vcl/rtl/Classes.h"
#include "vcl/graphics/PixelMemory.h"
#include "vcl/rtl/SysUtils.h"
#include "win32/Win32.h"

namespace vcl {

// Colour value: red in bits 0-7, green 8-15, blue 16-23. Values with the top
// bit set (0x80000000 | index) name system colours.
using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
// What a pixel read outside the image gives, as GDI's CLR_INVALID.
inline constexpr TColor clInvalidPixel = -1;
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
inline constexpr TColor clWindow = static_cast<TColor>(0x80000005);
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
inline constexpr TColor clHighlight = static_cast<TColor>(0x8000000D);
inline constexpr TColor clHighlightText = static_cast<TColor>(0x8000000E);
inline constexpr TColor clBtnShadow = static_cast<TColor>(0x80000010);
inline constexpr TColor clBtnText = static_cast<TColor>(0x80000012);
// A system colour resolved to its RGB value (GetSysColor on Windows, the
// classic Windows scheme elsewhere); plain colours pass unchanged.
TColor ColorToRGB(TColor color);

inline constexpr std::uint8_t DEFAULT_CHARSET_VALUE = 1;
inline constexpr std::uint8_t SHIFTJIS_CHARSET_VALUE = 128;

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

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

enum TProgressStage : std::uint8_t { psStarting = 0, psRunning = 1, psEnding = 2 };
using TProgressEvent =
    std::function<void(TObject* sender, TProgressStage stage, std::uint8_t percentDone,
                       bool redrawNow, const TRect& r, const String& msg)>;

class TGraphic;
class TBitmap;

// Class values of the graphic family: the registry stores one per extension,
// creates instances through it and answers "is this class or a subclass".
struct TGraphicClassInfo {
  const char* Name;
  const TGraphicClassInfo* Parent;  // nullptr for TGraphic itself
  TGraphic* (*Create)();            // nullptr for abstract classes
  bool InheritsFrom(const TGraphicClassInfo* other) const;
};
using TGraphicClass = const TGraphicClassInfo*;

#define VCL_GRAPHIC_CLASS(Self, Base)                                                          \
 public:                                                                                       \
  static ::vcl::TGraphicClass StaticClass() {                                                  \
    static const ::vcl::TGraphicClassInfo info{#Self, Base::StaticClass(),                     \
                                               []() -> ::vcl::TGraphic* { return new Self; }}; \
    return &info;                                                                              \
  }                                                                                            \
  ::vcl::TGraphicClass ClassType() const override { return StaticClass(); }

// Drawing surface. A canvas on a device context draws through GDI; a bitmap's
// canvas reads and writes the bitmap's pixels in memory.
class TCanvas : public TObject {
 public:
  explicit TCanvas(HDC dc = nullptr) : dc_(dc) {}
  HDC Handle() const { return dc_; }
  void SetHandle(HDC dc) { dc_ = dc; }
  // Raster operation used when graphics draw on this canvas.
  DWORD CopyMode() const { return copyMode_; }
  void SetCopyMode(DWORD mode) { copyMode_ = mode; }
  TFont& Font() { return font_; }

  // Colour value of one pixel, as GDI GetPixel (clInvalidPixel outside the
  // surface or without a device context); writing as SetPixel. A bitmap's
  // canvas forwards to TBitmap::Pixel / SetPixel, which callers that walk
  // every pixel should call directly (no virtual call per pixel).
  virtual TColor Pixel(int x, int y);
  virtual void SetPixel(int x, int y, TColor color);

  void StretchDraw(const TRect& rect, TGraphic& graphic);
  void Draw(int x, int y, TGraphic& graphic);

 private:
  HDC dc_;
  DWORD copyMode_ = SRCCOPY;
  TFont font_;
};

// Draws a device-independent bitmap stretched into rect of canvas, as the
// graphics that hold one do: the palette (if any) selected as a background
// palette and realised, stretch mode COLORONCOLOR, StretchDIBits of all
// `rows` rows (the absolute biHeight) with DIB_RGB_COLORS and the canvas's
// CopyMode; then the previous stretch mode and palette are put back.
void DrawDib(TCanvas& canvas, const TRect& rect, const BITMAPINFO* info, const void* bits,
             int width, int rows, HPALETTE palette);

class TGraphic : public TObject {
 public:
  static TGraphicClass StaticClass();
  virtual TGraphicClass ClassType() const;
  bool InheritsFrom(TGraphicClass cls) const { return ClassType()->InheritsFrom(cls); }
  String ClassName() const { return ClassType()->Name; }

  bool Empty() { return GetEmpty(); }
  int Width() { return GetWidth(); }
  int Height() { return GetHeight(); }

  virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;
  virtual bool GetEmpty() = 0;
  virtual int GetHeight() = 0;
  virtual HPALETTE GetPalette() { return nullptr; }
  virtual void SetPalette(HPALETTE) {}
  virtual int GetWidth() = 0;
  virtual void SetHeight(int height) = 0;
  virtual void SetWidth(int width) = 0;
  // By file: opens a TFileStream and reads / writes through the stream forms.
  virtual void LoadFromFile(const String& fileName);
  virtual void SaveToFile(const String& fileName);
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) = 0;
  virtual void LoadFromClipboardFormat(std::uint16_t format, HANDLE data, HPALETTE palette);
  virtual void SaveToClipboardFormat(std::uint16_t& format, HANDLE& data, HPALETTE& palette);
  // Copies source's image; the base raises EConvertError for unknown kinds.
  virtual void Assign(TGraphic* source);

  TNotifyEvent OnChange;
  TProgressEvent OnProgress;

 protected:
  virtual void Changed();
  void Progress(TObject* sender, TProgressStage stage, std::uint8_t percentDone, bool redrawNow,
                const TRect& r, const String& msg);
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

// The pixels of a bitmap: rows stored top-down, each padded to 4 bytes
// (Stride), with a colour table of 1..2^bits entries for 1, 4 and 8 bits
// (an index beyond the table reads as black) and channel masks for 16 and
// 32 bits. 16 bits keep the masks they were read or set with (555 is
// pf15bit, anything else pf16bit); 32 bits always hold bytes blue, green,
// red, unused (masks 0xFF0000, 0xFF00, 0xFF): the reader converts other
// masks. 24 bits hold bytes blue, green, red.
using TPixelBytes = TPixelVector<std::uint8_t>;

struct TDibImage {
  int Width = 0;
  int Height = 0;
  int BitCount = 24;
  std::uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0;  // 16 and 32 bits only
  std::vector<RGBQUAD> ColorTable;
  std::size_t Stride = 0;
  TPixelBytes Bits;
};

class TBitmap : public TGraphic {
  VCL_GRAPHIC_CLASS(TBitmap, TGraphic)
 public:
  TBitmap();
  ~TBitmap() override;

  void Draw(TCanvas& canvas, const TRect& rect) override;  // StretchDIBits
  bool GetEmpty() override;                                // no pixels
  int GetHeight() override;
  int GetWidth() override;
  void SetHeight(int height) override;
  void SetWidth(int width) override;
  // Keeps the top-left overlap, the rest is 0 (black, or index 0); more
  // than dib::kMaxPixels raises EInvalidGraphic.
  void SetSize(int width, int height);
  // The palette built from the colour table on first demand (owned by the
  // bitmap, rebuilt after the table changes), or null for 16 to 32 bits.
  HPALETTE GetPalette() override;
  // Takes ownership (the previous palette is deleted); on a palette format
  // the colour table becomes the palette's entries (at most 2^bits).
  void SetPalette(HPALETTE palette) override;

  // Windows bitmap files (vcl/BmpCodec.h): every common variant on reading,
  // from the stream's position up to the end of the file's pixel data
  // (EInvalidGraphic for anything malformed; the image stays as it was); the
  // standard layout on writing.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  // TBitmap shares the source bitmap's image (copy on write); nullptr empties.
  void Assign(TGraphic* source) override;

  TPixelFormat PixelFormat() const;
  // Converts the image, every pixel keeping its colour where the new format
  // can hold it: 24 and 32 bits always; 15/16 bits cut each channel; a
  // palette format keeps the colour table when the old one fits, else takes
  // the image's distinct colours when they fit, else a fixed table (black
  // and white; the 16 VGA colours; 3-3-2 levels) and the nearest entry.
  // pfDevice means pf24bit.
  void SetPixelFormat(TPixelFormat format);
  int BitCount() const;
  const TDibImage& Image() const { return *image_; }
  // Row y, counted from the top (EInvalidGraphic outside 0..Height-1). The
  // writable form first unshares the image; the pointer stays valid until
  // the image is resized, converted, reloaded or assigned to another bitmap.
  std::uint8_t* ScanLine(int y);
  const std::uint8_t* ScanLine(int y) const;
  const std::vector<RGBQUAD>& ColorTable() const { return image_->ColorTable; }
  // Palette formats only (ignored otherwise): 1..2^bits entries, else
  // EInvalidGraphic.
  void SetColorTable(const std::vector<RGBQUAD>& table);

  // Colour value of a pixel (red in bits 0-7), clInvalidPixel outside the
  // image; on a palette image the colour of the stored index. A 16-bit
  // channel of n bits widens to 8 by bit replication (5 bits abcde give
  // abcdeabc), so 0 and the full value read as 0 and 255.
  // Writing (outside the image: nothing) stores 24/32-bit values exactly,
  // 16-bit values with each channel cut to its top bits, and on a palette
  // image the nearest colour-table entry (smallest squared distance over
  // red, green and blue, the first on ties), as GDI does. System colours are
  // resolved with ColorToRGB first.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  // The bitmap's canvas; it has no device context (Handle() is null), so
  // graphics drawn on it draw nothing. Pixel writes through it or through
  // SetPixel and ScanLine do not fire OnChange.
  TCanvas& Canvas();

 private:
  TDibImage& Writable();  // unshares the image
  void ReplaceImage(TDibImage image);
  void DropPalette();
  std::shared_ptr<TDibImage> image_;
  std::unique_ptr<TCanvas> canvas_;
  HPALETTE palette_ = nullptr;
};

// What an icon or a metafile holds: the file as read, and the size in pixels
// that its header gives.
struct TStoredGraphic {
  std::vector<std::uint8_t> Data;
  int Width = 0, Height = 0;
  bool Enhanced = false;  // metafiles: EMF rather than WMF
};

// Base of icons and metafiles: graphics that load and check their files,
// hold them as read and count as images that are not bitmaps (a picture
// asked for its bitmap replaces them). They draw nothing: the program never
// shows them.
class TStoredFileGraphic : public TGraphic {
 public:
  static TGraphicClass StaticClass();
  TGraphicClass ClassType() const override { return StaticClass(); }

  void Draw(TCanvas&, const TRect&) override {}
  bool GetEmpty() override { return stored_.Data.empty(); }
  int GetHeight() override { return stored_.Height; }
  int GetWidth() override { return stored_.Width; }
  void SetHeight(int) override {}
  void SetWidth(int) override {}
  void SaveToStream(TStream& stream) override;  // the file as loaded
  // nullptr empties; a graphic of this class (or a subclass) is copied;
  // anything else raises EConvertError.
  void Assign(TGraphic* source) override;
  const TStoredGraphic& Stored() const { return stored_; }

 protected:
  // Replaces what is held and fires OnChange.
  void Store(TStoredGraphic stored);
  TStoredGraphic stored_;
};

class TIcon : public TStoredFileGraphic {
  VCL_GRAPHIC_CLASS(TIcon, TStoredFileGraphic)
 public:
  // ICONDIR checks: reserved 0, type 1, at least one image, every image
  // within the file; EInvalidGraphic otherwise. Size of the first image.
  void LoadFromStream(TStream& stream) override;
};

class TMetafile : public TStoredFileGraphic {
  VCL_GRAPHIC_CLASS(TMetafile, TStoredFileGraphic)
 public:
  // Placeable WMF (key and checksum), plain WMF, or EMF (" EMF" at offset
  // 40); EInvalidGraphic otherwise. Size at 96 pixels per inch.
  void LoadFromStream(TStream& stream) override;
  void SetHeight(int height) override { stored_.Height = height; }
  void SetWidth(int width) override { stored_.Width = width; }
  bool Enhanced() const { return stored_.Enhanced; }
};

struct TFileFormat {
  String Extension;  // without the dot, as registered
  String Description;
  TGraphicClass GraphicClass;
};

class TPicture : public TObject {
 public:
  TPicture();
  ~TPicture() override;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  TGraphic* Graphic() const { return graphic_.get(); }
  // Stores a copy of graphic (a new instance of its class, assigned).
  void SetGraphic(TGraphic* graphic);
  // Takes the graphic over.
  void TakeGraphic(std::unique_ptr<TGraphic> graphic);
  // The content as a bitmap; content of another kind is replaced by a new
  // empty bitmap, a bitmap (or subclass) is used directly.
  TBitmap* Bitmap();
  int Width() const;
  int Height() const;

  // Chooses the class by extension through the registry; an empty or
  // unregistered extension raises EInvalidGraphic (msg::kUnknownExtension).
  // On failure the previous content stays.
  void LoadFromFile(const String& fileName);
  // An empty picture writes nothing.
  void SaveToFile(const String& fileName);

  TNotifyEvent OnChange;
  TProgressEvent OnProgress;

  // The picture registry. Extensions compare without regard to ASCII case;
  // the latest registration of an extension wins.
  static void RegisterFileFormat(const String& extension, const String& description,
                                 TGraphicClass graphicClass);
  // Removes every registration naming graphicClass.
  static void UnregisterGraphicClass(TGraphicClass graphicClass);

 private:
  void Changed();
  std::unique_ptr<TGraphic> graphic_;
};

// Registered formats in registry order (built-in first), for the dialog and tests.
std::vector<TFileFormat> RegisteredFileFormats();
// The class registered for an extension (without the dot), or nullptr.
TGraphicClass GraphicClassForExtension(const String& extension);
// Open-dialog filter of every format whose class inherits graphicClass: an
// "all" entry first, then one entry per format ("desc (*.ext)|*.ext|...").
String GraphicFilter(TGraphicClass graphicClass);

}  // namespace vcl
