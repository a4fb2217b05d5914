// Name of a file that FindFiles must treat as hidden: on Linux its leading
// '.' hides it, on Windows the attribute that MarkHidden gives it.
#pragma once

namespace test_support {
inline constexpr const char* kHiddenName = ".hidden.spi";
}  // namespace test_support
