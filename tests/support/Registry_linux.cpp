/*
 * Forwards the tests' registry writes to an in-memory store, with the scratch key as a path prefix
 * on top of the plain functions.
 */
#include "tests/support/Registry.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace test_support {

void SetRegistryString(const std::string& subkey, const std::string& name, const std::string& value,
                       DWORD type) {
  VelmoraRegSetString(subkey, name, value, type);
}

void SetRegistryDword(const std::string& subkey, const std::string& name, DWORD value) {
  VelmoraRegSetDword(subkey, name, value);
}

// The subkey is ignored: clearing one key also wipes values that other live objects wrote.
void ClearRegistry(const std::string&) { VelmoraRegClear(); }

// A fixed name is enough within one process, but two scratch keys would share it. Nothing is
// stored until the first value is set.
ScratchRegistryKey::ScratchRegistryKey() : path_("Software\\VelmoraTest\\scratch") {}

// The stand-in's store lives in this process only: emptying it is removal enough.
ScratchRegistryKey::~ScratchRegistryKey() { VelmoraRegClear(); }

std::string ScratchRegistryKey::FullPath(const std::string& subkey) const {
  return subkey.empty() ? path_ : path_ + "\\" + subkey;
}

void ScratchRegistryKey::SetString(const std::string& subkey, const std::string& name,
                                   const std::string& value, DWORD type) {
  SetRegistryString(FullPath(subkey), name, value, type);
}

void ScratchRegistryKey::SetDword(const std::string& subkey, const std::string& name, DWORD value) {
  SetRegistryDword(FullPath(subkey), name, value);
}

}  // namespace test_support
