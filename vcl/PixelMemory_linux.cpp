/*
 * Takes pixel memory from malloc below 2 MiB and in 2 MiB-aligned blocks from there on; free
 * releases both kinds.
 */
#include <sys/mman.h>

#include <cstdlib>

#include "vcl/PixelMemory.h"

namespace vcl {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}

void* AllocatePixelMemory(std::size_t bytes) noexcept {
  if (bytes < kHugePage) return std::malloc(bytes == 0 ? 1 : bytes);
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  // Close to the top of size_t the rounding wraps, which shows as a result smaller than the
  // request.
  if (rounded < bytes) return nullptr;
  void* block = std::aligned_alloc(kHugePage, rounded);
  // Only advice: where huge pages are off, ordinary pages serve.
  if (block != nullptr) madvise(block, rounded, MADV_HUGEPAGE);
  return block;
}

void FreePixelMemory(void* block) noexcept { std::free(block); }

}  // namespace vcl
