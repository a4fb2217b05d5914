// Shell calls: ShellExecuteA is recorded for tests; drops are lists of names that tests create.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win32/Win32.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace {

// Shell requests are appended to lists that tests reach by reference, and nothing is launched or
// registered. A drop lives in a table from VelmoraCreateDrop until DragFinish, and DragQueryFileA
// reads it in between, calling an optional hook before it answers.
std::optional<std::string> TextOrNull(LPCSTR text) {
  return text ? std::optional<std::string>(text) : std::nullopt;
}

class DropTable {
 public:
  // Handles start at 0x2004 and rise by 4, so a finished one is not given out again. An empty list
  // still makes a live drop.
  HDROP Create(std::vector<std::string> names) {
    next_ += 4;
    const auto drop = reinterpret_cast<HDROP>(next_);
    drops_[drop] = std::move(names);
    return drop;
  }
  const std::vector<std::string>* Find(HDROP drop) const {
    auto it = drops_.find(drop);
    return it == drops_.end() ? nullptr : &it->second;
  }
  void Finish(HDROP drop) { drops_.erase(drop); }
  std::size_t LiveCount() const { return drops_.size(); }

 private:
  std::map<HDROP, std::vector<std::string>> drops_;
  std::uintptr_t next_ = 0x2000;
};

DropTable& Drops() {
  static DropTable table;
  return table;
}

std::function<void(HDROP, UINT)>& DropQueryHook() {
  static std::function<void(HDROP, UINT)> hook;
  return hook;
}

}  // namespace

std::vector<VelmoraShellCall>& VelmoraShellCalls() {
  static std::vector<VelmoraShellCall> calls;
  return calls;
}

std::vector<VelmoraDragAccept>& VelmoraDragAcceptCalls() {
  static std::vector<VelmoraDragAccept> calls;
  return calls;
}

HDROP VelmoraCreateDrop(const std::vector<std::string>& names) { return Drops().Create(names); }

std::size_t VelmoraLiveDropCount() { return Drops().LiveCount(); }

// Replaces the earlier hook; an empty function turns it off.
void VelmoraSetDropQueryHook(std::function<void(HDROP, UINT)> hook) {
  DropQueryHook() = std::move(hook);
}

extern "C" {

HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd) {
  // TextOrNull keeps a NULL argument distinct from an empty string in the record.
  VelmoraShellCalls().push_back(VelmoraShellCall{hwnd, TextOrNull(lpOperation), TextOrNull(lpFile),
                                                 TextOrNull(lpParameters), TextOrNull(lpDirectory),
                                                 nShowCmd});
  return reinterpret_cast<HINSTANCE>(std::uintptr_t{42});
}

void WINAPI DragAcceptFiles(HWND hWnd, BOOL fAccept) {
  VelmoraDragAcceptCalls().push_back(VelmoraDragAccept{hWnd, fAccept});
}

UINT WINAPI DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch) {
  // This points into the table, so the drop must stay unfinished until the call returns.
  const std::vector<std::string>* names = Drops().Find(hDrop);
  if (!names) return 0;
  // Runs for each query on a live drop, including counts and indexes out of range, but not for an
  // unknown handle.
  if (DropQueryHook()) DropQueryHook()(hDrop, iFile);
  // Must precede the range check, which would reject this value as an index.
  if (iFile == 0xFFFFFFFFu) return static_cast<UINT>(names->size());
  if (iFile >= names->size()) return 0;
  const std::string& name = (*names)[iFile];
  if (!lpszFile) return static_cast<UINT>(name.size());
  // Without this test, cch - 1 would wrap around to a huge limit below.
  if (cch == 0) return 0;
  // Leaves room for the NUL: "readme.txt" with cch 5 copies "read", puts the NUL at index 4 and
  // returns 4. The cut counts bytes, so it can split a multi-byte character.
  const std::size_t copied = std::min<std::size_t>(name.size(), cch - 1);
  std::memcpy(lpszFile, name.data(), copied);
  lpszFile[copied] = '\0';
  return static_cast<UINT>(copied);
}

// An unknown or already finished handle is ignored, since erasing a missing key does nothing.
void WINAPI DragFinish(HDROP hDrop) { Drops().Finish(hDrop); }

}  // extern "C"
