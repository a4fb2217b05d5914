// A throw-away registry key under HKEY_CURRENT_USER\Software\VelmoraTest for
// the registry tests: the real registry on Windows, the stand-in's store on
// Linux. The product never writes to the registry; only these tests do.
#pragma once

#include <string>

#include "win32/Win32.h"

namespace vcl_test {

class ScratchRegistryKey {
 public:
  ScratchRegistryKey();
  ~ScratchRegistryKey();  // removes the key with everything below it
  ScratchRegistryKey(const ScratchRegistryKey&) = delete;
  ScratchRegistryKey& operator=(const ScratchRegistryKey&) = delete;

  // The key's path below HKEY_CURRENT_USER, without leading '\'.
  const std::string& Path() const { return path_; }
  // `subkey` below Path() ("" for the key itself); texts are UTF-8.
  void SetString(const std::string& subkey, const std::string& name, const std::string& value,
                 DWORD type = REG_SZ);
  void SetDword(const std::string& subkey, const std::string& name, DWORD value);

 private:
  std::string FullPath(const std::string& subkey) const;
  std::string path_;
};

}  // namespace vcl_test
