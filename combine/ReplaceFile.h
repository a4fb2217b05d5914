// Moving a finished file over its destination, per platform
// (ReplaceFile_linux.cpp, ReplaceFile_win.cpp). Names are UTF-8.
#pragma once

#include <string>

namespace velmora {

// Renames `from` to `to`, replacing an existing `to` in one step; false on
// failure, with `from` left in place.
bool MoveReplacing(const std::string& from, const std::string& to);
// Best effort; a file that is gone already is fine.
void RemoveFileQuietly(const std::string& name);
// A number that differs between processes running at the same time.
unsigned long ProcessNumber();

}  // namespace velmora
