/*
 * Handles files through POSIX calls; rename replaces the target atomically, but fails when the
 * names lie on different file systems.
 */
#include <unistd.h>

#include <cstdio>

#include "combine/ReplaceFile.h"

namespace velmora {

bool MoveReplacing(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void RemoveFileQuietly(const std::string& name) { unlink(name.c_str()); }

unsigned long ProcessNumber() { return static_cast<unsigned long>(getpid()); }

}  // namespace velmora
