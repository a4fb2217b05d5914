// Susie plug-in host, module SPIs: one wrapper object per loaded plug-in DLL
// (TSPI and its kinds, built by CreateSPI), and the plug-in set component
// TSPIs, which finds plug-in files, owns their wrappers for its whole life and
// registers the image formats of the input plug-ins with the picture registry.
// A wrapper holds one load reference of its DLL; TSPIs frees its wrappers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vcl/rtl/Classes.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/rtl/SysUtils.h"
#include "win32/Win32.h"

namespace spi {

using vcl::String;

// ---- The Susie plug-in interface ----------------------------------------------------------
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
inline constexpr std::uint32_t SusieInputFile = 0;
inline constexpr std::uint32_t SusieInputMemory = 1;

// Texts are read from caller-owned buffers of this size, of which one byte less is offered.
inline constexpr std::int32_t SusieTextBufferSize = 256;

// ---- Exceptions ---------------------------------------------------------------------------
using vcl::Exception;
VCL_DECLARE_EXCEPTION(ESPIFOpenErrorSPI, Exception);
VCL_DECLARE_EXCEPTION(ESPIInvalidAPI, Exception);
VCL_DECLARE_EXCEPTION(ESPIDupCreateSPIs, Exception);

namespace msg {
// Argument: the file name passed to the constructor.
inline constexpr const char* kFOpenErrorSPI = "%s:Susie Pluginがロードできませんでした";
// Arguments: the entry point's export name, then the wrapper's FileName.
inline constexpr const char* kInvalidAPI = "%sは[%s]では使えないSusie Plugin APIです";
inline constexpr const char* kDupCreateSPIs = "TSPIs は複数生成できません";
}  // namespace msg

// ---- Wrappers -----------------------------------------------------------------------------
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

  HMODULE Handle() const { return FHandle; }
  const String& FileName() const { return FFileName; }
  const String& APIVersion() const { return FAPIVersion; }
  const String& PluginInfo() const { return FPluginInfo; }
  const vcl::TStringList& Extensions() const { return FExtensions; }
  const vcl::TStringList& Descriptions() const { return FDescriptions; }
  bool Usable() const { return FUsable; }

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

  TIsSupportedProc IsSupportedProc() const { return FIsSupported; }
  TGetPictureInfoProc GetPictureInfoProc() const { return FGetPictureInfo; }
  TGetPictureProc GetPictureProc() const { return FGetPicture; }
  TGetPreviewProc GetPreviewProc() const { return FGetPreview; }
  TSPIUncalledProc GetArchiveInfoProc() const { return FGetArchiveInfo; }
  TSPIUncalledProc GetFileInfoProc() const { return FGetFileInfo; }
  TSPIUncalledProc GetFileProc() const { return FGetFile; }
  TIsSupportedWProc IsSupportedWProc() const { return FIsSupportedW; }
  TGetPictureInfoWProc GetPictureInfoWProc() const { return FGetPictureInfoW; }
  TGetPictureWProc GetPictureWProc() const { return FGetPictureW; }
  TGetPreviewWProc GetPreviewWProc() const { return FGetPreviewW; }

 private:
  void Construct(const String& fileName);
  void ResolveEntryPoints();
  // GetPluginInfo(infoNo) into a 256-byte buffer: the text if the result is above 0.
  bool ReadInfo(std::int32_t infoNo, String& text) const;
  void ReadExtensions();

  HMODULE FHandle = nullptr;
  String FFileName;
  String FAPIVersion;
  String FPluginInfo;
  vcl::TStringList FExtensions;
  vcl::TStringList FDescriptions;
  bool FUsable = false;
  TGetPluginInfoProc FGetPluginInfo = nullptr;
  TIsSupportedProc FIsSupported = nullptr;
  TGetPictureInfoProc FGetPictureInfo = nullptr;
  TGetPictureProc FGetPicture = nullptr;
  TGetPreviewProc FGetPreview = nullptr;
  TSPIUncalledProc FGetArchiveInfo = nullptr;
  TSPIUncalledProc FGetFileInfo = nullptr;
  TSPIUncalledProc FGetFile = nullptr;
  TSPIUncalledProc FConfigurationDlg = nullptr;
  TGetPluginInfoWProc FGetPluginInfoW = nullptr;
  TIsSupportedWProc FIsSupportedW = nullptr;
  TGetPictureInfoWProc FGetPictureInfoW = nullptr;
  TGetPictureWProc FGetPictureW = nullptr;
  TGetPreviewWProc FGetPreviewW = nullptr;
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

// ---- The plug-in set ----------------------------------------------------------------------
// Folders that a search with a bare mask visits, one bit each (a set in one byte).
enum TSPISearchOption : std::uint8_t {
  spsSusieDir = 1 << 0,
  spsAppDir = 1 << 1,
  spsCurrentDir = 1 << 2,
  spsSystemDir = 1 << 3,
  spsWindowsDir = 1 << 4,
};
using TSPISearchOptions = std::uint8_t;  // a set of TSPISearchOption bits

class TSPIs;

// A plug-in file was found and is about to be loaded. `accept` is true on entry.
using TSPISearchingEvent =
    std::function<void(vcl::TObject* sender, const String& fileName, bool& accept)>;
// A wrapper was created and is about to be added. `accept` is true on entry.
using TSPISearchEvent = std::function<void(vcl::TObject* sender, TSPI* spi, bool& accept)>;
// One extension of an input plug-in is about to be registered; the handler may change or clear
// the class, for the following masks of the same entry too.
using TSPIPictureRegisterEvent =
    std::function<void(vcl::TObject* sender, TInSPI* spi, const String& extension,
                       const String& description, vcl::TGraphicClass& graphicClass)>;
// Loading a stream under a name (TSPIBitmap's OnLoadFromStreamWithName).
using TSPILoadFromStreamWithNameEvent =
    std::function<void(vcl::TStream& stream, const String& fileName)>;

// Byte offsets at which the decoder offers data to a plug-in: the start, and past a MacBinary
// header when the set's MacBinary is on.
inline constexpr std::array<std::int32_t, 2> MacBinaryOffsets{0, 128};

// The registry key (below HKEY_CURRENT_USER) where the Susie viewer records its plug-in folder
// as the string value "Path": "Software\<author key>\Susie\Plug-in", the author key being a
// build setting (VELMORA_SUSIE_AUTHOR_KEY).
String SusiePluginRegistryKey();

// Non-visual component: at most one outside design time (SPIsInstance). Owns its wrappers in
// order of insertion and frees them first to last when cleared or destroyed; picture formats
// it registered stay registered.
class TSPIs : public vcl::TComponent {
 public:
  // Raises ESPIDupCreateSPIs (outside design time) when an instance exists already.
  explicit TSPIs(vcl::TComponent* owner);
  ~TSPIs() override;

  // After the stored properties: Search("*.spi") when AutoSearch is on (not in design time).
  void Loaded() override;

  int Count() const { return static_cast<int>(FList.size()); }
  // A bad index raises vcl::EListError.
  TSPI* Items(int index) const;
  void Add(std::unique_ptr<TSPI> spi);
  // The set owns the wrapper from then on; outside design time the formats of a TInSPI are
  // registered (OnPictureRegister may veto or change each class).
  void Insert(int index, std::unique_ptr<TSPI> spi);
  void Delete(int index);  // frees the wrapper, which unloads its DLL
  void Clear();            // frees the wrappers first to last
  // Index of the first wrapper whose FileName equals path (ASCII case ignored), or -1.
  int IndexOf(const String& path) const;
  // Appends to `list` (not cleared) the wrappers of any of `classes` (subclasses count): those
  // claiming the extension of fileName first, in reverse set order, then the others in set
  // order. The set keeps owning them.
  void FindSPIs(const std::vector<TSPIClass>& classes, const String& fileName,
                std::vector<TSPI*>& list) const;
  // Loads the plug-ins matching mask: in the mask's own folder if it has one, else in each
  // folder of SearchOptions (Susie viewer's, executable's, current, system, Windows).
  void Search(const String& mask);

  bool MacBinary() const { return FMacBinary; }
  void SetMacBinary(bool value) { FMacBinary = value; }
  bool GraphicPreview() const { return FGraphicPreview; }
  void SetGraphicPreview(bool value) { FGraphicPreview = value; }
  // Not owned: whoever sets it resets it before that wrapper is deleted.
  TInSPI* GraphicForcedLoader() const { return FGraphicForcedLoader; }
  void SetGraphicForcedLoader(TInSPI* value) { FGraphicForcedLoader = value; }
  bool AutoSearch() const { return FAutoSearch; }
  void SetAutoSearch(bool value) { FAutoSearch = value; }
  TSPISearchOptions SearchOptions() const { return FSearchOptions; }
  void SetSearchOptions(TSPISearchOptions value) { FSearchOptions = value; }

  TSPISearchEvent OnSearch;
  TSPISearchingEvent OnSearching;
  TSPIPictureRegisterEvent OnPictureRegister;

  // The graphic class that later registrations use (nil at start); earlier ones stay.
  static void SetDefaultGraphicClass(vcl::TGraphicClass graphicClass);
  static vcl::TGraphicClass DefaultGraphicClass();

 private:
  void SearchFolder(const String& folder, const String& mask);
  void LoadFound(const String& path);
  void RegisterFormats(TInSPI& spi);

  std::vector<std::unique_ptr<TSPI>> FList;
  TSPISearchOptions FSearchOptions = spsSusieDir | spsAppDir;
  bool FAutoSearch = true;
  bool FMacBinary = true;
  bool FGraphicPreview = false;
  TInSPI* FGraphicForcedLoader = nullptr;
};

// The one TSPIs outside design time, or nullptr.
TSPIs* SPIsInstance();

}  // namespace spi
