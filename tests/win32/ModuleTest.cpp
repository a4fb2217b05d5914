// Loading a plug-in module: LoadLibraryA / GetProcAddress / GetModuleFileNameA / FreeLibrary
// with a real test plug-in, on Windows (under Wine) and on Linux.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/Platform.h"
#include "tests/support/Registry.h"
#include "win32/ProcAs.h"
#include "win32/Win32.h"

namespace {

// The tests load a real plug-in by this path, look up and call its exports, ask for its file name
// and follow its reference count down to unloading. LoadedProbe holds one load reference per test,
// so function pointers taken from the module are valid only while it lives. The reference count
// test loads and frees by hand instead, because it has to see the module after the last release.
// The path is also the exact text that GetModuleFileNameA is expected to return.
const std::string kProbePath =
    VELMORA_TEST_PLUGIN_DIR VELMORA_TEST_DIR_SEPARATOR "probe_plugin.spi";

using GetPluginInfoFn = int(WINAPI*)(int, LPSTR, int);
using ProbeAllocateFn = HLOCAL(WINAPI*)(DWORD, BYTE);

// One load reference for the length of a test.
class LoadedProbe {
 public:
  LoadedProbe() : module_(LoadLibraryA(kProbePath.c_str())) {}
  ~LoadedProbe() {
    // A failed load leaves a null handle, which holds no reference to give back.
    if (module_) FreeLibrary(module_);
  }
  // A copy would release the same reference a second time.
  LoadedProbe(const LoadedProbe&) = delete;
  LoadedProbe& operator=(const LoadedProbe&) = delete;
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

TEST(Module, LoadsAPluginAndFindsItsExportsByExactName) {
  LoadedProbe probe;
  ASSERT_NE(probe.get(), nullptr) << kProbePath;

  auto info = win32::ProcAs<GetPluginInfoFn>(GetProcAddress(probe.get(), "GetPluginInfo"));
  ASSERT_NE(info, nullptr);
  char text[256] = {};
  // The plug-in returns the length of its text, 4 for "00IN". Passing 255 for a buffer of 256
  // zeroed bytes keeps the last byte as a terminator.
  EXPECT_EQ(info(0, text, 255), 4);
  EXPECT_STREQ(text, "00IN");

  EXPECT_EQ(GetProcAddress(probe.get(), "getplugininfo"), nullptr) << "names are exact";
  EXPECT_EQ(GetProcAddress(probe.get(), "ConfigurationDlg"), nullptr) << "not exported";
  EXPECT_EQ(GetProcAddress(probe.get(), "LocalAlloc"), nullptr)
      << "imported by the plug-in, but not its export";
}

TEST(Module, NamesTheFileItWasLoadedFrom) {
  LoadedProbe probe;
  ASSERT_NE(probe.get(), nullptr);
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(probe.get(), path, sizeof path);
  EXPECT_EQ(length, kProbePath.size());
  EXPECT_EQ(std::string(path), kProbePath);
}

TEST(Module, CutsTheNameToTheBufferAndReturnsItsSize) {
  LoadedProbe probe;
  ASSERT_NE(probe.get(), nullptr);
  const auto full = static_cast<DWORD>(kProbePath.size());
  // The sizes cover a name that fits with its NUL, one that is short by just the NUL, and two hard
  // cuts. The guard byte at path[size] must lie inside the array, so the plug-in path may have at
  // most MAX_PATH - 1 characters.
  for (const DWORD size : {full + 1, full, DWORD{5}, DWORD{1}}) {
    SCOPED_TRACE(testing::Message() << "buffer of " << size);
    char path[MAX_PATH + 1];
    std::memset(path, '#', sizeof path);
    const DWORD length = GetModuleFileNameA(probe.get(), path, size);
    const DWORD expected = size > full ? full : size;
    EXPECT_EQ(length, expected);
    // A cut name is expected to fill the buffer without a NUL, so the length is given explicitly.
    // With a buffer of 5 the result is 5 and the first five characters are compared.
    EXPECT_EQ(std::string(path, expected), kProbePath.substr(0, expected));
    EXPECT_EQ(path[size], '#') << "nothing written past the buffer";
  }
  char unused[4];
  EXPECT_EQ(GetModuleFileNameA(probe.get(), unused, 0), 0u);
}

TEST(Module, NamesTheRunningExecutableForNull) {
  char path[1024] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  ASSERT_GT(length, 0u);
  const std::filesystem::path executable(std::string(path, length));
  EXPECT_TRUE(std::filesystem::is_regular_file(executable)) << path;
  // The stem leaves out the extension, so the same name fits an executable with .exe and one
  // without.
  EXPECT_EQ(executable.stem().string(), "win32_tests");
}

TEST(Module, EachLoadHoldsOneReference) {
  HMODULE first = LoadLibraryA(kProbePath.c_str());
  ASSERT_NE(first, nullptr);
  HMODULE second = LoadLibraryA(kProbePath.c_str());
  EXPECT_EQ(second, first);

  ASSERT_TRUE(FreeLibrary(first));
  EXPECT_TRUE(test_support::IsModuleLoaded(kProbePath)) << "one reference is left";
  EXPECT_NE(GetProcAddress(second, "GetPluginInfo"), nullptr);

  ASSERT_TRUE(FreeLibrary(second));
  EXPECT_FALSE(test_support::IsModuleLoaded(kProbePath)) << "the last reference unloads it";
  char path[MAX_PATH];
  // The handle is stale here and is passed on purpose, as a value that no longer names a module.
  EXPECT_EQ(GetModuleFileNameA(first, path, sizeof path), 0u) << "an unloaded module has no name";
}

TEST(Module, RefusesWhatIsNoModule) {
  const std::string junk = "not_a_library.spi";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load is tried.
  std::ofstream(junk) << "this is text, not a library";
  EXPECT_EQ(LoadLibraryA(junk.c_str()), nullptr);
  EXPECT_EQ(LoadLibraryA(VELMORA_TEST_PLUGIN_DIR VELMORA_TEST_DIR_SEPARATOR "missing.spi"),
            nullptr);
  EXPECT_EQ(LoadLibraryA(""), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
  EXPECT_EQ(GetProcAddress(nullptr, "GetPluginInfo"), nullptr);
  std::filesystem::remove(junk);
}

TEST(Module, PluginAndHostShareLocalMemory) {
  LoadedProbe probe;
  ASSERT_NE(probe.get(), nullptr);
  auto allocate = win32::ProcAs<ProbeAllocateFn>(GetProcAddress(probe.get(), "ProbeAllocate"));
  ASSERT_NE(allocate, nullptr);

  HLOCAL handle = allocate(32, 0xAB);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(LocalSize(handle), 32u);
  const auto* bytes = static_cast<const BYTE*>(LocalLock(handle));
  ASSERT_NE(bytes, nullptr);
  // The first and last of the 32 bytes are checked, so the fill must cover the whole block.
  EXPECT_EQ(bytes[0], 0xAB);
  EXPECT_EQ(bytes[31], 0xAB);
  LocalUnlock(handle);
  EXPECT_EQ(LocalFree(handle), nullptr) << "the host frees what the plug-in allocated";
}

}  // namespace
