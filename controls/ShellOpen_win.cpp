#include "controls/ShellOpen.h"
#include "vcl/rtl/TextConv.h"

namespace vcl {

TShellExecuteW ShellExecuteWFunction = &ShellExecuteW;

namespace detail {

void ShellOpenWide(HWND window, const String& operation, const String& file,
                   const String& directory, INT showCommand) {
  ShellExecuteWFunction(window, Utf8ToWide(operation).c_str(), Utf8ToWide(file).c_str(), nullptr,
                        directory.empty() ? nullptr : Utf8ToWide(directory).c_str(), showCommand);
}

}  // namespace detail
}  // namespace vcl
