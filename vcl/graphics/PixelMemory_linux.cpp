#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "vcl/graphics/PixelMemory.h"

namespace vcl {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}

// A large block is aligned by hand inside a malloc block one huge page longer, whose address is
// kept just before the aligned start. aligned_alloc would hand back only the aligned part and
// free the rest apart, which small allocations then take, so a freed image-sized block could
// never serve the next image of the same size: every row of a run would fault in new pages and
// have the kernel clear them. A block of the same size comes back whole instead.
void* AllocatePixelMemory(std::size_t bytes) noexcept {
  if (bytes < kHugePage) return std::malloc(bytes == 0 ? 1 : bytes);
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  if (rounded < bytes || rounded + kHugePage < rounded) return nullptr;
  void* raw = std::malloc(rounded + kHugePage);
  if (raw == nullptr) return nullptr;
  const std::uintptr_t start =
      (reinterpret_cast<std::uintptr_t>(raw) + kHugePage) & ~std::uintptr_t{kHugePage - 1};
  void* block = reinterpret_cast<void*>(start);
  std::memcpy(static_cast<char*>(block) - sizeof raw, &raw, sizeof raw);
  // Only advice: where huge pages are off, ordinary pages serve.
  madvise(block, rounded, MADV_HUGEPAGE);
  return block;
}

void FreePixelMemory(void* block, std::size_t bytes) noexcept {
  if (block == nullptr || bytes < kHugePage) {
    std::free(block);
    return;
  }
  void* raw = nullptr;
  std::memcpy(&raw, static_cast<char*>(block) - sizeof raw, sizeof raw);
  std::free(raw);
}

}  // namespace vcl
