// The plug-in set component: the one-instance rule, the search for plug-in files, ownership of
// the wrappers, the registration of input plug-ins' formats and the choice of candidates.
#include "spi/SPISet.h"

#include <optional>
#include <utility>

#include "vcl/rtl/Registry.h"
#include "vcl/rtl/TextConv.h"

#ifndef VELMORA_SUSIE_AUTHOR_KEY
#error "VELMORA_SUSIE_AUTHOR_KEY is set by spi/CMakeLists.txt"
#endif

namespace spi {

namespace {

TSPIs* gInstance = nullptr;
vcl::TGraphicClass gDefaultGraphicClass = nullptr;

constexpr int kPluginFileAttributes = vcl::faReadOnly | vcl::faSysFile | vcl::faArchive;

[[noreturn]] void RaiseIndexError(int index) {
  throw vcl::EListError(vcl::Format(vcl::msg::kListIndexError, {std::int64_t{index}}));
}

// The folder the Susie viewer records for its plug-ins; registry trouble means none.
std::optional<String> SusieFolder() {
  try {
    vcl::TRegistry registry;
    if (!registry.OpenKeyReadOnly(SusiePluginRegistryKey())) return std::nullopt;
    String path = registry.ReadString("Path");
    if (path.empty()) return std::nullopt;
    return path;
  } catch (const vcl::ERegistryException&) {
    return std::nullopt;
  }
}

// GetSystemDirectoryA / GetWindowsDirectoryA into 256 bytes. 0 is failure; a result above the
// size offered is the size the path would need, and then the buffer holds nothing.
std::optional<String> WindowsFolder(UINT(WINAPI* query)(LPSTR, UINT)) {
  char buffer[kSusieTextBufferSize] = {};
  const UINT length = query(buffer, kSusieTextBufferSize - 1);
  if (length == 0 || length >= kSusieTextBufferSize - 1) return std::nullopt;
  return vcl::AnsiToUtf8(std::string(buffer, length));
}

std::optional<String> SearchFolderOf(TSPISearchOption option) {
  switch (option) {
    case spsSusieDir:
      return SusieFolder();
    case spsAppDir:
      return vcl::ExtractFilePath(vcl::ExecutableFileName());
    case spsCurrentDir:
      return vcl::GetCurrentDir();
    case spsSystemDir:
      return WindowsFolder(GetSystemDirectoryA);
    case spsWindowsDir:
      return WindowsFolder(GetWindowsDirectoryA);
  }
  return std::nullopt;
}

constexpr TSPISearchOption kSearchOrder[] = {spsSusieDir, spsAppDir, spsCurrentDir, spsSystemDir,
                                             spsWindowsDir};

// The next mask of an entry, taken from its end: the text after the last ';' (all of it when
// there is none), which is cut off the entry.
String TakeLastMask(String& masks) {
  const auto semicolon = masks.rfind(';');
  if (semicolon == String::npos) return std::exchange(masks, String());
  String mask = masks.substr(semicolon + 1);
  masks.resize(semicolon);
  return mask;
}

// *.jpg gives jpg, *.tar.gz gives tar.gz; a mask without a dot stays as it is.
String ExtensionOfMask(const String& mask) {
  const auto dot = mask.find('.');
  return dot == String::npos ? mask : mask.substr(dot + 1);
}

bool ClaimsExtension(const TSPI& spi, const String& extension) {
  if (extension.empty()) return false;
  for (const String& masks : spi.Extensions().Items())
    if (vcl::SameText(vcl::ExtractFileExt(masks), extension)) return true;
  return false;
}

}  // namespace

String SusiePluginRegistryKey() {
  return String("Software\\") + VELMORA_SUSIE_AUTHOR_KEY + "\\Susie\\Plug-in";
}

TSPIs* SPIsInstance() { return gInstance; }

void TSPIs::SetDefaultGraphicClass(vcl::TGraphicClass graphicClass) {
  gDefaultGraphicClass = graphicClass;
}

vcl::TGraphicClass TSPIs::DefaultGraphicClass() { return gDefaultGraphicClass; }

TSPIs::TSPIs(vcl::TComponent* owner) : vcl::TComponent(owner) {
  if (Designing()) return;
  if (gInstance != nullptr) throw ESPIDupCreateSPIs(msg::kDupCreateSPIs);
  gInstance = this;
}

TSPIs::~TSPIs() {
  if (gInstance == this) gInstance = nullptr;
  Clear();
}

void TSPIs::Loaded() {
  vcl::TComponent::Loaded();
  if (!Designing() && autoSearch_) Search("*.spi");
}

TSPI* TSPIs::Items(int index) const {
  if (index < 0 || index >= Count()) RaiseIndexError(index);
  return list_[static_cast<std::size_t>(index)].get();
}

void TSPIs::Add(std::unique_ptr<TSPI> spi) { Insert(Count(), std::move(spi)); }

void TSPIs::Insert(int index, std::unique_ptr<TSPI> spi) {
  if (index < 0 || index > Count()) RaiseIndexError(index);
  if (!spi) throw vcl::EInvalidOperation("TSPIs にはプラグインのない項目を追加できません");
  TSPI& inserted = *spi;
  list_.insert(list_.begin() + index, std::move(spi));
  if (Designing()) return;
  if (auto* input = dynamic_cast<TInSPI*>(&inserted)) RegisterFormats(*input);
}

void TSPIs::Delete(int index) {
  if (index < 0 || index >= Count()) RaiseIndexError(index);
  list_.erase(list_.begin() + index);
}

void TSPIs::Clear() {
  while (Count() > 0) Delete(0);
}

int TSPIs::IndexOf(const String& path) const {
  for (int i = 0; i < Count(); ++i)
    if (vcl::SameText(list_[static_cast<std::size_t>(i)]->FileName(), path)) return i;
  return -1;
}

void TSPIs::FindSPIs(const std::vector<TSPIClass>& classes, const String& fileName,
                     std::vector<TSPI*>& list) const {
  const String extension = vcl::ExtractFileExt(fileName);
  for (const auto& spi : list_) {
    bool wanted = false;
    for (TSPIClass cls : classes) wanted = wanted || spi->InheritsFrom(cls);
    if (!wanted) continue;
    if (ClaimsExtension(*spi, extension))
      list.insert(list.begin(), spi.get());
    else
      list.push_back(spi.get());
  }
}

void TSPIs::Search(const String& mask) {
  const String folder = vcl::ExtractFilePath(mask);
  if (!folder.empty()) {
    SearchFolder(folder, vcl::ExtractFileName(mask));
    return;
  }
  for (TSPISearchOption option : kSearchOrder) {
    if ((searchOptions_ & option) == 0) continue;
    if (const std::optional<String> found = SearchFolderOf(option))
      SearchFolder(vcl::IncludeTrailingPathDelimiter(*found), mask);
  }
}

void TSPIs::SearchFolder(const String& folder, const String& mask) {
  // The whole listing comes first; a file is left out if a loaded wrapper has its path.
  std::vector<String> paths;
  for (const vcl::TSearchRec& entry : vcl::FindFiles(folder + mask, kPluginFileAttributes)) {
    String path = folder + entry.Name;
    if (IndexOf(path) == -1) paths.push_back(std::move(path));
  }
  for (const String& path : paths) LoadFound(path);
}

void TSPIs::LoadFound(const String& path) {
  bool accept = true;
  if (OnSearching) OnSearching(this, path, accept);
  if (!accept) return;
  std::unique_ptr<TSPI> spi = CreateSPI(path);
  if (!spi) return;
  TSPI* const created = spi.get();
  try {
    accept = true;
    if (OnSearch) OnSearch(this, created, accept);
    if (accept) Add(std::move(spi));
  } catch (...) {
    // A handler or the registration failed: the wrapper must not stay in the set, also when
    // it was already added.
    for (int i = 0; i < Count(); ++i)
      if (list_[static_cast<std::size_t>(i)].get() == created) {
        Delete(i);
        break;
      }
  }
}

void TSPIs::RegisterFormats(TInSPI& spi) {
  const vcl::TStringList& extensions = spi.Extensions();
  for (int k = 0; k < extensions.Count(); ++k) {
    String masks = extensions[k];
    const String& description = spi.Descriptions()[k];
    vcl::TGraphicClass graphicClass = gDefaultGraphicClass;
    while (!masks.empty()) {
      const String extension = ExtensionOfMask(TakeLastMask(masks));
      if (OnPictureRegister) OnPictureRegister(this, &spi, extension, description, graphicClass);
      if (graphicClass != nullptr)
        vcl::TPicture::RegisterFileFormat(extension, description, graphicClass);
    }
  }
}

}  // namespace spi
