// LoadLibraryA and friends over dlopen. The handles that LoadLibraryA gave out are counted here
// as well as in the dynamic loader, so that a handle which holds no reference any more is
// refused instead of reaching dlclose or dlsym, where it would be undefined behaviour.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "win32/Win32.h"

namespace {

class ModuleTable {
 public:
  void* Load(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    std::lock_guard lock(mutex_);
    ++references_[handle];
    return handle;
  }

  bool Free(void* handle) {
    {
      std::lock_guard lock(mutex_);
      auto it = references_.find(handle);
      if (it == references_.end()) return false;
      if (--it->second == 0) references_.erase(it);
    }
    // Outside the lock: the library's destructors may load or free modules themselves.
    return dlclose(handle) == 0;
  }

  // The main program's handle or one that holds a LoadLibraryA reference.
  bool IsLive(void* handle) {
    if (handle == MainProgram()) return true;
    std::lock_guard lock(mutex_);
    return references_.count(handle) != 0;
  }

  static void* MainProgram() {
    static void* const program = dlopen(nullptr, RTLD_NOW);
    return program;
  }

  // Tests make the loader report no path for the modules it loaded.
  std::atomic<bool> pathsUnknown{false};

 private:
  std::mutex mutex_;
  std::map<void*, int> references_;
};

ModuleTable& Modules() {
  static ModuleTable table;
  return table;
}

link_map* LinkMapOf(void* handle) {
  link_map* map = nullptr;
  return dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

std::optional<std::string> ExecutablePath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return path.string();
}

std::optional<std::string> ModulePath(HMODULE module) {
  void* handle = module;
  if (!handle) return ExecutablePath();
  if (!Modules().IsLive(handle)) return std::nullopt;
  if (handle != ModuleTable::MainProgram() && Modules().pathsUnknown) return std::nullopt;
  const link_map* map = LinkMapOf(handle);
  if (!map || !map->l_name) return std::nullopt;
  if (map->l_name[0] == '\0') return ExecutablePath();  // the main program has no name here
  return std::string(map->l_name);
}

// A path with a folder part becomes absolute, so that the loader records a full path for
// GetModuleFileNameA. A bare name is left to the loader's search.
std::string PathForLoader(const char* name) {
  std::string path = name;
  if (path.find('/') == std::string::npos) return path;
  std::error_code error;
  auto absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

}  // namespace

extern "C" {

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
  if (!lpLibFileName || !*lpLibFileName) return nullptr;
  return static_cast<HMODULE>(Modules().Load(PathForLoader(lpLibFileName)));
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  // Names below 0x10000 are ordinals on Windows; shared objects have none.
  if (!hModule || reinterpret_cast<std::uintptr_t>(lpProcName) < 0x10000) return nullptr;
  void* handle = hModule;
  if (!Modules().IsLive(handle)) return nullptr;
  void* symbol = dlsym(handle, lpProcName);
  if (!symbol) return nullptr;
  // dlsym also searches the libraries the module depends on; Windows gives only its own exports.
  Dl_info info;
  link_map* owner = nullptr;
  if (!dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP)) return nullptr;
  if (owner != LinkMapOf(handle)) return nullptr;
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  return hLibModule && Modules().Free(hLibModule) ? TRUE : FALSE;
}

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  if (!lpFilename || nSize == 0) return 0;
  const auto path = ModulePath(hModule);
  if (!path) return 0;
  if (path->size() < nSize) {
    std::memcpy(lpFilename, path->c_str(), path->size() + 1);
    return static_cast<DWORD>(path->size());
  }
  std::memcpy(lpFilename, path->data(), nSize);  // cut, without NUL, as Windows XP and Wine
  return nSize;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  if (!lpModuleName) return static_cast<HMODULE>(ModuleTable::MainProgram());
  void* handle = dlopen(PathForLoader(lpModuleName).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return nullptr;
  dlclose(handle);  // balance the reference that RTLD_NOLOAD took
  return Modules().IsLive(handle) ? static_cast<HMODULE>(handle) : nullptr;
}

}  // extern "C"

void VelmoraSetModulePathsUnknown(bool unknown) { Modules().pathsUnknown = unknown; }
