// The registry as the tests write it: the real registry on Windows, the stand-in's store on
// Linux (Registry_win.cpp / Registry_linux.cpp). The product never writes to the registry; only
// the tests do.
#pragma once

#include <string>

#include "win32/Win32.h"

namespace test_support {

// Writes a value under HKEY_CURRENT_USER\<subkey> through the ANSI API, creating the keys on
// the way.
void SetRegistryString(const std::string& subkey, const std::string& name, const std::string& value,
                       DWORD type);
void SetRegistryDword(const std::string& subkey, const std::string& name, DWORD value);
// Removes what the tests wrote below HKEY_CURRENT_USER\<subkey> (on Linux: the whole in-memory
// registry, which only tests fill).
void ClearRegistry(const std::string& subkey);

// A throw-away key under HKEY_CURRENT_USER\Software\VelmoraTest, written through the wide API.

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

}  // namespace test_support
