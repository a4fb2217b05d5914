// A read-only registry held in memory. Tests fill it through Win32LinuxTesting.h; the program
// reads it with RegOpenKeyExA / RegQueryValueExA / RegCloseKey, which answer as Windows does.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "win32/Win32.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace {

// Registry keys and values live in maps indexed by normalized path text. The Velmora setters write
// values under HKEY_CURRENT_USER. RegOpenKeyExA turns a handle into its path, appends the subkey
// and, if that key exists, gives out a new handle mapped to the longer path; RegQueryValueExA goes
// from handle to path to value in the same way. Everything shares one store without a lock, so
// calls must not overlap between threads.
struct Value {
  DWORD type;
  std::vector<std::uint8_t> data;
};

// Key paths are lower-case, with single '\' between levels, rooted at the predefined key's name.
class RegistryStore {
 public:
  // Splits at '\' and joins the non-empty levels again in lower case, so "\Software\\Demo\"
  // becomes "software\demo".
  static std::string Normalize(const std::string& path) {
    std::string result;
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t end = path.find('\\', start);
      // The last level has no separator after it; ending it at path.size() also moves start past
      // the end and stops the loop.
      if (end == std::string::npos) end = path.size();
      if (end > start) {
        if (!result.empty()) result += '\\';
        for (std::size_t i = start; i < end; ++i) {
          // The cast matters because std::tolower is undefined for negative values, which bytes
          // above 127 can give as plain char.
          result += static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
        }
      }
      start = end + 1;
    }
    return result;
  }

  // Only subkey is normalized, so base must be already. An empty tail returns base without a
  // trailing '\', which would match no stored key.
  static std::string Join(const std::string& base, const std::string& subkey) {
    const std::string tail = Normalize(subkey);
    return tail.empty() ? base : base + '\\' + tail;
  }

  // Expects a normalized key but normalizes the name itself, just as Find does, so value names
  // match in any case. Setting the same name again replaces its value.
  void Set(const std::string& key, const std::string& name, Value value) {
    keys_.insert(key);
    values_[key][Normalize(name)] = std::move(value);
  }

  // A key exists when it was set or lies on the way to one that was; the roots always exist.
  bool KeyExists(const std::string& key) const {
    if (key.find('\\') == std::string::npos || keys_.count(key) != 0) return true;
    // The added '\' keeps "hkey_current_user\soft" from matching a stored
    // "hkey_current_user\software".
    const std::string below = key + '\\';
    // Keys starting with this prefix sort together from this position on, so testing the first one
    // is enough.
    auto it = keys_.lower_bound(below);
    return it != keys_.end() && it->rfind(below, 0) == 0;
  }

  // The result points into values_, so it must not be used after Clear.
  const Value* Find(const std::string& key, const std::string& name) const {
    auto key_it = values_.find(key);
    if (key_it == values_.end()) return nullptr;
    auto value_it = key_it->second.find(Normalize(name));
    return value_it == key_it->second.end() ? nullptr : &value_it->second;
  }

  // Gives a new handle on each call, even for a key already open, and each one needs its own
  // Close. The counter only rises, so the first is 0x1004 and a closed handle stays unknown.
  HKEY Open(const std::string& key) {
    next_handle_ += 4;
    const auto handle = reinterpret_cast<HKEY>(next_handle_);
    open_[handle] = key;
    return handle;
  }

  bool Close(HKEY handle) { return open_.erase(handle) != 0; }

  // The key path behind a predefined or open key; empty for a bad handle.
  std::string PathOf(HKEY handle) const {
    if (handle == HKEY_CURRENT_USER) return "hkey_current_user";
    if (handle == HKEY_LOCAL_MACHINE) return "hkey_local_machine";
    if (handle == HKEY_CLASSES_ROOT) return "hkey_classes_root";
    auto it = open_.find(handle);
    return it == open_.end() ? std::string() : it->second;
  }

  static bool IsPredefined(HKEY handle) {
    return handle == HKEY_CURRENT_USER || handle == HKEY_LOCAL_MACHINE ||
           handle == HKEY_CLASSES_ROOT;
  }

  // next_handle_ is kept, so handles given out before the clear stay bad instead of matching later
  // ones.
  void Clear() {
    keys_.clear();
    values_.clear();
    open_.clear();
  }

  std::size_t OpenCount() const { return open_.size(); }

 private:
  std::set<std::string> keys_;
  std::map<std::string, std::map<std::string, Value>> values_;
  std::map<HKEY, std::string> open_;
  std::uintptr_t next_handle_ = 0x1000;
};

RegistryStore& Store() {
  static RegistryStore store;
  return store;
}

void SetValue(const std::string& subkey, const std::string& name, Value value) {
  Store().Set(RegistryStore::Join("hkey_current_user", subkey), name, std::move(value));
}

}  // namespace

extern "C" {

LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*ulOptions*/, REGSAM /*samDesired*/,
                             PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  RegistryStore& store = Store();
  const std::string base = store.PathOf(hKey);
  if (base.empty()) return ERROR_INVALID_HANDLE;
  // A predefined key comes back as itself and adds nothing to open_; an opened key gets a second
  // handle that is closed separately.
  if (!lpSubKey || !*lpSubKey) {
    *phkResult = RegistryStore::IsPredefined(hKey) ? hKey : store.Open(base);
    return ERROR_SUCCESS;
  }
  // Must come before Join, which would drop the leading '\' and accept the path.
  if (lpSubKey[0] == '\\') return ERROR_BAD_PATHNAME;
  const std::string key = RegistryStore::Join(base, lpSubKey);
  if (!store.KeyExists(key)) return ERROR_FILE_NOT_FOUND;
  *phkResult = store.Open(key);
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                LPBYTE lpData, LPDWORD lpcbData) {
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  const std::string key = Store().PathOf(hKey);
  if (key.empty()) return ERROR_INVALID_HANDLE;
  const Value* value = Store().Find(key, lpValueName ? lpValueName : "");
  if (!value) return ERROR_FILE_NOT_FOUND;
  if (lpType) *lpType = value->type;
  if (!lpcbData) return ERROR_SUCCESS;
  const auto needed = static_cast<DWORD>(value->data.size());
  // Read before *lpcbData is overwritten with the needed size. For a 4-byte value and an offered
  // 3, the caller gets 4 back with ERROR_MORE_DATA and no data is copied.
  const DWORD offered = *lpcbData;
  *lpcbData = needed;
  if (!lpData) return ERROR_SUCCESS;
  if (offered < needed) return ERROR_MORE_DATA;
  std::copy(value->data.begin(), value->data.end(), lpData);
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegCloseKey(HKEY hKey) {
  // Predefined keys are never in open_, so Close would report them as bad handles.
  if (RegistryStore::IsPredefined(hKey)) return ERROR_SUCCESS;
  return Store().Close(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // extern "C"

void VelmoraRegSetString(const std::string& subkey, const std::string& name,
                         const std::string& value, DWORD type) {
  std::vector<std::uint8_t> data(value.begin(), value.end());
  // The NUL is part of the stored size: "abc" is held, and reported, as 4 bytes.
  data.push_back(0);
  SetValue(subkey, name, Value{type, std::move(data)});
}

void VelmoraRegSetDword(const std::string& subkey, const std::string& name, DWORD value) {
  std::vector<std::uint8_t> data(sizeof value);
  // Stores the bytes in the machine's own order, so a caller can read them straight back into a
  // DWORD.
  std::memcpy(data.data(), &value, sizeof value);
  SetValue(subkey, name, Value{REG_DWORD, std::move(data)});
}

void VelmoraRegClear() { Store().Clear(); }

// Counts handles, not distinct keys; predefined keys are not included.
std::size_t VelmoraRegOpenKeyCount() { return Store().OpenCount(); }
