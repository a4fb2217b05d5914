/*
 * Takes pixel blocks straight from malloc, asking for one byte when zero are requested.
 */
#include <cstdlib>

#include "vcl/graphics/PixelMemory.h"

namespace vcl {

void* AllocatePixelMemory(std::size_t bytes) noexcept {
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void FreePixelMemory(void* block, std::size_t) noexcept { std::free(block); }

}  // namespace vcl
