// The decoding sources: the trial loop over the candidate plug-ins, the progress plumbing and
// the local-memory handles of the decoded image.
#include "spi/SPIDecode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "spi/AnsiPath.h"
#include "spi/PluginGuard.h"
#include "spi/SPIGraphic.h"
#include "spi/SPISet.h"

namespace spi {

// ---- Handle routines ------------------------------------------------------------------------

void LockHandle(HLOCAL handle, void*& pointer) {
  if (pointer == nullptr) pointer = LocalLock(handle);
}

void UnlockHandle(HLOCAL handle, void*& pointer) {
  if (pointer != nullptr) {
    LocalUnlock(handle);
    pointer = nullptr;
  }
}

void FreeHandle(HLOCAL& handle) {
  if (handle != nullptr) {
    LocalFree(handle);
    handle = nullptr;
  }
}

// ---- TInSPIAbleData -------------------------------------------------------------------------

TInSPIAbleData::TInSPIAbleData(TSPIGraphic* graphic, vcl::String fileName)
    : fileName_(std::move(fileName)), graphic_(graphic) {}

TInSPIAbleData::~TInSPIAbleData() { ReleaseImage(); }

const BITMAPINFO* TInSPIAbleData::BitmapInfo() {
  LockHandle(hbInfo_, bitmapInfo_);
  return static_cast<const BITMAPINFO*>(bitmapInfo_);
}

const void* TInSPIAbleData::Bits() {
  LockHandle(hbm_, bits_);
  return bits_;
}

void TInSPIAbleData::ReleaseImage() {
  ReleaseBitmap();
  HLOCAL textInfo = pictureInfo_.InfoHandle();
  FreeHandle(textInfo);
  pictureInfo_.SetInfoHandle(nullptr);
}

void TInSPIAbleData::ReleaseBitmap() {
  UnlockHandle(hbInfo_, bitmapInfo_);
  UnlockHandle(hbm_, bits_);
  FreeHandle(hbInfo_);
  FreeHandle(hbm_);
  layout_ = {};
}

void TInSPIAbleData::DoProgress(vcl::TProgressStage stage, std::uint8_t percent,
                                const vcl::String& msg) {
  if (FOnProgress) FOnProgress(graphic_, stage, percent, stage == vcl::psEnding, vcl::TRect{}, msg);
}

void TInSPIAbleData::Load() {
  const bool macBinary = SPIsInstance() != nullptr && SPIsInstance()->MacBinary();
  const std::size_t offsetCount = macBinary ? MacBinaryOffsets.size() : 1;
  DoProgress(vcl::psStarting, 0, msg::kLoadingBySusie);
  try {
    ReleaseImage();
    DoProgress(vcl::psRunning, 1, msg::kSeekingPlugins);
    const std::vector<TInSPI*> candidates = CandidatePlugins();
    std::array<std::uint8_t, HeaderSize> header{};
    ReadHeader(header.data(), header.size());
    for (const TInSPI* plugin : candidates) {
      for (std::size_t i = 0; i < offsetCount && IsEmpty(); ++i) {
        DoProgress(vcl::psRunning, 1,
                   vcl::Format(msg::kLoadingBy, {vcl::ExtractFileName(plugin->FileName())}));
        TryPlugin(*plugin, header.data(), MacBinaryOffsets[i]);
        if (IsEmpty()) ReleaseImage();
      }
      if (!IsEmpty()) break;
    }
  } catch (...) {
    DoProgress(vcl::psEnding, 100, msg::kLoadedBySusie);
    throw;
  }
  DoProgress(vcl::psEnding, 100, msg::kLoadedBySusie);
}

std::vector<TInSPI*> TInSPIAbleData::CandidatePlugins() const {
  std::vector<TInSPI*> candidates;
  const TSPIs* set = SPIsInstance();
  if (set == nullptr) return candidates;
  if (set->GraphicForcedLoader() != nullptr) {
    candidates.push_back(set->GraphicForcedLoader());
    return candidates;
  }
  std::vector<TSPI*> found;
  set->FindSPIs({TInSPI::StaticClass()}, vcl::ExtractFileExt(fileName_), found);
  // FindSPIs returns wrappers of the class asked for only.
  for (TSPI* plugin : found) candidates.push_back(static_cast<TInSPI*>(plugin));
  return candidates;
}

std::string TInSPIAbleData::SupportName() { return PluginNameText(fileName_); }

// What one attempt hands to a plug-in, copied for it alone: a plug-in may write into whatever it
// is given (one puts back a container header in place, also in data that it then refuses), and
// the next offset, the next plug-in and the caller's stream must not see that.
struct TInSPIAbleData::AttemptCopy {
  std::array<std::uint8_t, HeaderSize> header;
  std::string name;
  std::wstring wideName;
  std::unique_ptr<char[]> data;

  // `input` on this copy's own name or data; nullopt when there is no memory for the data.
  std::optional<PluginInput> Own(PluginInput input) {
    if (input.WideBuf != nullptr) {
      wideName = input.WideBuf;
      input.WideBuf = wideName.c_str();
    } else if (input.Flag == kSusieInputMemory) {
      const auto size = static_cast<std::size_t>(input.Len);
      data.reset(new (std::nothrow) char[size > 0 ? size : 1]);
      if (!data) return std::nullopt;
      if (size > 0) std::memcpy(data.get(), input.Buf, size);
      input.Buf = data.get();
    } else {
      name = input.Buf;
      input.Buf = name.c_str();
    }
    return input;
  }
};

std::optional<PluginInput> TInSPIAbleData::Accepted(const TInSPI& plugin,
                                                    const std::uint8_t* header, std::int32_t offset,
                                                    AttemptCopy& copy) {
  std::memcpy(copy.header.data(), header, HeaderSize);
  const auto block = reinterpret_cast<SusieValue>(copy.header.data() + offset);
  if (const std::wstring* wideName = WideNameFor(plugin)) {
    copy.wideName = *wideName;
    if (plugin.IsSupportedW(copy.wideName.c_str(), block) == 0) return std::nullopt;
    return copy.Own(PluginInput{nullptr, offset, kSusieInputFile, wideName->c_str()});
  }
  const std::string name = SupportName();
  if (plugin.IsSupported(name.c_str(), block) == 0) return std::nullopt;
  // Data that cannot be handed over fails this plug-in's attempt alone.
  const std::optional<PluginInput> input = InputAt(offset);
  if (!input) return std::nullopt;
  return copy.Own(*input);
}

void TInSPIAbleData::TryPlugin(const TInSPI& plugin, const std::uint8_t* header,
                               std::int32_t offset) {
  if (!OffersAt(offset)) return;
  AttemptCopy copy;
  const std::optional<PluginInput> input = Accepted(plugin, header, offset, copy);
  if (!input) return;
  FetchPictureInfo(plugin, *input);
  const TSPIs* set = SPIsInstance();
  if (set != nullptr && set->GraphicPreview()) {
    FetchPreview(plugin, *input);
    if (IsEmpty()) FetchPicture(plugin, *input);
  } else {
    FetchPicture(plugin, *input);
  }
}

void TInSPIAbleData::FetchPictureInfo(const TInSPI& plugin, const PluginInput& input) {
  // The record stays as it was unless the plug-in fills it; a text handle from an earlier
  // attempt has been released by then.
  if (input.WideBuf != nullptr)
    plugin.GetPictureInfoW(input.WideBuf, input.Len, input.Flag, &pictureInfo_);
  else
    plugin.GetPictureInfo(input.Buf, input.Len, input.Flag, &pictureInfo_);
}

void TInSPIAbleData::FetchPreview(const TInSPI& plugin, const PluginInput& input) {
  std::int32_t result;
  const auto self = reinterpret_cast<SusieValue>(this);
  try {
    result = input.WideBuf != nullptr ? plugin.GetPreviewW(input.WideBuf, input.Len, input.Flag,
                                                           &hbInfo_, &hbm_, &ProgressCallback, self)
                                      : plugin.GetPreview(input.Buf, input.Len, input.Flag,
                                                          &hbInfo_, &hbm_, &ProgressCallback, self);
  } catch (const ESPIInvalidAPI&) {
    result = -1;  // the plug-in has no preview
  }
  TakeResult(result);
}

void TInSPIAbleData::FetchPicture(const TInSPI& plugin, const PluginInput& input) {
  const auto self = reinterpret_cast<SusieValue>(this);
  TakeResult(input.WideBuf != nullptr
                 ? plugin.GetPictureW(input.WideBuf, input.Len, input.Flag, &hbInfo_, &hbm_,
                                      &ProgressCallback, self)
                 : plugin.GetPicture(input.Buf, input.Len, input.Flag, &hbInfo_, &hbm_,
                                     &ProgressCallback, self));
}

void TInSPIAbleData::TakeResult(std::int32_t result) {
  if (result != 0) {
    // On failure the plug-in hands nothing over, whatever the variables hold.
    hbInfo_ = nullptr;
    hbm_ = nullptr;
  }
  if (heldException_) std::rethrow_exception(std::exchange(heldException_, nullptr));
  CheckImage();
}

void TInSPIAbleData::CheckImage() {
  // A call that handed over one of the two blocks: that one is freed, or the next call of the
  // attempt would overwrite it.
  if (IsEmpty()) {
    ReleaseBitmap();
    return;
  }
  LockHandle(hbInfo_, bitmapInfo_);
  LockHandle(hbm_, bits_);
  std::optional<PluginDibLayout> layout;
  if (bitmapInfo_ != nullptr && bits_ != nullptr)
    layout =
        CheckPluginDib(std::span(static_cast<const std::uint8_t*>(bitmapInfo_), LocalSize(hbInfo_)),
                       LocalSize(hbm_));
  if (layout) {
    layout_ = *layout;
  } else {
    ReleaseBitmap();
  }
}

std::int32_t WINAPI TInSPIAbleData::ProgressCallback(std::int32_t num, std::int32_t denom,
                                                     SusieValue data) {
  auto* source = reinterpret_cast<TInSPIAbleData*>(data);
  if (source == nullptr || !source->FOnProgress) return 0;
  // Once the handler has failed, the plug-in is only told to stop.
  if (source->heldException_) return 1;
  // Host code: a fault here is not the plug-in's, and the host's floating-point settings apply.
  const HostCallbackScope hostCode;
  const auto percent = static_cast<std::uint8_t>(MulDiv(num, 97, denom) + 2);
  // Nothing may unwind through the plug-in's frames.
  try {
    source->DoProgress(vcl::psRunning, percent, vcl::String());
  } catch (const vcl::EAbort&) {
    return 1;
  } catch (...) {
    source->heldException_ = std::current_exception();
    return 1;
  }
  return 0;
}

// ---- TInSPIAbleFromFile ---------------------------------------------------------------------

TInSPIAbleFromFile::TInSPIAbleFromFile(TSPIGraphic* graphic, const vcl::String& fileName)
    : TInSPIAbleData(graphic, fileName) {}

void TInSPIAbleFromFile::ReadHeader(std::uint8_t* buffer, std::size_t count) {
  try {
    vcl::TFileStream file(FileName(), vcl::fmOpenRead);
    file.Read(buffer, static_cast<std::int64_t>(count));
  } catch (const vcl::EStreamError&) {
    // The plug-ins see zeros.
  }
}

const std::optional<std::string>& TInSPIAbleFromFile::OpenablePath() {
  if (!openablePath_) openablePath_ = PluginOpenablePath(FileName());
  return *openablePath_;
}

std::string TInSPIAbleFromFile::SupportName() {
  const std::optional<std::string>& path = OpenablePath();
  return path ? *path : TInSPIAbleData::SupportName();
}

const std::wstring* TInSPIAbleFromFile::WideNameFor(const TInSPI& plugin) {
  if (!plugin.HasWideFileInput()) return nullptr;
  if (!widePath_) widePath_ = PluginWidePath(FileName());
  return *widePath_ ? &**widePath_ : nullptr;
}

std::optional<PluginInput> TInSPIAbleFromFile::InputAt(std::int32_t offset) {
  if (const std::optional<std::string>& path = OpenablePath())
    return PluginInput{path->c_str(), offset, kSusieInputFile};
  // No plug-in can open this path: it gets the content in memory instead, read once a plug-in
  // accepted the header.
  if (!content_) {
    auto content = std::make_unique<vcl::TMemoryStream>();
    try {
      content->LoadFromFile(FileName());
    } catch (const vcl::EStreamError&) {
      return std::nullopt;
    }
    content_ = std::move(content);
  }
  const std::int64_t size = std::min<std::int64_t>(content_->Size(), INT32_MAX);
  if (offset >= size) return std::nullopt;
  return PluginInput{static_cast<const char*>(content_->Memory()) + offset,
                     static_cast<std::int32_t>(size - offset), kSusieInputMemory};
}

// ---- TInSPIAbleFromStream -------------------------------------------------------------------

TInSPIAbleFromStream::TInSPIAbleFromStream(TSPIGraphic* graphic, vcl::TStream& stream,
                                           const vcl::String& fileName)
    : TInSPIAbleData(graphic, fileName) {
  auto* memory = dynamic_cast<vcl::TMemoryStream*>(&stream);
  if (memory == nullptr) {
    ownStream_ = std::make_unique<vcl::TMemoryStream>();
    ownStream_->LoadFromStream(stream);
    memory = ownStream_.get();
  }
  memory_ = static_cast<const std::uint8_t*>(memory->Memory());
  // The Susie interface counts bytes in 32 bits; data beyond that cannot be handed over.
  size_ = static_cast<std::int32_t>(std::min<std::int64_t>(memory->Size(), INT32_MAX));
}

TInSPIAbleFromStream::~TInSPIAbleFromStream() = default;

void TInSPIAbleFromStream::ReadHeader(std::uint8_t* buffer, std::size_t count) {
  const std::size_t size = std::min(count, static_cast<std::size_t>(size_));
  if (size > 0) std::memcpy(buffer, memory_, size);
}

bool TInSPIAbleFromStream::OffersAt(std::int32_t offset) { return offset < size_; }

std::optional<PluginInput> TInSPIAbleFromStream::InputAt(std::int32_t offset) {
  if (offset >= size_) return std::nullopt;
  return PluginInput{reinterpret_cast<const char*>(memory_) + offset, size_ - offset,
                     kSusieInputMemory};
}

}  // namespace spi
