// Memory for large pixel and sum blocks. A TPixelVector grows without zeroing
// (a reader that fills every byte does not pay for clearing it first; an
// explicit assign still fills), and its blocks come from AllocatePixelMemory,
// which on Linux aligns blocks of 2 MiB and more to 2 MiB and advises the
// kernel to back them with huge pages, so a first touch of a 48 MiB image
// faults a few dozen times instead of some twelve thousand.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace vcl {

// nullptr when the memory cannot be had. A block goes back with the size it was asked for.
void* AllocatePixelMemory(std::size_t bytes) noexcept;
void FreePixelMemory(void* block, std::size_t bytes) noexcept;

template <class T>
struct UninitializedAllocator {
  using value_type = T;
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* block = AllocatePixelMemory(count * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t count) noexcept {
    FreePixelMemory(block, count * sizeof(T));
  }

  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const UninitializedAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using TPixelVector = std::vector<T, UninitializedAllocator<T>>;

}  // namespace vcl
