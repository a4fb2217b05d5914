#include <stdexcept>

#include "tests/support/Registry.h"
#include "vcl/rtl/TextConv.h"

namespace test_support {
namespace {

// Which of the registry's two APIs writes: the ANSI one takes the names as bytes of the code
// page, the wide one as UTF-16 converted from UTF-8.
enum class Api { kAnsi, kWide };

// HKEY_CURRENT_USER\<path> opened for writing, created with the keys on the way.
HKEY CreateKey(Api api, const std::string& path) {
  HKEY key = nullptr;
  const LSTATUS status = api == Api::kAnsi
                             ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                               KEY_WRITE, nullptr, &key, nullptr)
                             : RegCreateKeyExW(HKEY_CURRENT_USER, vcl::Utf8ToWide(path).c_str(), 0,
                                               nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) throw std::runtime_error("cannot create registry key " + path);
  return key;
}

void SetValue(Api api, const std::string& path, const std::string& name, DWORD type,
              const void* data, DWORD size) {
  const HKEY key = CreateKey(api, path);
  const auto* bytes = static_cast<const BYTE*>(data);
  const LSTATUS set =
      api == Api::kAnsi ? RegSetValueExA(key, name.c_str(), 0, type, bytes, size)
                        : RegSetValueExW(key, vcl::Utf8ToWide(name).c_str(), 0, type, bytes, size);
  RegCloseKey(key);
  if (set != ERROR_SUCCESS) throw std::runtime_error("cannot set registry value " + name);
}

}  // namespace

void SetRegistryString(const std::string& subkey, const std::string& name, const std::string& value,
                       DWORD type) {
  SetValue(Api::kAnsi, subkey, name, type, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void SetRegistryDword(const std::string& subkey, const std::string& name, DWORD value) {
  SetValue(Api::kAnsi, subkey, name, REG_DWORD, &value, sizeof value);
}

void ClearRegistry(const std::string& subkey) { RegDeleteTreeA(HKEY_CURRENT_USER, subkey.c_str()); }

ScratchRegistryKey::ScratchRegistryKey()
    : path_("Software\\VelmoraTest\\scratch-" + std::to_string(GetCurrentProcessId())) {
  RegCloseKey(CreateKey(Api::kWide, path_));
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
  SetValue(Api::kWide, FullPath(subkey), name, type, wide.c_str(),
           static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

void ScratchRegistryKey::SetDword(const std::string& subkey, const std::string& name, DWORD value) {
  SetValue(Api::kWide, FullPath(subkey), name, REG_DWORD, &value, sizeof value);
}

}  // namespace test_support
