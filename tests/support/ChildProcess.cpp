/*
 * Reads the capture files of a child as bytes and joins them with its exit code; the child must
 * have ended, or output could be missing.
 */
#include "tests/support/ChildProcess.h"

#include "tests/support/Paths.h"

namespace test_support {

ChildResult CapturedResult(int exitCode, const std::string& outName, const std::string& errName) {
  ChildResult result;
  result.ExitCode = exitCode;
  const auto out = ReadBytes(PathOf(outName));
  const auto err = ReadBytes(PathOf(errName));
  result.Out.assign(out.begin(), out.end());
  result.Err.assign(err.begin(), err.end());
  return result;
}

}  // namespace test_support
