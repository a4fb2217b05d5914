// The plug-in wrappers against the real test plug-ins: which class CreateSPI builds, what a
// wrapper reads at construction, how its methods call the entry points, and how plug-ins that
// are refused or broken are handled.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <typeinfo>
#include <utility>

#include "spi/SPIs.h"
#include "tests/support/Platform.h"
#include "tests/support/Plugins.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"
#include "vcl/rtl/TextConv.h"

namespace spi {
namespace {

using test_support::PluginPath;

// One row per test plug-in. When expected is null the test returns early, so apiVersion and usable
// are read just for plug-ins that are accepted.
struct KindCase {
  const char* plugin;
  TSPIClass expected;  // nullptr: CreateSPI refuses the plug-in
  const char* apiVersion;
  bool usable;
};

class CreateSPIKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(CreateSPIKind, BuildsTheClassThatTheApiKindNames) {
  const KindCase& c = GetParam();
  const std::unique_ptr<TSPI> spi = CreateSPI(PluginPath(c.plugin));
  // A refused plug-in has no wrapper to question, so this branch must return before the
  // dereferences below.
  if (c.expected == nullptr) {
    EXPECT_EQ(spi, nullptr);
    return;
  }
  ASSERT_NE(spi, nullptr);
  // Class references are compared for identity, so a wrapper of a base or derived class fails
  // here. The class name is printed because the bare pointers would tell nothing.
  EXPECT_EQ(spi->ClassType(), c.expected) << spi->ClassType()->Name;
  EXPECT_EQ(spi->APIVersion(), c.apiVersion);
  EXPECT_EQ(spi->Usable(), c.usable);
  EXPECT_NE(spi->Handle(), nullptr);
}

// The last argument turns the plug-in name into the test's name, so a plug-in may appear in one
// row only and its name must consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Plugins, CreateSPIKind,
    ::testing::Values(KindCase{"spis_in_basic", TInSPI::StaticClass(), "00IN", true},
                      // Kinds compare case-sensitively: "00in" is no input plug-in.
                      KindCase{"spis_in_lower", TSPI::StaticClass(), "00in", false},
                      KindCase{"spis_no_kind", TSPI::StaticClass(), "", false},
                      KindCase{"spis_in_nopreview", TInSPI::StaticClass(), "00IN", true},
                      KindCase{"spis_in_nopicture", nullptr, "", false},
                      KindCase{"spis_am", TAmSPI::StaticClass(), "00AM", true},
                      // GetFile is required for archives although the host never calls it.
                      KindCase{"spis_am_nogetfile", nullptr, "", false},
                      // Nothing but GetPluginInfo is needed for "00XN".
                      KindCase{"spis_xn", TXnSPI::StaticClass(), "00XN", false},
                      KindCase{"spis_no_info", nullptr, "", false}),
    [](const auto& info) { return std::string(info.param.plugin); });

// A missing file and a file that is not a module both give null rather than an exception. The TSPI
// constructor, in contrast, raises ESPIFOpenErrorSPI for a missing file.
TEST(CreateSPI, ReturnsNilForFilesThatAreNoLoadableModule) {
  test_support::TempFolder folder;
  EXPECT_EQ(CreateSPI(folder.Path() + "missing.spi"), nullptr);
  EXPECT_EQ(CreateSPI(folder.Write("text.spi", "not a module")), nullptr);
}

// CreateSPI first builds a probe to learn the kind and then the wrapper it returns. The log and
// the load state together show how the two builds overlap.
TEST(CreateSPI, LoadsTwiceAndReadsTwoSeriesButLeavesOneLoadReference) {
  test_support::EventLog log;
  const String path = PluginPath("spis_logged_a");
  std::unique_ptr<TSPI> spi = CreateSPI(path);
  ASSERT_NE(spi, nullptr);
  // The system loader runs a module's start-up once however often it is loaded; the two
  // builds show as two complete series of GetPluginInfo calls.
  const std::vector<std::string> series{"a info 0", "a info 1", "a info 2", "a info 3", "a info 4"};
  // The whole log is 1 + 2 * 5 = 11 lines. A "a detach" between the two series would mean that the
  // module was fully unloaded before the second build, and its start-up would then run again.
  std::vector<std::string> expected{"a attach"};
  for (int build = 0; build < 2; ++build)
    expected.insert(expected.end(), series.begin(), series.end());
  EXPECT_EQ(log.Lines(), expected);
  // The probe's unload dropped one of two references: the module stays until the wrapper goes.
  EXPECT_TRUE(test_support::IsModuleLoaded(spi->FileName()));
  // From here on the local path has to stand in for spi->FileName(), as the wrapper is gone.
  spi.reset();
  EXPECT_EQ(log.Lines().back(), "a detach");
  EXPECT_FALSE(test_support::IsModuleLoaded(path));
}

TEST(TSPI, ReadsFileNameDescriptionAndFormatEntries) {
  const String path = PluginPath("spis_letters");
  const std::unique_ptr<TSPI> spi = TSPI::Create(path);
  // Compared without regard to case, as the wrapper may hold another spelling of the same path.
  EXPECT_TRUE(vcl::SameText(spi->FileName(), path)) << spi->FileName();
  EXPECT_EQ(spi->PluginInfo(), "Velmora test plug-in");
  // The last mask list, "*.g", comes without its description and is dropped.
  const std::vector<String> masks{"*.a;*.b;*.c", "*.d;", "*.e;;*.f", " raw"};
  // Masks and descriptions are parallel lists: the entry at one index in both belongs to one
  // format. The mask texts are kept as the plug-in gave them, so the trailing semicolon of "*.d;"
  // and the leading space of " raw" stay.
  const std::vector<String> descriptions{"Letters", "Trailing semicolon", "Two semicolons",
                                         "No dot"};
  EXPECT_EQ(spi->Extensions().Items(), masks);
  EXPECT_EQ(spi->Descriptions().Items(), descriptions);
}

TEST(TSPI, TakesNoMoreThanTheOfferedBytesOfAnUnterminatedText) {
  const std::unique_ptr<TSPI> spi = TSPI::Create(PluginPath("spis_no_nul"));
  // With no terminator to stop at, the length has to come from the size offered: exactly 255
  // characters, with nothing read from behind them.
  EXPECT_EQ(spi->PluginInfo(), String(255, 'x'));
}

// The count is in characters, not bytes: "ぁ" takes three bytes in a UTF-8 String, so 127 of them
// make 381 bytes. A count of zero gives an empty string.
String Repeated(const String& text, int count) {
  String out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// Cut to the 255 bytes offered, an unterminated text still ends between two characters of the
// ANSI code page; what the plug-in writes depends on the code page (SPI_NO_NUL_CUT).
TEST(TSPI, CutsAnUnterminatedTextBetweenTwoCharacters) {
  String info;
  String masks;
  // The converted character reveals the code page: two bytes 82 9F in Shift-JIS, the unchanged
  // text in UTF-8. A failed conversion is an empty optional, which equals neither and leads to the
  // skip.
  const std::optional<std::string> smallA = vcl::Utf8ToAnsi("ぁ");
  if (smallA == "\x82\x9F") {
    // In Shift-JIS 127 characters fill bytes 0 to 253, so byte 254 holds half a character and is
    // dropped. With the one-byte "x" in front, 1 + 127 * 2 = 255 bytes fit exactly and nothing may
    // be cut.
    info = Repeated("ぁ", 127);         // not the lead byte at 254
    masks = "x" + Repeated("ぁ", 127);  // the trail byte at 254, of a lead byte's value, kept
  } else if (smallA == "ぁ") {
    // In UTF-8 "é" has two bytes, so 127 of them end at byte 253 and a lone lead byte at 254 is
    // dropped. "あ" has three: 1 + 84 * 3 = 253 bytes are whole, and the two left over are the
    // start of an incomplete character.
    info = Repeated("é", 127);
    masks = "x" + Repeated("あ", 84);  // not the two bytes of a third at 253 and 254
  } else {
    GTEST_SKIP() << "the ANSI code page is neither Shift-JIS nor UTF-8";
  }
  const std::unique_ptr<TSPI> spi = TSPI::Create(PluginPath("spis_no_nul_cut"));
  EXPECT_EQ(spi->PluginInfo(), info);
  ASSERT_EQ(spi->Extensions().Count(), 1);
  EXPECT_EQ(spi->Extensions()[0], masks);
}

// The plug-in never signals an end, so the wrapper's own limit of 1024 entries has to stop the
// loop. Both lists must stop at the same length to stay parallel.
TEST(TSPI, StopsReadingFormatEntriesOfAPluginThatAnswersEveryNumber) {
  const std::unique_ptr<TSPI> spi = TSPI::Create(PluginPath("spis_endless"));
  EXPECT_EQ(spi->Extensions().Count(), 1024);
  EXPECT_EQ(spi->Descriptions().Count(), 1024);
}

// The constructor runs the CheckAPIs of the class that is built, whatever the kind says.
struct RefusalCase {
  const char* plugin;
  TSPIClass cls;
  // The entry point the message must name. If several are absent, the order in which CheckAPIs
  // looks for them decides which one this is.
  const char* missing;
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, NamesTheFirstMissingEntryPointAndTheModule) {
  const RefusalCase& c = GetParam();
  const String path = PluginPath(c.plugin);
  try {
    // Creating through the class reference goes round CreateSPI's choice of class, so a plug-in
    // can be paired with a class its kind does not ask for.
    c.cls->Create(path);
    FAIL() << "no exception";
  } catch (const ESPIInvalidAPI& e) {
    const String expected = String(c.missing) + "は[" + path + "]では使えないSusie Plugin APIです";
    EXPECT_TRUE(vcl::SameText(e.Message(), expected)) << e.Message();
  }
  // The module was loaded before its entry points could be checked, so a constructor that raises
  // must also give its load reference back.
  EXPECT_FALSE(test_support::IsModuleLoaded(path));
}

// The test name joins class and plug-in, because "spis_xn" is used with two classes and its name
// alone would not be unique.
INSTANTIATE_TEST_SUITE_P(
    Classes, Refusal,
    ::testing::Values(RefusalCase{"spis_no_info", TSPI::StaticClass(), "GetPluginInfo"},
                      RefusalCase{"spis_xn", TLoaderSPI::StaticClass(), "IsSupported"},
                      RefusalCase{"spis_xn", TInSPI::StaticClass(), "IsSupported"},
                      RefusalCase{"spis_in_nopicture", TInSPI::StaticClass(), "GetPicture"},
                      RefusalCase{"spis_in_basic", TAmSPI::StaticClass(), "GetArchiveInfo"},
                      RefusalCase{"spis_am_nogetfile", TAmSPI::StaticClass(), "GetFile"}),
    [](const auto& info) { return std::string(info.param.cls->Name) + "_" + info.param.plugin; });

TEST(TSPI, ConstructorNamesTheFileItCouldNotLoad) {
  test_support::TempFolder folder;
  const String path = folder.Path() + "missing.spi";
  try {
    TSPI::Create(path);
    FAIL() << "no exception";
  } catch (const ESPIFOpenErrorSPI& e) {
    EXPECT_EQ(e.Message(), path + ":Susie Pluginがロードできませんでした");
  }
}

// The three wrappers share one plug-in, so the differing answers come from the class alone:
// TLoaderSPI and TSPI say false even for a plug-in that TInSPI can use.
TEST(TSPI, UsableIsTheAnswerOfTheBuiltClass) {
  EXPECT_FALSE(TLoaderSPI::Create(PluginPath("spis_in_basic"))->Usable());
  EXPECT_FALSE(TSPI::Create(PluginPath("spis_in_basic"))->Usable());
  EXPECT_TRUE(TInSPI::Create(PluginPath("spis_in_basic"))->Usable());
}

// An export that is absent gives a null pointer and no exception. Callers therefore have to test
// the result before they call through it.
TEST(TSPI, GetProcFindsExportsByExactName) {
  const std::unique_ptr<TSPI> spi = TSPI::Create(PluginPath("spis_in_basic"));
  EXPECT_NE(spi->GetProc("GetPicture"), nullptr);
  EXPECT_EQ(spi->GetProc("getpicture"), nullptr);
  EXPECT_EQ(spi->GetProc("GetFile"), nullptr);
}

// ---- Wrapper methods: arguments in order, result unchanged (the plug-ins echo them) ----------

std::int32_t WINAPI AnswerWithSum(std::int32_t num, std::int32_t denom, SusieValue data) {
  // The sum depends on all three arguments, so a wrong callback or a lost data value changes the
  // result the plug-in hands back.
  return num + denom + static_cast<std::int32_t>(data);
}

TEST(TInSPI, MethodsPassTheirArgumentsAndReturnTheResult) {
  const std::unique_ptr<TInSPI> spi = TInSPI::Create(PluginPath("spis_in_basic"));
  // The first byte is 7 and the rest are zero. Expected results such as 3007 combine the name's
  // length, 3 for "abc", with this byte, so both arguments are checked by one number.
  const unsigned char header[2048] = {7};
  EXPECT_EQ(spi->IsSupported("abc", reinterpret_cast<SusieValue>(header)), 3007);

  TPictureInfo info{};
  EXPECT_EQ(spi->GetPictureInfo("Z", 128, kSusieInputMemory, &info), 129);
  EXPECT_EQ(info.left, 128);
  EXPECT_EQ(info.top, 1);
  EXPECT_EQ(info.width, 'Z');

  HLOCAL bitmapInfo = nullptr;
  HLOCAL bits = nullptr;
  EXPECT_EQ(spi->GetPicture("f", 5, kSusieInputFile, &bitmapInfo, &bits, AnswerWithSum, 30), 35);
  // The plug-in stores small numbers in the handles to echo its arguments. They are no memory
  // blocks, so the test must not free them.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bitmapInfo), 5u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bits), 0u);
  // Length and data are as in the GetPicture call, yet the answer is 136 instead of 35. The two
  // entry points answer differently, so a wrapper that mixed them up would fail.
  EXPECT_EQ(spi->GetPreview("f", 5, kSusieInputMemory, &bitmapInfo, &bits, AnswerWithSum, 30), 136);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bits), 1u);
}

TEST(TInSPI, WideMethodsPassTheirArgumentsAndReturnTheResult) {
  const std::unique_ptr<TInSPI> spi = TInSPI::Create(PluginPath("spis_in_wide"));
  EXPECT_TRUE(spi->HasWideFileInput());
  // The array is zero-filled and one element longer than the 255 offered, so the text is
  // terminated even if the plug-in fills all of them. The result 20 is the length of "Velmora test
  // plug-in".
  wchar_t text[256] = {};
  EXPECT_EQ(spi->GetPluginInfoW(1, text, 255), 20);
  EXPECT_EQ(std::wstring(text), L"Velmora test plug-in");

  const unsigned char header[2048] = {7};
  // The wide entry points answer with 1000000 added: 1004007 is that plus 4 * 1000 for "abcd" plus
  // the header byte 7. A wide method that fell back on the ANSI export would return 4007.
  EXPECT_EQ(spi->IsSupportedW(L"abcd", reinterpret_cast<SusieValue>(header)), 1004007);
  TPictureInfo info{};
  EXPECT_EQ(spi->GetPictureInfoW(L"Z", 128, kSusieInputFile, &info), 1000129);
  EXPECT_EQ(info.left, 128);
  EXPECT_EQ(info.top, 0);
  EXPECT_EQ(info.width, 'Z');
  HLOCAL bitmapInfo = nullptr;
  HLOCAL bits = nullptr;
  EXPECT_EQ(spi->GetPictureW(L"f", 5, kSusieInputFile, &bitmapInfo, &bits, AnswerWithSum, 30),
            1000035);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bitmapInfo), 5u);
  EXPECT_EQ(spi->GetPreviewW(L"f", 6, kSusieInputMemory, &bitmapInfo, &bits, AnswerWithSum, 30),
            1000137);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bits), 1u);
}

// None of the wide entry points is required; a plug-in without them keeps the ANSI ones alone.
TEST(TInSPI, WideMethodsOfAPluginWithoutThemRaiseInvalidAPI) {
  const std::unique_ptr<TInSPI> spi = TInSPI::Create(PluginPath("spis_in_basic"));
  EXPECT_FALSE(spi->HasWideFileInput());
  wchar_t text[256] = {};
  const unsigned char header[2048] = {};
  TPictureInfo info{};
  HLOCAL bitmapInfo = nullptr;
  HLOCAL bits = nullptr;
  // Each call is wrapped with the name its message must contain, so one loop can check methods of
  // different signatures.
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"GetPluginInfoW", [&] { spi->GetPluginInfoW(1, text, 255); }},
      {"IsSupportedW", [&] { spi->IsSupportedW(L"a", reinterpret_cast<SusieValue>(header)); }},
      {"GetPictureInfoW", [&] { spi->GetPictureInfoW(L"a", 0, kSusieInputFile, &info); }},
      {"GetPictureW",
       [&] { spi->GetPictureW(L"a", 0, kSusieInputFile, &bitmapInfo, &bits, nullptr, 0); }},
      {"GetPreviewW",
       [&] { spi->GetPreviewW(L"a", 0, kSusieInputFile, &bitmapInfo, &bits, nullptr, 0); }},
  };
  for (const auto& [name, call] : calls) {
    try {
      call();
      // ADD_FAILURE, unlike FAIL, does not leave the function, so the remaining methods are still
      // checked.
      ADD_FAILURE() << name << ": no exception";
    } catch (const ESPIInvalidAPI& e) {
      EXPECT_EQ(e.Message(),
                String(name) + "は[" + spi->FileName() + "]では使えないSusie Plugin APIです");
    }
  }
  EXPECT_EQ(bitmapInfo, nullptr);
}

// GetPreview is optional: its absence does not stop the wrapper from being built as a TInSPI and
// shows when the method is called.
TEST(TInSPI, GetPreviewOfAPluginWithoutPreviewRaisesInvalidAPI) {
  const String path = PluginPath("spis_in_nopreview");
  const std::unique_ptr<TSPI> spi = CreateSPI(path);
  // This assertion must come before the static_cast below, which is valid only if the object
  // really is a TInSPI.
  ASSERT_NE(dynamic_cast<TInSPI*>(spi.get()), nullptr);
  HLOCAL bitmapInfo = nullptr;
  HLOCAL bits = nullptr;
  try {
    static_cast<TInSPI&>(*spi).GetPreview("f", 0, kSusieInputFile, &bitmapInfo, &bits, nullptr, 0);
    FAIL() << "no exception";
  } catch (const ESPIInvalidAPI& e) {
    EXPECT_EQ(e.Message(), "GetPreviewは[" + spi->FileName() + "]では使えないSusie Plugin APIです");
  }
  // The exception came before anything was written to the output handles.
  EXPECT_EQ(bitmapInfo, nullptr);
}

// The relation covers indirect bases and runs one way: TInSPI descends from TSPI through
// TLoaderSPI, but TSPI does not inherit from TInSPI.
TEST(TSPIClass, SubclassesInheritFromTheirBases) {
  EXPECT_TRUE(TInSPI::StaticClass()->InheritsFrom(TLoaderSPI::StaticClass()));
  EXPECT_TRUE(TAmSPI::StaticClass()->InheritsFrom(TSPI::StaticClass()));
  EXPECT_FALSE(TXnSPI::StaticClass()->InheritsFrom(TLoaderSPI::StaticClass()));
  EXPECT_FALSE(TSPI::StaticClass()->InheritsFrom(TInSPI::StaticClass()));
}

// ---- Faults inside a plug-in -------------------------------------------------------------

struct FaultCase {
  const char* plugin;
  // A pointer, because std::type_info cannot be copied into the table.
  const std::type_info* type;
  const char* message;  // after "<path>:"
};

class PluginFaultWhileProbed : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PluginFaultWhileProbed, PassesOutOfCreateSPIAsAnExceptionNamingTheFile) {
  const FaultCase& c = GetParam();
  const String path = PluginPath(c.plugin);
  try {
    CreateSPI(path);
    FAIL() << "no exception";
  } catch (const vcl::EExternal& e) {
    // The handler catches by the common base, and typeid of the reference gives the type actually
    // thrown. An illegal instruction must arrive as EExternal itself, not as a class derived from
    // it.
    EXPECT_EQ(typeid(e), *c.type) << e.Message();
    EXPECT_TRUE(vcl::SameText(e.Message(), path + ":" + c.message)) << e.Message();
  }
  // The partly built probe was freed, and the process goes on: the next plug-in loads.
  EXPECT_FALSE(test_support::IsModuleLoaded(path));
  EXPECT_NE(CreateSPI(PluginPath("spis_in_basic")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Plugins, PluginFaultWhileProbed,
                         ::testing::Values(FaultCase{"spis_fault_access",
                                                     &typeid(vcl::EAccessViolation),
                                                     "Susie Plugin内でアクセス違反が起きました"},
                                           FaultCase{"spis_fault_divide", &typeid(vcl::EDivByZero),
                                                     "Susie Plugin内でゼロによる除算が起きました"},
                                           FaultCase{"spis_fault_illegal", &typeid(vcl::EExternal),
                                                     "Susie Plugin内で不正な命令が実行されました"}),
                         [](const auto& info) { return std::string(info.param.plugin); });

// Alternating the two faults over three rounds shows that handling one leaves the process ready
// for the next, of the same or the other kind. A handler that worked just once would fail in the
// second round.
TEST(PluginFault, RepeatedFaultsAreEachCaught) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_THROW(CreateSPI(PluginPath("spis_fault_access")), vcl::EAccessViolation);
    EXPECT_THROW(CreateSPI(PluginPath("spis_fault_divide")), vcl::EDivByZero);
  }
}

}  // namespace
}  // namespace spi
