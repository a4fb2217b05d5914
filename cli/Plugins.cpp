#include "cli/Plugins.h"

#include "spi/SPIBmp.h"
#include "spi/SPIs.h"
#include "vcl/rtl/SysUtils.h"

namespace velmora::cli {

PluginHost::PluginHost(const std::vector<std::string>& folders)
    : module_(std::make_unique<spi::SPIBmpModule>()) {
  if (folders.empty()) return;
  // The program's own folders (the Susie viewer's, the executable's) play no part here.
  plugins_ = std::make_unique<spi::TSPIs>(nullptr);
  for (const std::string& folder : folders)
    plugins_->Search(vcl::IncludeTrailingPathDelimiter(folder) + "*.spi");
}

// The plug-ins go first, then the registrations of their formats.
PluginHost::~PluginHost() { plugins_.reset(); }

PluginHost UsePluginFolders(const std::vector<std::string>& folders) { return PluginHost(folders); }

}  // namespace velmora::cli
