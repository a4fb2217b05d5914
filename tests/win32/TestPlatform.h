// What the Win32 tests need that the program itself never does (writing the registry, making a
// device context, asking whether a module is mapped), done through each platform's own means so
// the same tests check the real API under Wine and the stand-ins on Linux.
#pragma once

#include <string>

#include "win32/Win32.h"

namespace win32::test {

// Whether a module with this path is mapped into the process, without loading it.
bool IsModuleLoaded(const std::string& path);

// Whether the program runs under Wine (whose ntdll exports wine_get_version); false on Linux.
bool UnderWine();

// Writes a value under HKEY_CURRENT_USER\<subkey>, creating the keys on the way.
void SetRegistryString(const std::string& subkey, const std::string& name, const std::string& value,
                       DWORD type);
void SetRegistryDword(const std::string& subkey, const std::string& name, DWORD value);
// Removes what the tests wrote below HKEY_CURRENT_USER\<subkey> (on Linux: the whole
// in-memory registry, which only tests fill).
void ClearRegistry(const std::string& subkey);

// A memory device context for the length of a test.
class DeviceContext {
 public:
  DeviceContext();
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace win32::test
