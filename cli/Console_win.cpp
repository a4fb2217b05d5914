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

// The C run-time's split of the wide command line (what a wmain gets), which no header declares.
struct StartupInfo {
  int newMode;
};
extern "C" int __cdecl __wgetmainargs(int* count, wchar_t*** arguments, wchar_t*** environment,
                                      int expandWildcards, StartupInfo* startup);

}  // namespace

// argv holds the ANSI code page's texts; the wide arguments hold every name. They are split by
// the same rules as argv (no wildcards expanded), by the C run-time rather than by
// CommandLineToArgvW, which would load the shell's DLL and with it the window libraries.
std::vector<std::string> CommandLineArguments(int, char**) {
  int count = 0;
  wchar_t** wide = nullptr;
  wchar_t** environment = nullptr;
  StartupInfo startup{};
  __wgetmainargs(&count, &wide, &environment, 0, &startup);
  std::vector<std::string> arguments;
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(vcl::WideToUtf8(wide[i]));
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
