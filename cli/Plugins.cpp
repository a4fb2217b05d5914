#include "cli/Plugins.h"

namespace velmora::cli {

// The plug-in host is not part of the build yet: the folders are accepted
// and nothing is registered, so only the built-in formats load.
void UsePluginFolders(const std::vector<std::string>&) {}

}  // namespace velmora::cli
