// The plug-in wrappers: loading a plug-in DLL, reading its self-description once, and calling
// its entry points under the fault guard.
#include "spi/SPIWrappers.h"

#include <cstring>

#include "spi/DllSearch.h"
#include "spi/PluginGuard.h"
#include "vcl/rtl/TextConv.h"
#include "win32/ProcAs.h"

namespace spi {

namespace {

// A plug-in that answers every information number would keep the loop of format entries
// going until memory runs out; no real plug-in declares anywhere near this many.
constexpr std::int32_t kMaxFormatEntries = 1024;

// Text of a caller-owned buffer of kSusieTextBufferSize bytes: up to the first NUL, and never
// more than the bytes offered to the plug-in, whatever it wrote; a text cut there ends before
// a character that the cut would split.
String TextOfBuffer(const char* buffer) {
  constexpr std::size_t kOffered = kSusieTextBufferSize - 1;
  std::size_t length = strnlen(buffer, kOffered);
  if (length == kOffered) length = vcl::AnsiCompleteLength(std::string_view(buffer, length));
  return vcl::AnsiToUtf8(std::string(buffer, length));
}

// Loading and unloading run the plug-in's start-up and shut-down code, which is guarded like its
// entry points. A fault at start-up means that the file is no plug-in that can be loaded. The
// plug-in's own imports are looked for beside it, never in the current folder (DllSearch.h).
HMODULE LoadPluginModule(const String& fileName, const std::string& ansiName) {
  try {
    const char* const name = ansiName.c_str();
    return CallPlugin(fileName, [&] { return LoadPluginLibrary(name); });
  } catch (const vcl::EExternal&) {
    return nullptr;
  }
}

// A fault at shut-down leaves the module to the system; the wrapper is gone all the same.
void FreePluginModule(const String& fileName, HMODULE module) noexcept {
  try {
    CallPlugin(fileName, [&] { return FreeLibrary(module); });
  } catch (const vcl::EExternal&) {
  }
}

template <class T>
std::unique_ptr<TSPI> CreateAs(const String& fileName) {
  return T::Create(fileName);
}

// What every wrapper method does: require the entry point, then call it under the fault guard
// with the arguments unchanged, and return its result unchanged.
template <class Proc, class... Args>
std::int32_t CallEntryPoint(const TSPI& spi, Proc proc, const char* name, Args... args) {
  spi.RequireAPI(proc, name);
  return CallPlugin(spi.FileName(), [&] { return proc(args...); });
}

}  // namespace

bool TSPIClassInfo::InheritsFrom(const TSPIClassInfo* other) const {
  for (const TSPIClassInfo* cls = this; cls != nullptr; cls = cls->Parent)
    if (cls == other) return true;
  return false;
}

// ---- TSPI ---------------------------------------------------------------------------------

std::unique_ptr<TSPI> TSPI::Create(const String& fileName) { return Build<TSPI>(fileName); }

TSPIClass TSPI::StaticClass() {
  static const TSPIClassInfo info{"TSPI", nullptr, &CreateAs<TSPI>};
  return &info;
}

TSPI::~TSPI() {
  extensions_.Clear();
  descriptions_.Clear();
  if (handle_ != nullptr) FreePluginModule(fileName_, handle_);
}

void TSPI::Construct(const String& fileName) {
  fileName_ = fileName;
  // A name that the ANSI code page cannot express names no file that LoadLibraryA can load.
  const std::optional<std::string> ansiName = vcl::Utf8ToAnsi(fileName);
  if (ansiName) handle_ = LoadPluginModule(fileName, *ansiName);
  if (handle_ == nullptr) throw ESPIFOpenErrorSPI(vcl::Format(msg::kFOpenErrorSPI, {fileName}));

  char modulePath[kSusieTextBufferSize] = {};
  const DWORD length = GetModuleFileNameA(handle_, modulePath, kSusieTextBufferSize - 1);
  if (length != 0) fileName_ = TextOfBuffer(modulePath);

  ResolveEntryPoints();
  CheckAPIs();
  ReadInfo(0, apiVersion_);
  ReadInfo(1, pluginInfo_);
  ReadExtensions();
  usable_ = IsUsable();
}

void TSPI::ResolveEntryPoints() {
  getPluginInfo_ = win32::ProcAs<TGetPluginInfoProc>(GetProc("GetPluginInfo"));
  configurationDlg_ = win32::ProcAs<TSPIUncalledProc>(GetProc("ConfigurationDlg"));
  isSupported_ = win32::ProcAs<TIsSupportedProc>(GetProc("IsSupported"));
  getPictureInfo_ = win32::ProcAs<TGetPictureInfoProc>(GetProc("GetPictureInfo"));
  getPicture_ = win32::ProcAs<TGetPictureProc>(GetProc("GetPicture"));
  getPreview_ = win32::ProcAs<TGetPreviewProc>(GetProc("GetPreview"));
  getArchiveInfo_ = win32::ProcAs<TSPIUncalledProc>(GetProc("GetArchiveInfo"));
  getFileInfo_ = win32::ProcAs<TSPIUncalledProc>(GetProc("GetFileInfo"));
  getFile_ = win32::ProcAs<TSPIUncalledProc>(GetProc("GetFile"));
  getPluginInfoW_ = win32::ProcAs<TGetPluginInfoWProc>(GetProc("GetPluginInfoW"));
  isSupportedW_ = win32::ProcAs<TIsSupportedWProc>(GetProc("IsSupportedW"));
  getPictureInfoW_ = win32::ProcAs<TGetPictureInfoWProc>(GetProc("GetPictureInfoW"));
  getPictureW_ = win32::ProcAs<TGetPictureWProc>(GetProc("GetPictureW"));
  getPreviewW_ = win32::ProcAs<TGetPreviewWProc>(GetProc("GetPreviewW"));
}

bool TSPI::ReadInfo(std::int32_t infoNo, String& text) const {
  char buffer[kSusieTextBufferSize] = {};
  if (GetPluginInfo(infoNo, buffer, kSusieTextBufferSize - 1) <= 0) return false;
  text = TextOfBuffer(buffer);
  return true;
}

void TSPI::ReadExtensions() {
  for (std::int32_t n = 2; n < 2 + 2 * kMaxFormatEntries; n += 2) {
    String masks;
    String description;
    if (!ReadInfo(n, masks) || !ReadInfo(n + 1, description)) return;
    extensions_.Add(masks);
    descriptions_.Add(description);
  }
}

void TSPI::CheckAPIs() const { RequireAPI(getPluginInfo_, "GetPluginInfo"); }

FARPROC TSPI::GetProc(const String& name) const { return GetProcAddress(handle_, name.c_str()); }

void TSPI::RaiseInvalidAPI(const char* name) const {
  throw ESPIInvalidAPI(vcl::Format(msg::kInvalidAPI, {String(name), fileName_}));
}

std::int32_t TSPI::GetPluginInfo(std::int32_t infoNo, char* buf, std::int32_t bufLen) const {
  return CallEntryPoint(*this, getPluginInfo_, "GetPluginInfo", infoNo, buf, bufLen);
}

std::int32_t TSPI::GetPluginInfoW(std::int32_t infoNo, wchar_t* buf, std::int32_t bufLen) const {
  return CallEntryPoint(*this, getPluginInfoW_, "GetPluginInfoW", infoNo, buf, bufLen);
}

// ---- TLoaderSPI ---------------------------------------------------------------------------

std::unique_ptr<TLoaderSPI> TLoaderSPI::Create(const String& fileName) {
  return Build<TLoaderSPI>(fileName);
}

TSPIClass TLoaderSPI::StaticClass() {
  static const TSPIClassInfo info{"TLoaderSPI", TSPI::StaticClass(), &CreateAs<TLoaderSPI>};
  return &info;
}

void TLoaderSPI::CheckAPIs() const {
  TSPI::CheckAPIs();
  RequireAPI(IsSupportedProc(), "IsSupported");
}

std::int32_t TLoaderSPI::IsSupported(const char* fileName, SusieValue data) const {
  return CallEntryPoint(*this, IsSupportedProc(), "IsSupported", fileName, data);
}

std::int32_t TLoaderSPI::IsSupportedW(const wchar_t* fileName, SusieValue data) const {
  return CallEntryPoint(*this, IsSupportedWProc(), "IsSupportedW", fileName, data);
}

// ---- TInSPI -------------------------------------------------------------------------------

std::unique_ptr<TInSPI> TInSPI::Create(const String& fileName) { return Build<TInSPI>(fileName); }

TSPIClass TInSPI::StaticClass() {
  static const TSPIClassInfo info{"TInSPI", TLoaderSPI::StaticClass(), &CreateAs<TInSPI>};
  return &info;
}

void TInSPI::CheckAPIs() const {
  TLoaderSPI::CheckAPIs();
  RequireAPI(GetPictureInfoProc(), "GetPictureInfo");
  RequireAPI(GetPictureProc(), "GetPicture");
}

std::int32_t TInSPI::GetPictureInfo(const char* buf, std::int32_t len, std::uint32_t flag,
                                    TPictureInfo* info) const {
  return CallEntryPoint(*this, GetPictureInfoProc(), "GetPictureInfo", buf, len, flag, info);
}

std::int32_t TInSPI::GetPicture(const char* buf, std::int32_t len, std::uint32_t flag,
                                HLOCAL* pHBInfo, HLOCAL* pHBm, TSPIProgressCallback progress,
                                SusieValue data) const {
  return CallEntryPoint(*this, GetPictureProc(), "GetPicture", buf, len, flag, pHBInfo, pHBm,
                        progress, data);
}

std::int32_t TInSPI::GetPreview(const char* buf, std::int32_t len, std::uint32_t flag,
                                HLOCAL* pHBInfo, HLOCAL* pHBm, TSPIProgressCallback progress,
                                SusieValue data) const {
  return CallEntryPoint(*this, GetPreviewProc(), "GetPreview", buf, len, flag, pHBInfo, pHBm,
                        progress, data);
}

bool TInSPI::HasWideFileInput() const {
  return IsSupportedWProc() != nullptr && GetPictureInfoWProc() != nullptr &&
         GetPictureWProc() != nullptr;
}

std::int32_t TInSPI::GetPictureInfoW(const wchar_t* buf, std::int32_t len, std::uint32_t flag,
                                     TPictureInfo* info) const {
  return CallEntryPoint(*this, GetPictureInfoWProc(), "GetPictureInfoW", buf, len, flag, info);
}

std::int32_t TInSPI::GetPictureW(const wchar_t* buf, std::int32_t len, std::uint32_t flag,
                                 HLOCAL* pHBInfo, HLOCAL* pHBm, TSPIProgressCallback progress,
                                 SusieValue data) const {
  return CallEntryPoint(*this, GetPictureWProc(), "GetPictureW", buf, len, flag, pHBInfo, pHBm,
                        progress, data);
}

std::int32_t TInSPI::GetPreviewW(const wchar_t* buf, std::int32_t len, std::uint32_t flag,
                                 HLOCAL* pHBInfo, HLOCAL* pHBm, TSPIProgressCallback progress,
                                 SusieValue data) const {
  return CallEntryPoint(*this, GetPreviewWProc(), "GetPreviewW", buf, len, flag, pHBInfo, pHBm,
                        progress, data);
}

// ---- TAmSPI, TXnSPI -----------------------------------------------------------------------

std::unique_ptr<TAmSPI> TAmSPI::Create(const String& fileName) { return Build<TAmSPI>(fileName); }

TSPIClass TAmSPI::StaticClass() {
  static const TSPIClassInfo info{"TAmSPI", TLoaderSPI::StaticClass(), &CreateAs<TAmSPI>};
  return &info;
}

void TAmSPI::CheckAPIs() const {
  TLoaderSPI::CheckAPIs();
  RequireAPI(GetArchiveInfoProc(), "GetArchiveInfo");
  RequireAPI(GetFileInfoProc(), "GetFileInfo");
  RequireAPI(GetFileProc(), "GetFile");
}

std::unique_ptr<TXnSPI> TXnSPI::Create(const String& fileName) { return Build<TXnSPI>(fileName); }

TSPIClass TXnSPI::StaticClass() {
  static const TSPIClassInfo info{"TXnSPI", TSPI::StaticClass(), &CreateAs<TXnSPI>};
  return &info;
}

// ---- CreateSPI ----------------------------------------------------------------------------

namespace {

TSPIClass ClassForAPIVersion(const String& apiVersion) {
  if (apiVersion == "00IN") return TInSPI::StaticClass();
  if (apiVersion == "00AM") return TAmSPI::StaticClass();
  if (apiVersion == "00XN") return TXnSPI::StaticClass();
  return TSPI::StaticClass();
}

}  // namespace

std::unique_ptr<TSPI> CreateSPI(const String& fileName) {
  try {
    // The probe holds its own load reference until after the second build, then drops it.
    const std::unique_ptr<TSPI> probe = TSPI::Create(fileName);
    return ClassForAPIVersion(probe->APIVersion())->Create(fileName);
  } catch (const ESPIFOpenErrorSPI&) {
    return nullptr;
  } catch (const ESPIInvalidAPI&) {
    return nullptr;
  }
}

}  // namespace spi
