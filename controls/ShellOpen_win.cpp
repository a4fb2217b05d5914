/*
 * Provides the Windows side of the fallback, converting the UTF-8 texts to wide strings for
 * ShellExecuteW.
 */
#include "controls/ShellOpen.h"
#include "vcl/rtl/TextConv.h"

namespace controls {

using vcl::String;

TShellExecuteW ShellExecuteWFunction = &ShellExecuteW;

namespace detail {

void ShellOpenWide(HWND window, const String& operation, const String& file,
                   const String& directory, INT showCommand) {
  // The converted strings are temporaries that live until the full call expression ends, so their
  // pointers hold throughout it.
  ShellExecuteWFunction(window, vcl::Utf8ToWide(operation).c_str(), vcl::Utf8ToWide(file).c_str(),
                        nullptr, directory.empty() ? nullptr : vcl::Utf8ToWide(directory).c_str(),
                        showCommand);
}

}  // namespace detail
}  // namespace controls
