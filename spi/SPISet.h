// The plug-in set component TSPIs: finds plug-in files, owns their wrappers for its whole
// life, registers the image formats of the input plug-ins with the picture registry and
// picks the candidates for a file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "spi/SPIWrappers.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/rtl/Classes.h"
#include "vcl/rtl/SysUtils.h"

namespace spi {

VCL_DECLARE_EXCEPTION(ESPIDupCreateSPIs, Exception);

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

  int Count() const { return static_cast<int>(list_.size()); }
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

  bool MacBinary() const { return macBinary_; }
  void SetMacBinary(bool value) { macBinary_ = value; }
  bool GraphicPreview() const { return graphicPreview_; }
  void SetGraphicPreview(bool value) { graphicPreview_ = value; }
  // Not owned: whoever sets it resets it before that wrapper is deleted.
  TInSPI* GraphicForcedLoader() const { return graphicForcedLoader_; }
  void SetGraphicForcedLoader(TInSPI* value) { graphicForcedLoader_ = value; }
  bool AutoSearch() const { return autoSearch_; }
  void SetAutoSearch(bool value) { autoSearch_ = value; }
  TSPISearchOptions SearchOptions() const { return searchOptions_; }
  void SetSearchOptions(TSPISearchOptions value) { searchOptions_ = value; }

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

  std::vector<std::unique_ptr<TSPI>> list_;
  TSPISearchOptions searchOptions_ = spsSusieDir | spsAppDir;
  bool autoSearch_ = true;
  bool macBinary_ = true;
  bool graphicPreview_ = false;
  TInSPI* graphicForcedLoader_ = nullptr;
};

// The one TSPIs outside design time, or nullptr.
TSPIs* SPIsInstance();

}  // namespace spi
