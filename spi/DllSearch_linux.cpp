// Linux: the dynamic loader takes a module's dependencies from its run path and the system's
// folders, not from the current folder.
#include "spi/DllSearch.h"

namespace spi {

void RestrictDllSearch() {}

HMODULE LoadPluginLibrary(const char* fileName) { return LoadLibraryA(fileName); }

}  // namespace spi
