// LocalAlloc and friends over a table of handles. Handles are small integers >= 1 that fit in
// 32 bits (a plug-in may keep one in a 32-bit record field) and are not handed out again for a
// while after a free, so a stale handle is seen as bad rather than hitting a new block.
// This file is the shared library velmora_win32_local: one table for the host and the plug-ins.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "win32/Win32.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace {

struct Block {
  std::unique_ptr<std::uint8_t[]> bytes;  // null for a discarded block
  SIZE_T size = 0;
  bool moveable = false;
  unsigned locks = 0;
};

class LocalTable {
 public:
  HLOCAL Allocate(UINT flags, SIZE_T size) {
    Block block;
    block.moveable = (flags & LMEM_MOVEABLE) != 0;
    // A moveable block of 0 bytes is born discarded; a fixed one still gets a unique address.
    if (size > 0 || !block.moveable) {
      block.bytes.reset(new (std::nothrow) std::uint8_t[size > 0 ? size : 1]);
      if (!block.bytes) return nullptr;
      if (flags & LMEM_ZEROINIT) std::memset(block.bytes.get(), 0, size);
      block.size = size;
    }
    std::lock_guard lock(mutex_);
    const std::uint32_t id = NextFreeId();
    blocks_.emplace(id, std::move(block));
    return ToHandle(id);
  }

  LPVOID Lock(HLOCAL handle) {
    std::lock_guard lock(mutex_);
    Block* block = Find(handle);
    if (!block || !block->bytes) return nullptr;
    if (block->moveable) ++block->locks;
    return block->bytes.get();
  }

  BOOL Unlock(HLOCAL handle) {
    std::lock_guard lock(mutex_);
    Block* block = Find(handle);
    if (!block || block->locks == 0) return FALSE;
    return --block->locks > 0 ? TRUE : FALSE;
  }

  HLOCAL Free(HLOCAL handle) {
    if (!handle) return nullptr;
    std::lock_guard lock(mutex_);
    auto it = FindEntry(handle);
    if (it == blocks_.end()) return handle;
    blocks_.erase(it);
    return nullptr;
  }

  SIZE_T Size(HLOCAL handle) {
    std::lock_guard lock(mutex_);
    const Block* block = Find(handle);
    return block ? block->size : 0;
  }

  UINT Flags(HLOCAL handle) {
    std::lock_guard lock(mutex_);
    const Block* block = Find(handle);
    if (!block) return LMEM_INVALID_HANDLE;
    UINT flags = block->locks < LMEM_LOCKCOUNT ? block->locks : LMEM_LOCKCOUNT;
    if (!block->bytes) flags |= LMEM_DISCARDED;
    return flags;
  }

  std::size_t LiveCount() {
    std::lock_guard lock(mutex_);
    return blocks_.size();
  }

 private:
  static constexpr std::uint32_t kLastId = 0x7FFFFFFF;

  static HLOCAL ToHandle(std::uint32_t id) { return reinterpret_cast<HLOCAL>(std::uintptr_t{id}); }

  std::map<std::uint32_t, Block>::iterator FindEntry(HLOCAL handle) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value == 0 || value > kLastId) return blocks_.end();
    return blocks_.find(static_cast<std::uint32_t>(value));
  }

  Block* Find(HLOCAL handle) {
    auto it = FindEntry(handle);
    return it == blocks_.end() ? nullptr : &it->second;
  }

  // Counts up, wrapping past kLastId, skipping ids still live.
  std::uint32_t NextFreeId() {
    do {
      next_ = next_ >= kLastId ? 1 : next_ + 1;
    } while (blocks_.count(next_) != 0);
    return next_;
  }

  std::mutex mutex_;
  std::map<std::uint32_t, Block> blocks_;
  std::uint32_t next_ = 0;
};

LocalTable& Table() {
  static LocalTable table;
  return table;
}

}  // namespace

extern "C" {

HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes) { return Table().Allocate(uFlags, uBytes); }
LPVOID WINAPI LocalLock(HLOCAL hMem) { return Table().Lock(hMem); }
BOOL WINAPI LocalUnlock(HLOCAL hMem) { return Table().Unlock(hMem); }
HLOCAL WINAPI LocalFree(HLOCAL hMem) { return Table().Free(hMem); }
SIZE_T WINAPI LocalSize(HLOCAL hMem) { return Table().Size(hMem); }
UINT WINAPI LocalFlags(HLOCAL hMem) { return Table().Flags(hMem); }

std::size_t VelmoraLocalLiveCount(void) { return Table().LiveCount(); }

}  // extern "C"
