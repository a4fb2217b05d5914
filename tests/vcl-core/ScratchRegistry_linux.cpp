/*
 * Forwards writes to the in-process registry store under one fixed path. Keep one key alive at a
 * time, since destroying any key empties the whole store.
 */
#include "ScratchRegistry.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace vcl_test {

ScratchRegistryKey::ScratchRegistryKey() : path_("Software\\VelmoraTest\\scratch") {}

// The stand-in's store lives in this process only: emptying it is removal enough.
ScratchRegistryKey::~ScratchRegistryKey() { VelmoraRegClear(); }

// An empty subkey must add no separator, while "a" gives Software\VelmoraTest\scratch\a.
std::string ScratchRegistryKey::FullPath(const std::string& subkey) const {
  return subkey.empty() ? path_ : path_ + "\\" + subkey;
}

void ScratchRegistryKey::SetString(const std::string& subkey, const std::string& name,
                                   const std::string& value, DWORD type) {
  VelmoraRegSetString(FullPath(subkey), name, value, type);
}

void ScratchRegistryKey::SetDword(const std::string& subkey, const std::string& name, DWORD value) {
  VelmoraRegSetDword(FullPath(subkey), name, value);
}

}  // namespace vcl_test
