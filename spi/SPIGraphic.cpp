// The plug-in graphic classes TSPIGraphic and TSPIBitmap, the conversion and trial functions
// of the module, and its start-up and shut-down.
#include "spi/SPIGraphic.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "spi/SPISet.h"
#include "vcl/graphics/GraphicMessages.h"

namespace spi {

namespace {

// Turns images decoded by plug-ins into ordinary bitmaps by writing them as a Windows bitmap
// stream in memory and letting another graphic class read that stream. A load on TSPIBitmap tries
// two classes in turn, takes the first graphic that loads and assigns its converted image to
// itself. TSPIGraphic keeps the plug-in's blocks in data_ and derives sizes and palette from them
// on first use; FreeData drops both together, so getters go through UpdateInfo before they read a
// cached field. Palettes are raw GDI handles, so each path that copies or converts one has to
// settle who deletes it.
struct PaletteDeleter {
  void operator()(HPALETTE palette) const { DeleteObject(palette); }
};
using OwnedPalette = std::unique_ptr<std::remove_pointer_t<HPALETTE>, PaletteDeleter>;

// A logical palette of these entries (null for none), built in a temporary block.
HPALETTE CreatePaletteOf(const std::vector<PALETTEENTRY>& entries) {
  if (entries.empty()) return nullptr;
  // LOGPALETTE already declares one entry, so the size counts from the offset of the entry array
  // rather than from sizeof: 256 entries need 4 + 256 * 4 = 1028 bytes.
  std::vector<std::uint8_t> block(offsetof(LOGPALETTE, palPalEntry) +
                                  sizeof(PALETTEENTRY) * entries.size());
  auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(entries.size());
  std::memcpy(palette->palPalEntry, entries.data(), sizeof(PALETTEENTRY) * entries.size());
  return CreatePalette(palette);
}

HPALETTE PaletteFromColorTable(const RGBQUAD* table, std::int32_t count) {
  // A count of 0 leaves the vector empty, and CreatePaletteOf then returns null. The count must
  // not be negative, because the cast would turn it into a huge size.
  std::vector<PALETTEENTRY> entries(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < entries.size(); ++i)
    entries[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  return CreatePaletteOf(entries);
}

// A new palette with the entries of `palette` (null for none), owned by the caller.
HPALETTE CopyPalette(HPALETTE palette) {
  if (palette == nullptr) return nullptr;
  // Called without a buffer, GetPaletteEntries returns the number of entries. The second call
  // returns how many it copied, and the resize trims the vector to that, so a failed copy ends as
  // a null palette.
  std::vector<PALETTEENTRY> entries(GetPaletteEntries(palette, 0, 0, nullptr));
  if (!entries.empty())
    entries.resize(
        GetPaletteEntries(palette, 0, static_cast<UINT>(entries.size()), entries.data()));
  return CreatePaletteOf(entries);
}

std::unique_ptr<vcl::TGraphic> CreateGraphic(vcl::TGraphicClass graphicClass) {
  if (graphicClass == nullptr || graphicClass->Create == nullptr)
    throw vcl::EInvalidGraphic(vcl::Format(
        vcl::msg::kAssignGraphic,
        {vcl::String("TSPIGraphic"), vcl::String(graphicClass ? graphicClass->Name : "nil")}));
  return std::unique_ptr<vcl::TGraphic>(graphicClass->Create());
}

// A new graphic of `graphicClass` that reads what `write` writes, through a memory stream;
// `written` runs between the two.
std::unique_ptr<vcl::TGraphic> ReadBack(vcl::TGraphicClass graphicClass,
                                        const std::function<void(vcl::TStream&)>& write,
                                        const std::function<void()>& written) {
  // Created before anything is written, so an unusable class throws while the source is still
  // untouched; ConvertTo relies on this, since its `written` step empties the source.
  std::unique_ptr<vcl::TGraphic> result = CreateGraphic(graphicClass);
  vcl::TMemoryStream stream;
  write(stream);
  written();
  // Writing leaves the position at the end of the stream; without the rewind the result would find
  // nothing to read.
  stream.SetPosition(0);
  result->LoadFromStream(stream);
  return result;
}

// The trial of LoadGraphicFile and LoadGraphicStream: `load` loads one instance (told whether
// it is the plug-in class); `failed` runs after each failed attempt.
std::unique_ptr<vcl::TGraphic> FirstThatLoads(
    vcl::TGraphicClass spiGraphicClass, vcl::TGraphicClass bitmapClass, bool isBmp,
    const vcl::TProgressEvent& progressHandler,
    const std::function<void(vcl::TGraphic&, bool isSpiGraphic)>& load,
    const std::function<void()>& failed) {
  const vcl::TGraphicClass order[2] = {isBmp ? bitmapClass : spiGraphicClass,
                                       isBmp ? spiGraphicClass : bitmapClass};
  for (const vcl::TGraphicClass graphicClass : order) {
    try {
      // Owned inside the try block, so a graphic that fails to load is destroyed before `failed`
      // runs and before the next class is tried.
      std::unique_ptr<vcl::TGraphic> graphic = CreateGraphic(graphicClass);
      // Has to precede the load, because TSPIGraphic::Decode copies OnProgress to its decoding
      // source just before it starts.
      graphic->OnProgress = progressHandler;
      load(*graphic, graphicClass == spiGraphicClass);
      return graphic;
    } catch (...) {
      // Every failure of a trial is dropped; the next class is tried.
    }
    // Reached only after a failure, including the second one. It stands outside the try block, so
    // an exception from `failed` itself ends the trial and reaches the caller.
    failed();
  }
  return nullptr;
}

bool IsBmpName(const vcl::String& fileName) {
  return vcl::UpperCase(vcl::ExtractFileExt(fileName)) == ".BMP";
}

}  // namespace

// ---- TSPIGraphic ----------------------------------------------------------------------------

TSPIGraphic::~TSPIGraphic() { FreeData(); }

bool TSPIGraphic::GetEmpty() { return data_ == nullptr || data_->IsEmpty(); }

// Fills the cached fields once per loaded image. FreeData has already deleted the old palette and
// set palette_ to null whenever infoValid_ is false, so assigning a new handle here loses none.
void TSPIGraphic::UpdateInfo() {
  if (infoValid_) return;
  if (GetEmpty()) {
    width_ = height_ = colorCount_ = imageSize_ = infoSize_ = 0;
    palette_ = nullptr;
    fourBit_ = false;
  } else {
    // The layout was checked against the blocks when the plug-in handed them over.
    const PluginDibLayout& layout = data_->Layout();
    // Also decides the palette: an image without a colour table has a count of 0 and gets a null
    // palette_.
    colorCount_ = layout.ColorCount;
    imageSize_ = layout.ImageSize;
    width_ = layout.Width;
    height_ = layout.Height;
    infoSize_ = layout.InfoSize;
    fourBit_ = layout.BitCount == 4;
    palette_ = PaletteFromColorTable(
        reinterpret_cast<const RGBQUAD*>(
            reinterpret_cast<const std::uint8_t*>(data_->BitmapInfo()) + layout.ColorTableOffset),
        colorCount_);
  }
  infoValid_ = true;
}

int TSPIGraphic::GetWidth() {
  UpdateInfo();
  return width_;
}

int TSPIGraphic::GetHeight() {
  UpdateInfo();
  return std::abs(height_);
}

HPALETTE TSPIGraphic::GetPalette() {
  UpdateInfo();
  return palette_;
}

bool TSPIGraphic::IsFourBit() {
  UpdateInfo();
  return fourBit_;
}

void TSPIGraphic::Draw(vcl::TCanvas& canvas, const vcl::TRect& rect) {
  if (data_ == nullptr) return;
  // Needed although GetPalette() calls it too: the arguments below may be evaluated in any order,
  // so width_ and height_ could otherwise be read before they are filled.
  UpdateInfo();
  // The source is counted in rows: a negative source height would mirror a top-down image.
  vcl::DrawDib(canvas, rect, static_cast<const BITMAPINFO*>(data_->BitmapInfo()), data_->Bits(),
               width_, std::abs(height_), GetPalette());
}

void TSPIGraphic::SaveToStream(vcl::TStream& stream) {
  UpdateInfo();
  if (GetEmpty()) return;
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;  // "BM"
  // With infoSize_ 104 (a 40-byte header and 16 colours of 4 bytes) and imageSize_ 512, bfOffBits
  // is 14 + 104 = 118 and bfSize is 630. The three writes below must keep this order for the
  // offset to hold.
  header.bfSize = static_cast<DWORD>(sizeof header) + static_cast<DWORD>(infoSize_) +
                  static_cast<DWORD>(imageSize_);
  header.bfOffBits = static_cast<DWORD>(sizeof header) + static_cast<DWORD>(infoSize_);
  stream.WriteBuffer(&header, sizeof header);
  stream.WriteBuffer(data_->BitmapInfo(), infoSize_);
  stream.WriteBuffer(data_->Bits(), imageSize_);
}

void TSPIGraphic::LoadFromFile(const vcl::String& fileName) {
  // The old image goes first, so the graphic is empty even if creating the new source throws.
  FreeData();
  data_ = std::make_unique<TInSPIAbleFromFile>(this, fileName);
  Decode();
}

void TSPIGraphic::LoadFromStream(vcl::TStream& stream) { LoadFromStreamWithName(stream, ""); }

void TSPIGraphic::LoadFromStreamWithName(vcl::TStream& stream, const vcl::String& fileName) {
  FreeData();
  data_ = std::make_unique<TInSPIAbleFromStream>(this, stream, fileName);
  Decode();
}

void TSPIGraphic::Decode() {
  try {
    data_->FOnProgress = OnProgress;
    data_->Load();
    // A Load that returns normally but leaves no image is turned into an exception here, so that
    // the handler below cleans up both kinds of failure.
    if (data_->IsEmpty()) throw vcl::EInvalidGraphic(msg::kCouldNotDecode);
  } catch (...) {
    FreeData();
    throw;
  }
  // Runs only after a successful decode; a failed load empties the graphic without this
  // notification.
  Changed();
}

void TSPIGraphic::FreeData() {
  data_.reset();
  if (palette_ != nullptr) {
    DeleteObject(palette_);
    palette_ = nullptr;
  }
  // The size fields keep their old values until the next UpdateInfo, which this flag forces to
  // recompute them.
  infoValid_ = false;
}

// Once the stream is written this graphic is empty, even if the new graphic then fails to read it.
// A caller that still needs the image or its palette must copy it beforehand or use
// ConvertGraphic.
std::unique_ptr<vcl::TGraphic> TSPIGraphic::ConvertTo(vcl::TGraphicClass graphicClass) {
  // The plug-in's copy of the image is gone before the result reads the stream.
  return ReadBack(
      graphicClass, [this](vcl::TStream& stream) { SaveToStream(stream); }, [this] { FreeData(); });
}

std::unique_ptr<vcl::TGraphic> ConvertGraphic(TSPIGraphic& source,
                                              vcl::TGraphicClass graphicClass) {
  return ReadBack(
      graphicClass, [&source](vcl::TStream& stream) { source.SaveToStream(stream); }, [] {});
}

// ---- Trials ---------------------------------------------------------------------------------

std::unique_ptr<vcl::TGraphic> LoadGraphicFile(vcl::TGraphicClass spiGraphicClass,
                                               const vcl::String& fileName,
                                               vcl::TGraphicClass bitmapClass, bool isBmp,
                                               const vcl::TProgressEvent& progressHandler) {
  return FirstThatLoads(
      spiGraphicClass, bitmapClass, isBmp, progressHandler,
      [&fileName](vcl::TGraphic& graphic, bool) { graphic.LoadFromFile(fileName); }, [] {});
}

std::unique_ptr<vcl::TGraphic> LoadGraphicStream(vcl::TGraphicClass spiGraphicClass,
                                                 vcl::TStream& stream, const vcl::String& fileName,
                                                 vcl::TGraphicClass bitmapClass, bool isBmp,
                                                 const vcl::TProgressEvent& progressHandler) {
  // Taken before the first trial, because the image need not start at 0: if it starts at 500 and a
  // failed trial reads 54 bytes, the next one starts at 500 again. A successful load leaves the
  // position where it ended.
  const std::int64_t position = stream.Position();
  return FirstThatLoads(
      spiGraphicClass, bitmapClass, isBmp, progressHandler,
      [&](vcl::TGraphic& graphic, bool isSpiGraphic) {
        // Only a TSPIGraphic can take the file name along; anything else gets the plain stream
        // load.
        auto* spiGraphic = dynamic_cast<TSPIGraphic*>(&graphic);
        if (isSpiGraphic && spiGraphic != nullptr)
          spiGraphic->LoadFromStreamWithName(stream, fileName);
        else
          graphic.LoadFromStream(stream);
      },
      [&] { stream.SetPosition(position); });
}

// ---- TSPIBitmap -----------------------------------------------------------------------------

TSPIBitmap::TSPIBitmap()
    : onLoadFromStreamWithName_([this](vcl::TStream& stream, const vcl::String& fileName) {
        // Calls the virtual method through `this`, so an override in a derived class is used, and
        // a copy of the handler must not outlive the bitmap.
        LoadFromStreamWithName(stream, fileName);
      }) {}

// Makes the bitmap the sender in place of the temporary graphic. Since two trials may run in one
// load, dropping their endings leaves the single one that LoadReporting sends.
vcl::TProgressEvent TSPIBitmap::Relay() {
  return [this](vcl::TObject*, vcl::TProgressStage stage, std::uint8_t percentDone, bool redrawNow,
                const vcl::TRect& r, const vcl::String& text) {
    // The bitmap reports its own ending event.
    if (stage != vcl::psEnding) Progress(this, stage, percentDone, redrawNow, r, text);
  };
}

template <class Load>
void TSPIBitmap::LoadReporting(Load&& load) {
  // Width() and Height() are read when the lambda runs, so the event covers the new image after a
  // success and the kept one after a failure.
  const auto reportLoaded = [this] {
    Progress(this, vcl::psEnding, 100, true, vcl::TRect{0, 0, Width(), Height()},
             msg::kLoadedGraphic);
  };
  try {
    load();
  } catch (...) {
    // If a progress handler throws here, its exception replaces the one from the load.
    reportLoaded();
    throw;
  }
  reportLoaded();
}

void TSPIBitmap::LoadFromFile(const vcl::String& fileName) {
  // For a TSPIBitmap, DirectBase() is vcl::TBitmap, so the second class uses the library's own
  // reader and does not come back to this method. A null result throws in TakeGraphic, still
  // inside the reported load.
  LoadReporting([&] {
    TakeGraphic(LoadGraphicFile(TSPIGraphic::StaticClass(), fileName, DirectBase(),
                                IsBmpName(fileName), Relay()));
  });
}

void TSPIBitmap::LoadFromStream(vcl::TStream& stream) { LoadFromStreamWithName(stream, ""); }

void TSPIBitmap::LoadFromStreamWithName(vcl::TStream& stream, const vcl::String& fileName) {
  // When both trials fail, the stream is back at its starting position before the exception
  // leaves.
  LoadReporting([&] {
    TakeGraphic(LoadGraphicStream(TSPIGraphic::StaticClass(), stream, fileName, DirectBase(),
                                  IsBmpName(fileName), Relay()));
  });
}

void TSPIBitmap::TakeGraphic(std::unique_ptr<vcl::TGraphic> graphic) {
  // Thrown before any Assign, which is why a failed load keeps the current image.
  if (graphic == nullptr) throw vcl::EInvalidGraphic(msg::kCouldNotDecode);
  auto* spiGraphic = dynamic_cast<TSPIGraphic*>(graphic.get());
  if (spiGraphic == nullptr) {
    Assign(graphic.get());
    return;
  }
  // The conversion deletes the graphic's own palette.
  OwnedPalette paletteCopy(spiGraphic->IsFourBit() ? CopyPalette(spiGraphic->GetPalette())
                                                   : nullptr);
  // From here on the graphic is empty and IsFourBit() would answer false, so the four-bit test
  // also had to come before this call.
  std::unique_ptr<vcl::TGraphic> plain = spiGraphic->ConvertTo(DirectBase());
  Assign(plain.get());
  plain.reset();
  // Ownership is given up with the call, so the deleter leaves the handle alone; if the conversion
  // or Assign throws first, the deleter frees the copy.
  if (paletteCopy) SetPalette(paletteCopy.release());
}

void TSPIBitmap::Assign(vcl::TGraphic* source) {
  auto* spiGraphic = dynamic_cast<TSPIGraphic*>(source);
  if (spiGraphic == nullptr) {
    vcl::TBitmap::Assign(source);
    return;
  }
  // The source belongs to the caller, so the conversion that leaves it intact is used. That also
  // lets the palette be read afterwards, unlike in TakeGraphic.
  std::unique_ptr<vcl::TGraphic> plain = ConvertGraphic(*spiGraphic, DirectBase());
  vcl::TBitmap::Assign(plain.get());
  plain.reset();
  // A copy is passed because the source deletes its own palette when it is reloaded or destroyed.
  if (spiGraphic->IsFourBit()) SetPalette(CopyPalette(spiGraphic->GetPalette()));
}

// ---- Module start-up and shut-down ----------------------------------------------------------

void SPIBmpInitialize() { TSPIs::SetDefaultGraphicClass(TSPIBitmap::StaticClass()); }

// A TSPIs leaves the formats it registered in place when it is destroyed; this call takes out
// those that name TSPIBitmap.
void SPIBmpFinalize() { vcl::TPicture::UnregisterGraphicClass(TSPIBitmap::StaticClass()); }

}  // namespace spi
