// Where the streaming engine can put the result instead of a picture: each
// strip of result rows goes out as soon as it is made, so that the whole
// result is never held.
#pragma once

#include <cstdint>

#include "vcl/graphics/DibImage.h"

namespace velmora {

class ResultRows {
 public:
  virtual ~ResultRows() = default;
  // Once, before any rows: the result's size, depth (24 or 32 bits) and
  // stride, as the result bitmap would have them (no pixels).
  virtual void Begin(const vcl::TDibImage& shape) = 0;
  // Rows first..first + count - 1 of the result, bottom row first, stride
  // bytes apart: the order of a bottom-up bitmap file. Called from the
  // engine's threads, strips in any order, each row once.
  virtual void Put(int first, int count, const std::uint8_t* bottomUp) = 0;
};

}  // namespace velmora
