// The Susie plug-in interface as the plug-in DLLs export it: the entry points' types, the
// picture-information record and the values of the calls' arguments.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32/Win32.h"

namespace spi {

// Every entry point is stdcall (WINAPI) on Win32 and returns a 32-bit signed result. The
// "32-bit values" of the interface that carry an address (the header block of IsSupported, the
// value handed back to the progress callback) are pointer-sized: 32 bits on Win32, where the
// plug-ins live, and wide enough for an address on the Linux build.
using SusieValue = std::uintptr_t;

// GetPictureInfo's record, packed as the plug-ins write it: 26 bytes on every target, with the
// local-memory handle of the image's text information as a 32-bit value at byte 22 (handles of
// the Linux stand-in are small table numbers, so they fit as well).
#pragma pack(push, 1)
struct TPictureInfo {
  std::int32_t left;
  std::int32_t top;
  std::int32_t width;
  std::int32_t height;
  std::uint16_t x_density;
  std::uint16_t y_density;
  std::int16_t colorDepth;
  std::uint32_t hInfo;

  HLOCAL InfoHandle() const { return reinterpret_cast<HLOCAL>(static_cast<std::uintptr_t>(hInfo)); }
  void SetInfoHandle(HLOCAL handle) {
    hInfo = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
  }
};
#pragma pack(pop)
static_assert(sizeof(TPictureInfo) == 26, "the Susie picture-information record is 26 bytes");
static_assert(offsetof(TPictureInfo, colorDepth) == 20);
static_assert(offsetof(TPictureInfo, hInfo) == 22);

// Progress callback handed to GetPicture / GetPreview: (numerator, denominator, value given to
// the call); 0 lets the plug-in go on, non-zero makes it stop.
using TSPIProgressCallback = std::int32_t(WINAPI*)(std::int32_t num, std::int32_t denom,
                                                   SusieValue data);

using TGetPluginInfoProc = std::int32_t(WINAPI*)(std::int32_t infoNo, char* buf,
                                                 std::int32_t bufLen);
using TIsSupportedProc = std::int32_t(WINAPI*)(const char* fileName, SusieValue data);
using TGetPictureInfoProc = std::int32_t(WINAPI*)(const char* buf, std::int32_t len,
                                                  std::uint32_t flag, TPictureInfo* info);
using TGetPictureProc = std::int32_t(WINAPI*)(const char* buf, std::int32_t len, std::uint32_t flag,
                                              HLOCAL* pHBInfo, HLOCAL* pHBm,
                                              TSPIProgressCallback progress, SusieValue data);
using TGetPreviewProc = TGetPictureProc;
// The wide variants that many plug-ins export beside these: the same arguments, but file names
// are UTF-16 (wchar_t) and GetPluginInfoW fills a wchar_t buffer (its length in characters).
using TGetPluginInfoWProc = std::int32_t(WINAPI*)(std::int32_t infoNo, wchar_t* buf,
                                                  std::int32_t bufLen);
using TIsSupportedWProc = std::int32_t(WINAPI*)(const wchar_t* fileName, SusieValue data);
using TGetPictureInfoWProc = std::int32_t(WINAPI*)(const wchar_t* buf, std::int32_t len,
                                                   std::uint32_t flag, TPictureInfo* info);
using TGetPictureWProc = std::int32_t(WINAPI*)(const wchar_t* buf, std::int32_t len,
                                               std::uint32_t flag, HLOCAL* pHBInfo, HLOCAL* pHBm,
                                               TSPIProgressCallback progress, SusieValue data);
using TGetPreviewWProc = TGetPictureWProc;
// Entry points that are resolved but never called: ConfigurationDlg and the archive ones.
using TSPIUncalledProc = void(WINAPI*)();

// Flag values of GetPictureInfo / GetPicture / GetPreview: Buf names a file (Len is the offset
// of the image data in it) or Buf is the data in memory (Len is its byte count).
inline constexpr std::uint32_t kSusieInputFile = 0;
inline constexpr std::uint32_t kSusieInputMemory = 1;

// Texts are read from caller-owned buffers of this size, of which one byte less is offered.
inline constexpr std::int32_t kSusieTextBufferSize = 256;

}  // namespace spi
