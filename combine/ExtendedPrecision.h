// The x87 control word during the fixed-point arithmetic of a run. The
// results must be those of 80-bit extended precision with round-to-nearest
// whatever mode the process is in when a run starts; a plug-in loaded during
// the run may change the mode too. A scope sets extended precision,
// round-to-nearest and all exceptions masked, and puts the caller's word back
// when it ends.
//
// The compiler knows nothing of the control word and may move arithmetic
// across the scope's edges. PinValue() makes a value opaque at that point:
// pin the inputs after the scope begins and the results before it ends.
#pragma once

#include <cstdint>
#include <limits>

namespace velmora {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the combination needs the x87 80-bit extended type");

inline constexpr std::uint16_t kExtendedControlWord = 0x037F;

// The same instructions on x86-64 and i686: fnstcw stores the word without
// waiting for pending exceptions, fldcw loads it.
inline std::uint16_t ReadFpuControlWord() {
  std::uint16_t word = 0;
  __asm__ volatile("fnstcw %0" : "=m"(word) : : "memory");
  return word;
}

inline void WriteFpuControlWord(std::uint16_t word) {
  __asm__ volatile("fldcw %0" : : "m"(word) : "memory");
}

template <class T>
inline void PinValue(T& value) {
  __asm__ volatile("" : "+m"(value) : : "memory");
}

class ExtendedPrecisionScope {
 public:
  ExtendedPrecisionScope() : saved_(ReadFpuControlWord()) {
    WriteFpuControlWord(kExtendedControlWord);
  }
  ~ExtendedPrecisionScope() { WriteFpuControlWord(saved_); }
  ExtendedPrecisionScope(const ExtendedPrecisionScope&) = delete;
  ExtendedPrecisionScope& operator=(const ExtendedPrecisionScope&) = delete;

 private:
  std::uint16_t saved_;
};

}  // namespace velmora
