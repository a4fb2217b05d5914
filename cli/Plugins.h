// The plug-in folders of a command-line run (-p/--plugins, in the order
// given). UsePluginFolders runs before the first row is loaded: it starts the
// Susie plug-in host (SPIBmp's start-up, then one plug-in set holding the
// plug-ins "*.spi" of each folder, their formats registered with the picture
// registry). The returned host keeps them loaded until it is destroyed, which
// frees the plug-ins and then removes their formats from the registry.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace spi {
class SPIBmpModule;
class TSPIs;
}  // namespace spi

namespace velmora::cli {

class PluginHost {
 public:
  explicit PluginHost(const std::vector<std::string>& folders);
  ~PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

 private:
  std::unique_ptr<spi::SPIBmpModule> module_;
  std::unique_ptr<spi::TSPIs> plugins_;
};

[[nodiscard]] PluginHost UsePluginFolders(const std::vector<std::string>& folders);

}  // namespace velmora::cli
