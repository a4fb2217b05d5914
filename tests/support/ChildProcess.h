// Runs a program to its end and collects what it wrote, per platform
// (ChildProcess_linux.cpp, ChildProcess_win.cpp). Arguments are UTF-8 and
// reach the child unchanged, empty ones included; stdout and stderr go to
// files, so neither is a terminal. The child has this process's environment
// with the given variables changed.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct ChildResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// Name and value; an empty value removes the variable.
using Environment = std::vector<std::pair<std::string, std::string>>;

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& scratchFolder, const Environment& environment = {});

// The result of a finished child whose output went to these files (shared by
// the backends).
ChildResult CapturedResult(int exitCode, const std::string& outName, const std::string& errName);

}  // namespace test_support
