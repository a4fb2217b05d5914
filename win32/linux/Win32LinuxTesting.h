// Test-side controls of the Linux Win32 stand-ins: fill the in-memory registry, read what the
// shell and GDI stand-ins were asked to do, and count live handles. Linux builds only; a test
// that includes this header is a *_linux.cpp test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win32/Win32.h"

// Number of live LocalAlloc handles in the one table that host and plug-ins share.
extern "C" std::size_t VelmoraLocalLiveCount(void);

// Modules: while `unknown` holds, GetModuleFileNameA reports no path (returns 0) for the modules
// that LoadLibraryA loaded; the main program's path stays known.
void VelmoraSetModulePathsUnknown(bool unknown);

// Registry: HKEY_CURRENT_USER only. `subkey` like "Software\\Takechin\\Susie\\Plug-in" (levels
// separated by '\', case-insensitive); intermediate keys exist implicitly. `type` is REG_SZ or
// REG_EXPAND_SZ; the value is stored with its NUL, as RegSetValueExA would store it.
void VelmoraRegSetString(const std::string& subkey, const std::string& name,
                         const std::string& value, DWORD type = REG_SZ);
void VelmoraRegSetDword(const std::string& subkey, const std::string& name, DWORD value);
// Removes every key and value; keys still open become bad handles.
void VelmoraRegClear();
// Number of keys opened with RegOpenKeyExA and not closed yet.
std::size_t VelmoraRegOpenKeyCount();

// One ShellExecuteA call; a null text argument is std::nullopt.
struct VelmoraShellCall {
  HWND window;
  std::optional<std::string> operation;
  std::optional<std::string> file;
  std::optional<std::string> parameters;
  std::optional<std::string> directory;
  INT showCommand;
};
// Every ShellExecuteA call so far, oldest first; tests may clear it.
std::vector<VelmoraShellCall>& VelmoraShellCalls();

// Drag and drop: an HDROP as the shell hands one to WM_DROPFILES, holding `names`. It lives until
// DragFinish.
HDROP VelmoraCreateDrop(const std::vector<std::string>& names);
std::size_t VelmoraLiveDropCount();
// Runs before every DragQueryFileA on a live drop answers (an empty hook: none); a test may look
// at the program's state from inside its drop handler, or throw to interrupt it.
void VelmoraSetDropQueryHook(std::function<void(HDROP drop, UINT index)> hook);
struct VelmoraDragAccept {
  HWND window;
  BOOL accept;
};
// Every DragAcceptFiles call so far, oldest first; tests may clear it.
std::vector<VelmoraDragAccept>& VelmoraDragAcceptCalls();

// One GDI call. `args` are the arguments in the order of the signature, handles and pointers as
// their address values; `result` is what the call returned. Blocks that a pointer argument
// pointed to are copied at the time of the call:
//   CreatePalette      block = the LOGPALETTE header and its entries
//   StretchDIBits      block = the BITMAPINFO header and colour table; bits = the pixel rows
//   GetPaletteEntries  block = the entries handed out
struct VelmoraGdiCall {
  std::string name;
  std::vector<std::int64_t> args;
  std::int64_t result;
  std::vector<std::uint8_t> block;
  std::vector<std::uint8_t> bits;
};
// Every GDI call so far, oldest first; tests may clear it.
std::vector<VelmoraGdiCall>& VelmoraGdiCalls();
// Number of GDI objects (palettes) created and not deleted yet.
std::size_t VelmoraGdiLiveObjects();
