/*
 * Implements the console functions with POSIX calls on the file descriptors, passing UTF-8 through
 * unchanged.
 */
#include <unistd.h>

#include <cerrno>

#include "cli/Console.h"

namespace velmora::cli {
namespace {
int Descriptor(Stream stream) { return stream == Stream::kOut ? STDOUT_FILENO : STDERR_FILENO; }
}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  // With argc 0 there is no program name to skip, and both ends of the range must be argv.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool IsTerminal(Stream stream) { return isatty(Descriptor(stream)) == 1; }

void WriteText(Stream stream, const std::string& utf8) {
  const char* data = utf8.data();
  std::size_t left = utf8.size();
  // write may take only part of the text, so the loop goes on with the rest; a call interrupted by
  // a signal is simply repeated.
  while (left > 0) {
    const ssize_t written = write(Descriptor(stream), data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // nowhere left to report to
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace velmora::cli
