#include "vcl/rtl/Registry.h"

#include <vector>

#include "vcl/rtl/TextConv.h"

namespace vcl {
namespace {

// Names reach the ANSI API in the system code page; one it cannot hold
// names no key or value of this program.
bool ToAnsi(const String& text, std::string& ansi) {
  const std::optional<std::string> converted = Utf8ToAnsi(text);
  if (!converted) return false;
  ansi = *converted;
  return true;
}

}  // namespace

TRegistry::TRegistry() : root_(HKEY_CURRENT_USER) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY root) {
  CloseKey();
  root_ = root;
}

bool TRegistry::OpenKeyReadOnly(const String& key) {
  // "\A\B" starts at the root key, "A\B" below the key open now (or the root).
  const bool absolute = !key.empty() && key.front() == '\\';
  std::string subkey;
  if (!ToAnsi(absolute ? key.substr(1) : key, subkey)) return false;
  const HKEY base = (absolute || current_ == nullptr) ? root_ : current_;
  HKEY opened = nullptr;
  if (RegOpenKeyExA(base, subkey.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  CloseKey();
  current_ = opened;
  return true;
}

void TRegistry::CloseKey() {
  if (current_ != nullptr) RegCloseKey(current_);
  current_ = nullptr;
}

bool TRegistry::ValueExists(const String& name) {
  std::string ansiName;
  if (current_ == nullptr || !ToAnsi(name, ansiName)) return false;
  return RegQueryValueExA(current_, ansiName.c_str(), nullptr, nullptr, nullptr, nullptr) ==
         ERROR_SUCCESS;
}

String TRegistry::ReadString(const String& name) {
  std::string ansiName;
  if (current_ == nullptr || !ToAnsi(name, ansiName)) return {};
  DWORD type = REG_NONE, size = 0;
  LSTATUS status = RegQueryValueExA(current_, ansiName.c_str(), nullptr, &type, nullptr, &size);
  std::vector<BYTE> data;
  // The value may grow between the two calls: ask again until it fits.
  while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    data.resize(size + 1);
    DWORD capacity = size;
    status = RegQueryValueExA(current_, ansiName.c_str(), nullptr, &type, data.data(), &capacity);
    if (status == ERROR_SUCCESS) {
      size = capacity;
      break;
    }
    size = capacity;
  }
  if (status != ERROR_SUCCESS) return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) {
    throw ERegistryException(Format(msg::kInvalidRegType, {name}));
  }
  // Stored strings need not end in NUL; the text ends at the first one.
  std::string text(reinterpret_cast<const char*>(data.data()), size);
  return AnsiToUtf8(text.substr(0, text.find('\0')));
}

}  // namespace vcl
