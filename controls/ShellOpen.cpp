/*
 * Sends a shell request through ShellExecuteA when all its texts convert to the ANSI code page,
 * and otherwise passes the original UTF-8 texts to the platform's ShellOpenWide.
 */
#include "controls/ShellOpen.h"

#include "vcl/rtl/TextConv.h"

namespace controls {

using vcl::String;

TShellExecuteA ShellExecuteAFunction = &ShellExecuteA;

namespace detail {
// Backend: the request with texts that have no ANSI form.
void ShellOpenWide(HWND window, const String& operation, const String& file,
                   const String& directory, INT showCommand);
}  // namespace detail

void ShellOpen(HWND window, const String& operation, const String& file, const String& directory,
               INT showCommand) {
  const auto ansiOperation = vcl::Utf8ToAnsi(operation);
  const auto ansiFile = vcl::Utf8ToAnsi(file);
  const auto ansiDirectory = vcl::Utf8ToAnsi(directory);
  // One failed conversion moves all three texts to the other path, since a single call cannot mix
  // ANSI and wide strings.
  if (ansiOperation && ansiFile && ansiDirectory) {
    ShellExecuteAFunction(window, ansiOperation->c_str(), ansiFile->c_str(), nullptr,
                          directory.empty() ? nullptr : ansiDirectory->c_str(), showCommand);
  } else {
    detail::ShellOpenWide(window, operation, file, directory, showCommand);
  }
}

}  // namespace controls
