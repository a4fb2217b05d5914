/*
 * Carries out the test helpers on Linux with the dynamic loader and the in-memory registry, and
 * gives each device context a unique heap address as its handle.
 */
#include <dlfcn.h>

#include "tests/win32/TestPlatform.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace win32::test {

bool IsModuleLoaded(const std::string& path) {
  // RTLD_NOLOAD finds a module only if it is already mapped, but success still adds a reference,
  // which dlclose must give back.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
}

bool UnderWine() { return false; }

void SetRegistryString(const std::string& subkey, const std::string& name, const std::string& value,
                       DWORD type) {
  VelmoraRegSetString(subkey, name, value, type);
}

void SetRegistryDword(const std::string& subkey, const std::string& name, DWORD value) {
  VelmoraRegSetDword(subkey, name, value);
}

void ClearRegistry(const std::string&) { VelmoraRegClear(); }

// The stand-in keeps per-context state under any non-null value; each object gets its own.
DeviceContext::DeviceContext() : dc_(reinterpret_cast<HDC>(new char)) {}
DeviceContext::~DeviceContext() { delete reinterpret_cast<char*>(dc_); }

}  // namespace win32::test
