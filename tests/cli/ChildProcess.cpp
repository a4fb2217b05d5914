/*
 * Builds a child process's result from its exit code and the two files that hold its output and
 * error text, byte for byte.
 */
#include "tests/cli/ChildProcess.h"

#include "tests/combine/BmpFixtures.h"

namespace velmora::fixtures {

ChildResult CapturedResult(int exitCode, const std::string& outName, const std::string& errName) {
  ChildResult result;
  result.ExitCode = exitCode;
  const auto out = ReadBytes(PathOf(outName));
  const auto err = ReadBytes(PathOf(errName));
  result.Out.assign(out.begin(), out.end());
  result.Err.assign(err.begin(), err.end());
  return result;
}

}  // namespace velmora::fixtures
