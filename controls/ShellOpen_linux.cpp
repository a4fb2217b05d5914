#include "controls/ShellOpen.h"

namespace controls {

using vcl::String;

TShellExecuteW ShellExecuteWFunction = nullptr;

namespace detail {

// The ANSI code page here is UTF-8; a text it refuses (broken UTF-8) goes
// as it stands.
void ShellOpenWide(HWND window, const String& operation, const String& file,
                   const String& directory, INT showCommand) {
  ShellExecuteAFunction(window, operation.c_str(), file.c_str(), nullptr, directory.c_str(),
                        showCommand);
}

}  // namespace detail
}  // namespace controls
