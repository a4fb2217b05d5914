/*
 * Carries out the test helpers with the Win32 API itself. Both registry setters go through one
 * function that creates the key, writes and closes it again, and throws when a step fails, so a
 * test stops there instead of reading a value that was never stored.
 */
#include <stdexcept>

#include "tests/win32/TestPlatform.h"

namespace win32::test {

namespace {

HKEY CreateKey(const std::string& subkey) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot create registry key " + subkey);
  }
  return key;
}

void SetValue(const std::string& subkey, const std::string& name, DWORD type, const void* data,
              DWORD size) {
  HKEY key = CreateKey(subkey);
  const LSTATUS status =
      RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
  // The key is closed before the status is looked at, so the throw below cannot leak it.
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) throw std::runtime_error("cannot set registry value " + name);
}

}  // namespace

bool IsModuleLoaded(const std::string& path) { return GetModuleHandleA(path.c_str()) != nullptr; }

bool UnderWine() {
  // Asking for the handle adds no reference, so there is nothing to free afterwards.
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void SetRegistryString(const std::string& subkey, const std::string& name, const std::string& value,
                       DWORD type) {
  // Registry strings are stored with their NUL, so "abc" is written as 4 bytes.
  SetValue(subkey, name, type, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void SetRegistryDword(const std::string& subkey, const std::string& name, DWORD value) {
  SetValue(subkey, name, REG_DWORD, &value, sizeof value);
}

void ClearRegistry(const std::string& subkey) { RegDeleteTreeA(HKEY_CURRENT_USER, subkey.c_str()); }

DeviceContext::DeviceContext() : dc_(CreateCompatibleDC(nullptr)) {}
DeviceContext::~DeviceContext() { DeleteDC(dc_); }

}  // namespace win32::test
