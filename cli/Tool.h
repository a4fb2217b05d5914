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

// An error's text as the program's error box shows it: "." is appended when
// the message's last character sorts after ".".
std::string ErrorBoxText(const std::string& message);

}  // namespace velmora::cli
