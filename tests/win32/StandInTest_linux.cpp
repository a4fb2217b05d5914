// What only the Linux stand-ins have: the recorders and handle counts that tests of the rest of
// the program read, and the settings through which tests steer them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "win32/ProcAs.h"
#include "win32/Win32.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace {

// The live count covers the whole process, so the test measures against the value it found rather
// than against zero. One handle comes from the host and one from LocalAlloc called inside the
// plug-in; a rise of exactly two shows that both reach the same table.
TEST(LocalTable, CountsLiveHandlesOfHostAndPlugins) {
  const std::size_t before = VelmoraLocalLiveCount();
  HMODULE probe =
      LoadLibraryA(VELMORA_TEST_PLUGIN_DIR VELMORA_TEST_DIR_SEPARATOR "probe_plugin.spi");
  ASSERT_NE(probe, nullptr);
  auto allocate =
      win32::ProcAs<HLOCAL(WINAPI*)(DWORD, BYTE)>(GetProcAddress(probe, "ProbeAllocate"));
  ASSERT_NE(allocate, nullptr);

  HLOCAL mine = LocalAlloc(LHND, 8);
  HLOCAL theirs = allocate(8, 1);
  EXPECT_EQ(VelmoraLocalLiveCount(), before + 2);
  // The host releases a block the plug-in allocated, which works only because both sides share one
  // handle table.
  LocalFree(theirs);
  LocalFree(theirs);  // a double free must not count twice
  EXPECT_EQ(VelmoraLocalLiveCount(), before + 1);
  LocalFree(mine);
  EXPECT_EQ(VelmoraLocalLiveCount(), before);
  FreeLibrary(probe);
}

// If a freed handle value came straight back, a late LocalFree of the old handle would release
// someone else's new block.
TEST(LocalTable, FreedHandlesAreNotHandedOutAgainAtOnce) {
  HLOCAL first = LocalAlloc(LMEM_MOVEABLE, 4);
  LocalFree(first);
  HLOCAL second = LocalAlloc(LMEM_MOVEABLE, 4);
  EXPECT_NE(second, first) << "a stale handle must stay bad";
  // LocalFree returns null on success and the handle itself on failure, so getting first back
  // means the stale handle was refused and second is still live.
  EXPECT_EQ(LocalFree(first), first);
  LocalFree(second);
}

// LoadLibraryA gives one reference and the first FreeLibrary uses it up. GetModuleHandleA adds no
// reference, so the executable's handle has none to give back.
TEST(Module, FreeLibraryRefusesHandlesWithoutReference) {
  HMODULE probe =
      LoadLibraryA(VELMORA_TEST_PLUGIN_DIR VELMORA_TEST_DIR_SEPARATOR "probe_plugin.spi");
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(FreeLibrary(probe));
  EXPECT_FALSE(FreeLibrary(probe)) << "no reference left; dlclose is not reached";
  EXPECT_FALSE(FreeLibrary(GetModuleHandleA(nullptr))) << "the executable was never loaded";
}

TEST(SystemFolders, ComeFromTheEnvironment) {
  struct Case {
    const char* variable;
    UINT(WINAPI* query)(LPSTR, UINT);
  };
  for (const Case c : {Case{"VELMORA_SYSTEMDIR", GetSystemDirectoryA},
                       Case{"VELMORA_WINDOWSDIR", GetWindowsDirectoryA}}) {
    SCOPED_TRACE(c.variable);
    char folder[MAX_PATH] = {};
    setenv(c.variable, "/opt/velmora/folder", 1);
    // The path has 4 + 8 + 7 = 19 characters; the NUL is written but not counted.
    EXPECT_EQ(c.query(folder, sizeof folder), 19u);
    EXPECT_STREQ(folder, "/opt/velmora/folder");
    setenv(c.variable, "", 1);
    EXPECT_EQ(c.query(folder, sizeof folder), 0u) << "set but empty: the call fails";
    // The variable must go away entirely, because a set but empty one would make later folder
    // queries in this process fail.
    unsetenv(c.variable);
  }
}

// 65001 is the number Windows gives the UTF-8 code page.
TEST(CodePage, IsUtf8) { EXPECT_EQ(GetACP(), 65001u); }

// Only the value below Software\A\B is written, yet its parent can be opened. Clearing removes the
// keys and also closes the handles still open on them.
TEST(RegistryStandIn, CountsOpenKeysAndClears) {
  VelmoraRegClear();
  VelmoraRegSetString("Software\\A\\B", "Path", "/x");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\A", 0, KEY_READ, &key), ERROR_SUCCESS)
      << "keys on the way to a value exist";
  EXPECT_EQ(VelmoraRegOpenKeyCount(), 1u);
  VelmoraRegClear();
  EXPECT_EQ(VelmoraRegOpenKeyCount(), 0u);
  // The clear has already ended this handle, so closing it now must report an error and not lower
  // the count a second time.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\A", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
}

TEST(ShellRecorder, RecordsEachShellExecuteWithNullsKept) {
  VelmoraShellCalls().clear();
  // The window is only a recognisable number to find again in the record; no real window stands
  // behind it.
  const auto window = reinterpret_cast<HWND>(std::uintptr_t{0x77});
  HINSTANCE result = ShellExecuteA(window, "open", "/app/help.htm", nullptr, "/app", SW_SHOW);
  // ShellExecute reports errors as values up to 32, so anything above that means success.
  EXPECT_GT(reinterpret_cast<std::uintptr_t>(result), 32u) << "a success value";
  ShellExecuteA(nullptr, nullptr, "mailto:a@b", "", nullptr, SW_SHOWNORMAL);

  const auto& calls = VelmoraShellCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].window, window);
  EXPECT_EQ(calls[0].operation, "open");
  EXPECT_EQ(calls[0].file, "/app/help.htm");
  EXPECT_EQ(calls[0].parameters, std::nullopt);
  EXPECT_EQ(calls[0].directory, "/app");
  EXPECT_EQ(calls[0].showCommand, SW_SHOW);
  EXPECT_EQ(calls[1].operation, std::nullopt);
  EXPECT_EQ(calls[1].parameters, "") << "an empty text is not a null one";
}

TEST(DropStandIn, HandsOutNamesAsDragQueryFileDoes) {
  const std::size_t before = VelmoraLiveDropCount();
  HDROP drop = VelmoraCreateDrop({"/data/a.bmp", "/data/longer-name.bmp"});
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  EXPECT_EQ(DragQueryFileA(drop, 1, nullptr, 0), 21u) << "length without the NUL";

  char name[256];
  EXPECT_EQ(DragQueryFileA(drop, 0, name, sizeof name), 11u);
  EXPECT_STREQ(name, "/data/a.bmp");
  // Six bytes hold five characters and the NUL, so the 21-character name is cut to "/data" and the
  // call returns the 5 characters copied.
  EXPECT_EQ(DragQueryFileA(drop, 1, name, 6), 5u) << "cut to the buffer, with NUL";
  EXPECT_STREQ(name, "/data");
  EXPECT_EQ(DragQueryFileA(drop, 2, name, sizeof name), 0u) << "no such index";

  DragFinish(drop);
  EXPECT_EQ(VelmoraLiveDropCount(), before);
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u) << "finished drops are gone";
}

// The list is cleared first because it is shared by the process and would otherwise still hold
// calls from other tests.
TEST(DropStandIn, RecordsDragAcceptFiles) {
  VelmoraDragAcceptCalls().clear();
  const auto window = reinterpret_cast<HWND>(std::uintptr_t{0x99});
  DragAcceptFiles(window, TRUE);
  ASSERT_EQ(VelmoraDragAcceptCalls().size(), 1u);
  EXPECT_EQ(VelmoraDragAcceptCalls()[0].window, window);
  EXPECT_TRUE(VelmoraDragAcceptCalls()[0].accept);
}

// A 3x2 bottom-up 8-bit DIB with a two-colour table, as a plug-in graphic draws one.
struct SmallDib {
  // Header and colours sit in one struct because a BITMAPINFO pointer expects the table directly
  // behind the header: 40 + 2 * 4 = 48 bytes.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info{};
  BYTE bits[2][4] = {{0, 1, 0, 0}, {1, 1, 0, 0}};  // rows padded to 4 bytes
  SmallDib() {
    // The positive height 2 makes the rows bottom-up. The later 2 is the number of colours used;
    // with 0 there, an 8-bit image would claim 256 entries and a reader would run past this
    // struct.
    info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 2, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
    info.colors[1] = RGBQUAD{255, 255, 255, 0};
  }
};

TEST(GdiRecorder, RecordsStretchDIBitsWithACopyOfTheImage) {
  VelmoraGdiCalls().clear();
  SmallDib dib;
  const auto dc = reinterpret_cast<HDC>(std::uintptr_t{0x55});
  const auto* info = reinterpret_cast<const BITMAPINFO*>(&dib.info);
  // The return value is the number of source rows taken, 2, and not the stretched height of 4.
  EXPECT_EQ(StretchDIBits(dc, 10, 20, 6, 4, 0, 0, 3, 2, dib.bits, info, DIB_RGB_COLORS, SRCCOPY),
            2);
  std::memset(dib.bits, 9, sizeof dib.bits);  // the record holds its own copy

  ASSERT_EQ(VelmoraGdiCalls().size(), 1u);
  const VelmoraGdiCall& call = VelmoraGdiCalls()[0];
  EXPECT_EQ(call.name, "StretchDIBits");
  // The arguments are recorded in the order of the API call: 1 is the target x, 4 the target
  // height, 8 the source height and 12 the raster operation.
  ASSERT_EQ(call.args.size(), 13u);
  EXPECT_EQ(call.args[1], 10);
  EXPECT_EQ(call.args[4], 4);
  EXPECT_EQ(call.args[8], 2);
  EXPECT_EQ(call.args[12], std::int64_t{SRCCOPY});
  EXPECT_EQ(call.block.size(), sizeof dib.info);
  // Two rows of 4 bytes give 8, so the padding is recorded too. A recorder that kept only the
  // pointer would show nines here.
  EXPECT_EQ(call.bits, (std::vector<std::uint8_t>{0, 1, 0, 0, 1, 1, 0, 0}));
}

TEST(GdiRecorder, RecordsPaletteCallsAndCountsLivePalettes) {
  VelmoraGdiCalls().clear();
  const std::size_t before = VelmoraGdiLiveObjects();
  // LOGPALETTE declares room for one entry only, so this struct repeats its layout with two: 4 + 2
  // * 4 = 12 bytes.
  struct {
    WORD version, count;
    PALETTEENTRY entries[2];
  } block{0x300, 2, {{1, 2, 3, 0}, {4, 5, 6, 0}}};
  HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&block));
  EXPECT_EQ(VelmoraGdiLiveObjects(), before + 1);
  const auto dc = reinterpret_cast<HDC>(std::uintptr_t{0x66});
  SelectPalette(dc, palette, TRUE);
  DeleteObject(palette);
  EXPECT_EQ(VelmoraGdiLiveObjects(), before);

  const auto& calls = VelmoraGdiCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].name, "CreatePalette");
  EXPECT_EQ(calls[0].block.size(), sizeof block);
  // Handles are recorded as plain integers, so the palette is widened the same way before
  // comparing.
  EXPECT_EQ(calls[0].result, static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(palette)));
  EXPECT_EQ(calls[1].name, "SelectPalette");
  EXPECT_EQ(calls[1].args[2], TRUE) << "as background palette";
  EXPECT_EQ(calls[2].name, "DeleteObject");
  EXPECT_EQ(calls[2].result, TRUE);
}

}  // namespace
