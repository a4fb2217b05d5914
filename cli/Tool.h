// velmora-cli as a function: the arguments in, the exit status out
// (0 done, 1 the run stopped on an error, 2 a usage error).
#pragma once

#include <string>
#include <vector>

namespace velmora::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

int RunTool(const std::vector<std::string>& arguments);

}  // namespace velmora::cli
