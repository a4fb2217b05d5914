// The decoding sources: one load of a file or a stream by trying the loaded input plug-ins in
// turn (TInSPIAbleData and its kinds TInSPIAbleFromFile and TInSPIAbleFromStream). A source
// owns the local-memory handles that the plug-in handed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "spi/PluginDib.h"
#include "spi/SPIWrappers.h"
#include "spi/SusieInterface.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/rtl/Classes.h"
#include "win32/Win32.h"

namespace spi {

class TSPIGraphic;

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
  bool IsEmpty() const { return hbInfo_ == nullptr || hbm_ == nullptr; }
  // Locked on first demand, held until ReleaseImage. Only valid while not IsEmpty.
  const BITMAPINFO* BitmapInfo();
  const void* Bits();
  // The checked layout of the decoded image; only valid while not IsEmpty.
  const PluginDibLayout& Layout() const { return layout_; }
  const TPictureInfo& PictureInfo() const { return pictureInfo_; }
  const vcl::String& FileName() const { return fileName_; }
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

  HLOCAL hbInfo_ = nullptr;
  HLOCAL hbm_ = nullptr;
  void* bitmapInfo_ = nullptr;
  void* bits_ = nullptr;
  vcl::String fileName_;
  TPictureInfo pictureInfo_{};
  TSPIGraphic* graphic_;
  PluginDibLayout layout_;
  // Raised by the progress handler inside a plug-in's call; raised again once the call is over.
  std::exception_ptr heldException_;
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
  std::optional<std::optional<std::string>> openablePath_;
  std::optional<std::optional<std::wstring>> widePath_;
  // The file's content, read once, for a path that no plug-in could open.
  std::unique_ptr<vcl::TMemoryStream> content_;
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
  const std::uint8_t* memory_ = nullptr;
  std::int32_t size_ = 0;
  std::unique_ptr<vcl::TMemoryStream> ownStream_;
};

}  // namespace spi
