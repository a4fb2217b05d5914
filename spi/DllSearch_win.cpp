// Windows: the loader's search flags where kernel32 has them, found by name, since a program
// built for older systems cannot import them.
#include "spi/DllSearch.h"
#include "win32/ProcAs.h"

namespace spi {

namespace {

using SetDefaultDllDirectoriesProc = BOOL(WINAPI*)(DWORD directoryFlags);

// Present exactly where LoadLibraryEx takes the LOAD_LIBRARY_SEARCH_* flags.
SetDefaultDllDirectoriesProc SetDefaultDllDirectoriesOfSystem() {
  static const auto proc = win32::ProcAs<SetDefaultDllDirectoriesProc>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories"));
  return proc;
}

// A drive letter and a separator, or a UNC name: the flags below need a full path.
bool IsFullPath(const char* name) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (name[0] != '\0' && name[1] == ':') return separator(name[2]);
  return separator(name[0]) && separator(name[1]);
}

}  // namespace

void RestrictDllSearch() {
  if (const SetDefaultDllDirectoriesProc setDefault = SetDefaultDllDirectoriesOfSystem())
    if (setDefault(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)) return;
  SetDllDirectoryA("");
}

HMODULE LoadPluginLibrary(const char* fileName) {
  if (!IsFullPath(fileName)) return LoadLibraryA(fileName);
  if (SetDefaultDllDirectoriesOfSystem() != nullptr)
    return LoadLibraryExA(fileName, nullptr,
                          LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  return LoadLibraryExA(fileName, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace spi
