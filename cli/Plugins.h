// The plug-in folders of a command-line run (-p/--plugins, in the order
// given). UsePluginFolders runs before the first row is loaded: it is the one
// place where the Susie plug-in host will find the plug-ins in these folders
// and register their formats with the picture registry.
#pragma once

#include <string>
#include <vector>

namespace velmora::cli {

void UsePluginFolders(const std::vector<std::string>& folders);

}  // namespace velmora::cli
