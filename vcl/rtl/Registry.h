// Read-only access to registry values, as the library's TRegistry.
#pragma once

#include "vcl/rtl/SysUtils.h"
#include "win32/Win32.h"

namespace vcl {

class TRegistry {
 public:
  TRegistry();  // RootKey is HKEY_CURRENT_USER
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey() const { return root_; }
  void SetRootKey(HKEY root);
  // Opens an existing key for reading, never creating it; false if absent.
  bool OpenKeyReadOnly(const String& key);
  void CloseKey();
  bool ValueExists(const String& name);
  // Value of type REG_SZ or REG_EXPAND_SZ, unexpanded; "" when absent.
  // Another type raises ERegistryException.
  String ReadString(const String& name);

 private:
  HKEY root_;
  HKEY current_ = nullptr;
};

}  // namespace vcl
