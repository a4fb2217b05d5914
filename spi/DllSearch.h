// Where the DLLs that a plug-in imports are looked for. A plug-in loaded by its full path finds
// its own imports in its own folder (plug-ins that need a library ship it beside them), then in
// the system's folders, never in the current folder, where a planted DLL would be taken; and the
// process takes the current folder out of its DLL search at start-up, as Windows programs that
// load plug-ins do. On Linux the dynamic loader never looks in the current folder: nothing to do.
#pragma once

#include "win32/Win32.h"

namespace spi {

// Called first thing by the program and velmora-cli. Where the loader offers it
// (SetDefaultDllDirectories, Windows 8, or 7 with its loader update) the process's DLL search
// becomes the program's folder and the system's; older systems take the current folder out
// with SetDllDirectoryA("").
void RestrictDllSearch();

// LoadLibraryA for a plug-in file: a full path is loaded with its own folder searched for its
// imports (LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS, or where those
// are missing LOAD_WITH_ALTERED_SEARCH_PATH); any other name as LoadLibraryA loads it.
HMODULE LoadPluginLibrary(const char* fileName);

}  // namespace spi
