// The plug-in wrappers: one object per loaded plug-in DLL (TSPI and its kinds, built by
// CreateSPI). A wrapper holds one load reference of its DLL and reads the plug-in's
// self-description once, at construction.
#pragma once

#include <cstdint>
#include <memory>

#include "spi/SPIMessages.h"
#include "spi/SusieInterface.h"
#include "vcl/rtl/Classes.h"
#include "vcl/rtl/SysUtils.h"
#include "win32/Win32.h"

namespace spi {

using vcl::String;

using vcl::Exception;
VCL_DECLARE_EXCEPTION(ESPIFOpenErrorSPI, Exception);
VCL_DECLARE_EXCEPTION(ESPIInvalidAPI, Exception);

class TSPI;

// Class values of the wrapper family, as the picture registry's graphic classes: CreateSPI
// builds through them and FindSPIs filters by them ("is this class or a subclass").
struct TSPIClassInfo {
  const char* Name;
  const TSPIClassInfo* Parent;  // nullptr for TSPI
  std::unique_ptr<TSPI> (*Create)(const String& fileName);
  bool InheritsFrom(const TSPIClassInfo* other) const;
};
using TSPIClass = const TSPIClassInfo*;

// One loaded plug-in DLL. Built only through the static Create of the class that is wanted
// (or CreateSPI); everything read from the plug-in is fixed at construction (texts converted
// from the ANSI code page; at most 1024 format entries, against plug-ins that answer every
// information number). Destruction frees the lists, then drops the wrapper's load reference.
// The wrapper methods hand their arguments over unchanged: texts for the plug-in must be in
// the ANSI code page already (vcl::Utf8ToAnsi), those of the wide methods in UTF-16. Every call
// into the plug-in goes through the fault guard (PluginGuard.h): a hardware fault inside it
// surfaces as vcl::EExternal (or a subclass) naming FileName; a progress callback runs its host
// code in a HostCallbackScope. Loading and unloading the DLL (its start-up and shut-down code) are
// guarded as well: a fault at load counts as a file that cannot be loaded, one at unload is
// dropped.
class TSPI : public vcl::TObject {
 public:
  // Loads and wraps the DLL as a plain TSPI (needs only GetPluginInfo). Raises
  // ESPIFOpenErrorSPI or ESPIInvalidAPI; no object then.
  static std::unique_ptr<TSPI> Create(const String& fileName);
  static TSPIClass StaticClass();
  virtual TSPIClass ClassType() const { return StaticClass(); }
  bool InheritsFrom(TSPIClass cls) const { return ClassType()->InheritsFrom(cls); }

  ~TSPI() override;
  TSPI(const TSPI&) = delete;
  TSPI& operator=(const TSPI&) = delete;

  // Raises ESPIInvalidAPI for the first required entry point that is missing.
  virtual void CheckAPIs() const;
  virtual bool IsUsable() const { return false; }

  HMODULE Handle() const { return handle_; }
  const String& FileName() const { return fileName_; }
  const String& APIVersion() const { return apiVersion_; }
  const String& PluginInfo() const { return pluginInfo_; }
  const vcl::TStringList& Extensions() const { return extensions_; }
  const vcl::TStringList& Descriptions() const { return descriptions_; }
  bool Usable() const { return usable_; }

  // The export named exactly `name` (case-sensitive), or null.
  FARPROC GetProc(const String& name) const;
  // Returns if `slot` holds an address, else raises ESPIInvalidAPI with name and FileName.
  template <class Proc>
  void RequireAPI(Proc slot, const char* name) const {
    if (slot == nullptr) RaiseInvalidAPI(name);
  }

  // Calls the entry point with the arguments as given and returns its result unchanged.
  std::int32_t GetPluginInfo(std::int32_t infoNo, char* buf, std::int32_t bufLen) const;
  // The wide entry points are optional for every kind; their methods raise ESPIInvalidAPI with
  // the export name ("GetPluginInfoW", ...) where the plug-in lacks them.
  std::int32_t GetPluginInfoW(std::int32_t infoNo, wchar_t* buf, std::int32_t bufLen) const;

 protected:
  TSPI() = default;
  // Two-phase build: the object already is a T when Construct runs, so T's CheckAPIs and
  // IsUsable are the ones called.
  template <class T>
  static std::unique_ptr<T> Build(const String& fileName) {
    std::unique_ptr<T> spi(new T);
    spi->Construct(fileName);
    return spi;
  }
  [[noreturn]] void RaiseInvalidAPI(const char* name) const;

  TIsSupportedProc IsSupportedProc() const { return isSupported_; }
  TGetPictureInfoProc GetPictureInfoProc() const { return getPictureInfo_; }
  TGetPictureProc GetPictureProc() const { return getPicture_; }
  TGetPreviewProc GetPreviewProc() const { return getPreview_; }
  TSPIUncalledProc GetArchiveInfoProc() const { return getArchiveInfo_; }
  TSPIUncalledProc GetFileInfoProc() const { return getFileInfo_; }
  TSPIUncalledProc GetFileProc() const { return getFile_; }
  TIsSupportedWProc IsSupportedWProc() const { return isSupportedW_; }
  TGetPictureInfoWProc GetPictureInfoWProc() const { return getPictureInfoW_; }
  TGetPictureWProc GetPictureWProc() const { return getPictureW_; }
  TGetPreviewWProc GetPreviewWProc() const { return getPreviewW_; }

 private:
  void Construct(const String& fileName);
  void ResolveEntryPoints();
  // GetPluginInfo(infoNo) into a 256-byte buffer: the text if the result is above 0.
  bool ReadInfo(std::int32_t infoNo, String& text) const;
  void ReadExtensions();

  HMODULE handle_ = nullptr;
  String fileName_;
  String apiVersion_;
  String pluginInfo_;
  vcl::TStringList extensions_;
  vcl::TStringList descriptions_;
  bool usable_ = false;
  TGetPluginInfoProc getPluginInfo_ = nullptr;
  TIsSupportedProc isSupported_ = nullptr;
  TGetPictureInfoProc getPictureInfo_ = nullptr;
  TGetPictureProc getPicture_ = nullptr;
  TGetPreviewProc getPreview_ = nullptr;
  TSPIUncalledProc getArchiveInfo_ = nullptr;
  TSPIUncalledProc getFileInfo_ = nullptr;
  TSPIUncalledProc getFile_ = nullptr;
  TSPIUncalledProc configurationDlg_ = nullptr;
  TGetPluginInfoWProc getPluginInfoW_ = nullptr;
  TIsSupportedWProc isSupportedW_ = nullptr;
  TGetPictureInfoWProc getPictureInfoW_ = nullptr;
  TGetPictureWProc getPictureW_ = nullptr;
  TGetPreviewWProc getPreviewW_ = nullptr;
};

// Common base of the kinds that have IsSupported; never built by the host.
class TLoaderSPI : public TSPI {
 public:
  static std::unique_ptr<TLoaderSPI> Create(const String& fileName);
  static TSPIClass StaticClass();
  TSPIClass ClassType() const override { return StaticClass(); }
  void CheckAPIs() const override;
  bool IsUsable() const override { return false; }

  std::int32_t IsSupported(const char* fileName, SusieValue data) const;
  std::int32_t IsSupportedW(const wchar_t* fileName, SusieValue data) const;

 protected:
  friend class TSPI;
  TLoaderSPI() = default;
};

// Image input plug-in, API kind "00IN".
class TInSPI : public TLoaderSPI {
 public:
  static std::unique_ptr<TInSPI> Create(const String& fileName);
  static TSPIClass StaticClass();
  TSPIClass ClassType() const override { return StaticClass(); }
  void CheckAPIs() const override;
  bool IsUsable() const override { return true; }

  std::int32_t GetPictureInfo(const char* buf, std::int32_t len, std::uint32_t flag,
                              TPictureInfo* info) const;
  std::int32_t GetPicture(const char* buf, std::int32_t len, std::uint32_t flag, HLOCAL* pHBInfo,
                          HLOCAL* pHBm, TSPIProgressCallback progress, SusieValue data) const;
  // Raises ESPIInvalidAPI ("GetPreview") when the plug-in has no preview.
  std::int32_t GetPreview(const char* buf, std::int32_t len, std::uint32_t flag, HLOCAL* pHBInfo,
                          HLOCAL* pHBm, TSPIProgressCallback progress, SusieValue data) const;

  // Whether the plug-in takes files by a wide name: it exports IsSupportedW, GetPictureInfoW
  // and GetPictureW (GetPreviewW stays optional, as GetPreview is).
  bool HasWideFileInput() const;
  std::int32_t GetPictureInfoW(const wchar_t* buf, std::int32_t len, std::uint32_t flag,
                               TPictureInfo* info) const;
  std::int32_t GetPictureW(const wchar_t* buf, std::int32_t len, std::uint32_t flag,
                           HLOCAL* pHBInfo, HLOCAL* pHBm, TSPIProgressCallback progress,
                           SusieValue data) const;
  std::int32_t GetPreviewW(const wchar_t* buf, std::int32_t len, std::uint32_t flag,
                           HLOCAL* pHBInfo, HLOCAL* pHBm, TSPIProgressCallback progress,
                           SusieValue data) const;

 protected:
  friend class TSPI;
  TInSPI() = default;
};

// Archive plug-in, API kind "00AM"; its archive entry points are required but never called.
class TAmSPI : public TLoaderSPI {
 public:
  static std::unique_ptr<TAmSPI> Create(const String& fileName);
  static TSPIClass StaticClass();
  TSPIClass ClassType() const override { return StaticClass(); }
  void CheckAPIs() const override;
  bool IsUsable() const override { return true; }

 protected:
  friend class TSPI;
  TAmSPI() = default;
};

// Plug-in of API kind "00XN"; overrides nothing.
class TXnSPI : public TSPI {
 public:
  static std::unique_ptr<TXnSPI> Create(const String& fileName);
  static TSPIClass StaticClass();
  TSPIClass ClassType() const override { return StaticClass(); }

 protected:
  friend class TSPI;
  TXnSPI() = default;
};

// Probes the file as a plain TSPI, then builds the wrapper of the class that its API kind names
// ("00IN", "00AM", "00XN", compared case-sensitively; anything else gives TSPI). Returns null
// when either build raises ESPIFOpenErrorSPI or ESPIInvalidAPI; every other exception (a fault
// inside the plug-in) passes. The probe is freed in every case, after the second build.
std::unique_ptr<TSPI> CreateSPI(const String& fileName);

}  // namespace spi
