#include <stdexcept>

#include "tests/support/Registry.h"
#include "vcl/rtl/TextConv.h"

namespace test_support {
namespace {

HKEY CreateKey(const std::string& path) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, vcl::Utf8ToWide(path).c_str(), 0, nullptr, 0, KEY_WRITE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot create registry key " + path);
  }
  return key;
}

void SetValue(const std::string& path, const std::string& name, DWORD type, const void* data,
              DWORD size) {
  const HKEY key = CreateKey(path);
  const LSTATUS status = RegSetValueExW(key, vcl::Utf8ToWide(name).c_str(), 0, type,
                                        static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) throw std::runtime_error("cannot set registry value " + name);
}

HKEY CreateAnsiKey(const std::string& subkey) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot create registry key " + subkey);
  }
  return key;
}

void SetAnsiValue(const std::string& subkey, const std::string& name, DWORD type, const void* data,
                  DWORD size) {
  HKEY key = CreateAnsiKey(subkey);
  const LSTATUS status =
      RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) throw std::runtime_error("cannot set registry value " + name);
}

}  // namespace

void SetRegistryString(const std::string& subkey, const std::string& name, const std::string& value,
                       DWORD type) {
  SetAnsiValue(subkey, name, type, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void SetRegistryDword(const std::string& subkey, const std::string& name, DWORD value) {
  SetAnsiValue(subkey, name, REG_DWORD, &value, sizeof value);
}

void ClearRegistry(const std::string& subkey) { RegDeleteTreeA(HKEY_CURRENT_USER, subkey.c_str()); }

ScratchRegistryKey::ScratchRegistryKey()
    : path_("Software\\VelmoraTest\\scratch-" + std::to_string(GetCurrentProcessId())) {
  RegCloseKey(CreateKey(path_));
}

ScratchRegistryKey::~ScratchRegistryKey() {
  RegDeleteTreeW(HKEY_CURRENT_USER, vcl::Utf8ToWide(path_).c_str());
  // The parent goes too once no other test run uses it (fails while not empty).
  RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\VelmoraTest");
}

std::string ScratchRegistryKey::FullPath(const std::string& subkey) const {
  return subkey.empty() ? path_ : path_ + "\\" + subkey;
}

void ScratchRegistryKey::SetString(const std::string& subkey, const std::string& name,
                                   const std::string& value, DWORD type) {
  // Stored as the wide API stores it, with its NUL; the ANSI reader converts.
  const std::wstring wide = vcl::Utf8ToWide(value);
  SetValue(FullPath(subkey), name, type, wide.c_str(),
           static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

void ScratchRegistryKey::SetDword(const std::string& subkey, const std::string& name, DWORD value) {
  SetValue(FullPath(subkey), name, REG_DWORD, &value, sizeof value);
}

}  // namespace test_support
