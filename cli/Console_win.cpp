/*
 * Implements the console functions with the Win32 API. WriteText asks IsConsole which way to go:
 * UTF-16 for a real console, the UTF-8 bytes as they are for a file or pipe.
 */
#include "cli/Console.h"
#include "vcl/rtl/TextConv.h"
#include "win32/Win32.h"

namespace velmora::cli {
namespace {

HANDLE Handle(Stream stream) {
  return GetStdHandle(stream == Stream::kOut ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  // GetConsoleMode fails for files and pipes, which is what tells them from a console. A process
  // without standard handles can get a null one.
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

}  // namespace

// argv holds the ANSI code page's texts; the wide command line holds every name.
std::vector<std::string> CommandLineArguments(int, char**) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (wide == nullptr) return arguments;
  // Index 0 is the program's name.
  for (int i = 1; i < count; ++i) arguments.push_back(vcl::WideToUtf8(wide[i]));
  // CommandLineToArgvW allocates the whole array as one block, which the caller must release with
  // LocalFree.
  LocalFree(wide);
  return arguments;
}

bool IsTerminal(Stream stream) { return IsConsole(Handle(stream)); }

void WriteText(Stream stream, const std::string& utf8) {
  const HANDLE handle = Handle(stream);
  if (IsConsole(handle)) {
    const std::wstring wide = vcl::Utf8ToWide(utf8);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  const char* data = utf8.data();
  DWORD left = static_cast<DWORD>(utf8.size());
  while (left > 0) {
    DWORD written = 0;
    // Stopping on zero bytes written keeps the loop from running for ever.
    if (!WriteFile(handle, data, left, &written, nullptr) || written == 0) return;
    data += written;
    left -= written;
  }
}

}  // namespace velmora::cli
