// Susie plug-in host, module SPIBmp: decoding a file or a stream by trying the loaded input
// plug-ins in turn (the decoding sources TInSPIAbleData, TInSPIAbleFromFile,
// TInSPIAbleFromStream), and the graphic classes that hold a decoded image: TSPIGraphic (the
// image exactly as a plug-in delivered it) and TSPIBitmap (a bitmap of the class library that
// loads through the plug-ins, the class registered for every plug-in extension).
//
// Ownership: a TSPIGraphic owns its decoding source, which owns the local-memory handles that
// the plug-in handed over, and the palette it built. The module's start-up and shut-down run
// through SPIBmpModule, which the program creates once before its plug-in set and keeps to the
// end (a static object in a static library might never be linked in).
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "spi/PluginDib.h"
#include "spi/SPIs.h"
#include "vcl/rtl/Classes.h"
#include "vcl/graphics/Graphics.h"
#include "win32/Win32.h"

namespace spi {

class TSPIGraphic;

namespace msg {
inline constexpr const char* kLoadingBySusie = "Loading Graphic by Susie Plugin";
inline constexpr const char* kSeekingPlugins = "Seeking enabled Susie Plugins";
// Argument: the file-name part of the plug-in's FileName.
inline constexpr const char* kLoadingBy = "Loading by [%s]";
inline constexpr const char* kLoadedBySusie = "Loaded Graphic by Susie Plugin";
inline constexpr const char* kLoadedGraphic = "Loaded Graphic";
inline constexpr const char* kCouldNotDecode = "Susie Plugins could not decode";
}  // namespace msg

// The header buffer offered to IsSupported: at either offset tried (0 or 128) at least the
// 2048 bytes of the Susie interface follow.
inline constexpr std::size_t HeaderSize = 2048 + 128;

// Local-memory handle routines: lock unless already locked; unlock and clear if locked; free
// and clear if set.
void LockHandle(HLOCAL handle, void*& pointer);
void UnlockHandle(HLOCAL handle, void*& pointer);
void FreeHandle(HLOCAL& handle);

// Buf, Len and Flag of GetPictureInfo, GetPicture and GetPreview for one offset of the data;
// with WideBuf set (a file name, Flag 0), of GetPictureInfoW, GetPictureW and GetPreviewW.
struct PluginInput {
  const char* Buf;
  std::int32_t Len;
  std::uint32_t Flag;
  const wchar_t* WideBuf = nullptr;
};

// ---- Decoding sources -----------------------------------------------------------------------
// One load of one file or stream: Load tries the candidate plug-ins and afterwards the source
// either holds the decoded image (both handles, checked: see PluginDib.h) or is empty.
class TInSPIAbleData : public vcl::TObject {
 public:
  ~TInSPIAbleData() override;
  TInSPIAbleData(const TInSPIAbleData&) = delete;
  TInSPIAbleData& operator=(const TInSPIAbleData&) = delete;

  // Raises only what the progress handler or a plug-in call raises (faults inside a plug-in
  // included); the ending progress event is reported however it ends.
  void Load();
  bool IsEmpty() const { return FHBInfo == nullptr || FHBm == nullptr; }
  // Locked on first demand, held until ReleaseImage. Only valid while not IsEmpty.
  const BITMAPINFO* BitmapInfo();
  const void* Bits();
  // The checked layout of the decoded image; only valid while not IsEmpty.
  const PluginDibLayout& Layout() const { return FLayout; }
  const TPictureInfo& PictureInfo() const { return FPictureInfo; }
  const vcl::String& FileName() const { return FFileName; }
  void ReleaseImage();

  // Sender of the progress events is the owning graphic.
  vcl::TProgressEvent FOnProgress;

 protected:
  TInSPIAbleData(TSPIGraphic* graphic, vcl::String fileName);

  // Copies the first bytes of the data, at most `count`, into `buffer`.
  virtual void ReadHeader(std::uint8_t* buffer, std::size_t count) = 0;
  // Whether the plug-ins are asked at `offset` at all (default: yes; the header buffer holds
  // zeros where the data does not reach).
  virtual bool OffersAt(std::int32_t) { return true; }
  // The arguments of the picture calls for the data from `offset` on, asked once a plug-in has
  // accepted the header there; nullopt when the data cannot be handed over.
  virtual std::optional<PluginInput> InputAt(std::int32_t offset) = 0;
  // The name given to IsSupported.
  virtual std::string SupportName();
  // The file's name for the wide entry points of `plugin`, or null when it gets the ANSI calls
  // (default: always).
  virtual const std::wstring* WideNameFor(const TInSPI&) { return nullptr; }

 private:
  std::vector<TInSPI*> CandidatePlugins() const;
  struct AttemptCopy;
  // `header` holds HeaderSize bytes, the data's first ones; every call gets a copy of its own.
  void TryPlugin(const TInSPI& plugin, const std::uint8_t* header, std::int32_t offset);
  // IsSupported (or IsSupportedW) for the data at `offset`; if the plug-in accepts, what its
  // picture calls get, in `copy`.
  std::optional<PluginInput> Accepted(const TInSPI& plugin, const std::uint8_t* header,
                                      std::int32_t offset, AttemptCopy& copy);
  void FetchPictureInfo(const TInSPI& plugin, const PluginInput& input);
  void FetchPreview(const TInSPI& plugin, const PluginInput& input);
  void FetchPicture(const TInSPI& plugin, const PluginInput& input);
  // After GetPicture / GetPreview: handles of a failed call dropped, an exception that the
  // progress handler raised inside the call raised again, and the image checked.
  void TakeResult(std::int32_t result);
  // Keeps a whole image that passes the check; frees whatever else a call handed over.
  void CheckImage();
  // ReleaseImage without the text information of the attempt.
  void ReleaseBitmap();
  void DoProgress(vcl::TProgressStage stage, std::uint8_t percent, const vcl::String& msg);
  static std::int32_t WINAPI ProgressCallback(std::int32_t num, std::int32_t denom,
                                              SusieValue data);

  HLOCAL FHBInfo = nullptr;
  HLOCAL FHBm = nullptr;
  void* FBitmapInfo = nullptr;
  void* FBits = nullptr;
  vcl::String FFileName;
  TPictureInfo FPictureInfo{};
  TSPIGraphic* FGraphic;
  PluginDibLayout FLayout;
  // Raised by the progress handler inside a plug-in's call; raised again once the call is over.
  std::exception_ptr FHeldException;
};

// Hands the file to the plug-ins by name (Flag 0): in the ANSI code page where that expresses
// the path; otherwise by its full wide name to a plug-in with the wide entry points, and to the
// others by the short name. A path that none of these reach goes to them as data in memory
// (Flag 1), read when the first plug-in accepts the header (which, unreadable, is zeros).
class TInSPIAbleFromFile : public TInSPIAbleData {
 public:
  TInSPIAbleFromFile(TSPIGraphic* graphic, const vcl::String& fileName);

 protected:
  void ReadHeader(std::uint8_t* buffer, std::size_t count) override;
  std::optional<PluginInput> InputAt(std::int32_t offset) override;
  std::string SupportName() override;
  const std::wstring* WideNameFor(const TInSPI& plugin) override;

 private:
  // Computed on first demand.
  const std::optional<std::string>& OpenablePath();
  std::optional<std::optional<std::string>> FOpenablePath;
  std::optional<std::optional<std::wstring>> FWidePath;
  // The file's content, read once, for a path that no plug-in could open.
  std::unique_ptr<vcl::TMemoryStream> FContent;
};

// Hands the whole stream, from its first byte, to the plug-ins as memory (Flag 1). A memory
// stream is read in place and must stay alive and unchanged until the load is over; any other
// stream is copied once. Each attempt of a plug-in that accepted the header gets a copy of the
// data of its own, so the stream is never written.
class TInSPIAbleFromStream : public TInSPIAbleData {
 public:
  TInSPIAbleFromStream(TSPIGraphic* graphic, vcl::TStream& stream, const vcl::String& fileName);
  ~TInSPIAbleFromStream() override;

 protected:
  void ReadHeader(std::uint8_t* buffer, std::size_t count) override;
  // Not past the end of the data.
  bool OffersAt(std::int32_t offset) override;
  std::optional<PluginInput> InputAt(std::int32_t offset) override;

 private:
  const std::uint8_t* FMemory = nullptr;
  std::int32_t FSize = 0;
  std::unique_ptr<vcl::TMemoryStream> FOwnStream;
};

// ---- Graphic classes ------------------------------------------------------------------------
// One image decoded by a plug-in, exactly as delivered. It cannot be resized; it draws with
// StretchDIBits and writes itself as a Windows bitmap stream.
class TSPIGraphic : public vcl::TGraphic {
  VCL_GRAPHIC_CLASS(TSPIGraphic, vcl::TGraphic)
 public:
  TSPIGraphic() = default;
  ~TSPIGraphic() override;
  TSPIGraphic(const TSPIGraphic&) = delete;
  TSPIGraphic& operator=(const TSPIGraphic&) = delete;

  void Draw(vcl::TCanvas& canvas, const vcl::TRect& rect) override;
  bool GetEmpty() override;
  // The number of rows (biHeight as stored is negative for a top-down image).
  int GetHeight() override;
  HPALETTE GetPalette() override;  // owned by the graphic
  int GetWidth() override;
  void SetHeight(int) override {}
  void SetWidth(int) override {}
  // Raise EInvalidGraphic (msg::kCouldNotDecode) when no plug-in decodes the data; the graphic
  // is empty then.
  void LoadFromFile(const vcl::String& fileName) override;
  void LoadFromStream(vcl::TStream& stream) override;
  virtual void LoadFromStreamWithName(vcl::TStream& stream, const vcl::String& fileName);
  // The Windows bitmap stream; an empty graphic writes nothing.
  void SaveToStream(vcl::TStream& stream) override;
  void LoadFromClipboardFormat(std::uint16_t, HANDLE, HPALETTE) override {}
  void SaveToClipboardFormat(std::uint16_t&, HANDLE&, HPALETTE&) override {}

  bool IsFourBit();
  // A new graphic of that class holding the image; this graphic is empty afterwards.
  std::unique_ptr<vcl::TGraphic> ConvertTo(vcl::TGraphicClass graphicClass);

 private:
  void UpdateInfo();
  void Decode();
  void FreeData();

  std::unique_ptr<TInSPIAbleData> FData;
  std::int32_t FHeight = 0;
  std::int32_t FWidth = 0;
  HPALETTE FPalette = nullptr;
  std::int32_t FInfoSize = 0;
  std::int32_t FImageSize = 0;
  std::int32_t FColorCount = 0;
  bool FFourBit = false;
  bool FInfoValid = false;
};

// A bitmap that loads through a TSPIGraphic or, failing that, the class library's own bitmap
// reader (a ".BMP" name tries the reader first), and then holds the result as an ordinary
// bitmap. A load that fails raises EInvalidGraphic (msg::kCouldNotDecode) and keeps the image.
class TSPIBitmap : public vcl::TBitmap {
  VCL_GRAPHIC_CLASS(TSPIBitmap, vcl::TBitmap)
 public:
  TSPIBitmap();
  TSPIBitmap(const TSPIBitmap&) = delete;
  TSPIBitmap& operator=(const TSPIBitmap&) = delete;

  void Assign(vcl::TGraphic* source) override;
  void LoadFromFile(const vcl::String& fileName) override;
  void LoadFromStream(vcl::TStream& stream) override;
  // Takes over a freshly loaded graphic (or null, which raises) and frees it in any case.
  virtual void TakeGraphic(std::unique_ptr<vcl::TGraphic> graphic);
  virtual void LoadFromStreamWithName(vcl::TStream& stream, const vcl::String& fileName);

  // Always this bitmap's own LoadFromStreamWithName; writing is ignored.
  const TSPILoadFromStreamWithNameEvent& OnLoadFromStreamWithName() const {
    return FOnLoadFromStreamWithName;
  }
  void SetOnLoadFromStreamWithName(const TSPILoadFromStreamWithNameEvent&) {}

 private:
  // The class that this bitmap's class derives from directly.
  vcl::TGraphicClass DirectBase() const { return ClassType()->Parent; }
  vcl::TProgressEvent Relay();
  // Runs `load`, then reports the final "Loaded Graphic" event however it ended.
  template <class Load>
  void LoadReporting(Load&& load);

  TSPILoadFromStreamWithNameEvent FOnLoadFromStreamWithName;
};

// A new graphic of `graphicClass` holding `source`'s image; `source` keeps its own.
std::unique_ptr<vcl::TGraphic> ConvertGraphic(TSPIGraphic& source, vcl::TGraphicClass graphicClass);

// Try the two classes (the bitmap class first when isBmp) and return the first graphic that
// loads, or null. Every failure of a trial is dropped; after a failed stream trial the stream's
// position is put back.
std::unique_ptr<vcl::TGraphic> LoadGraphicFile(vcl::TGraphicClass spiGraphicClass,
                                               const vcl::String& fileName,
                                               vcl::TGraphicClass bitmapClass, bool isBmp,
                                               const vcl::TProgressEvent& progressHandler);
std::unique_ptr<vcl::TGraphic> LoadGraphicStream(vcl::TGraphicClass spiGraphicClass,
                                                 vcl::TStream& stream, const vcl::String& fileName,
                                                 vcl::TGraphicClass bitmapClass, bool isBmp,
                                                 const vcl::TProgressEvent& progressHandler);

// ---- Module start-up and shut-down ----------------------------------------------------------
// Start-up: plug-in extensions registered from then on use TSPIBitmap. Shut-down: every picture
// registry entry naming TSPIBitmap is removed.
void SPIBmpInitialize();
void SPIBmpFinalize();

// Runs the start-up on construction and the shut-down on destruction; one per program run,
// created before the plug-in set.
class SPIBmpModule {
 public:
  SPIBmpModule() { SPIBmpInitialize(); }
  ~SPIBmpModule() { SPIBmpFinalize(); }
  SPIBmpModule(const SPIBmpModule&) = delete;
  SPIBmpModule& operator=(const SPIBmpModule&) = delete;
};

}  // namespace spi
