// What only real Windows shows of the main window: its window registered as a drop target,
// dropped names that the ANSI code page cannot hold, and a destination that the system itself
// refuses to replace (a file held open by another handle).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AboutForm.h"
#include "app/MainForm.h"
#include "app/ResultForm.h"
#include "tests/app/DropFiles.h"
#include "tests/app/ProgramFixture.h"
#include "vcl/rtl/TextConv.h"

namespace {

using namespace vcl;
using namespace velmora;
using test_support::CreateDrop;
using test_support::GreyImage;
using test_support::LiveDropCount;
using test_support::ProgramWindows;
using test_support::ReadBytes;
using test_support::SendDrop;
using test_support::TempFolder;

bool AcceptsFiles(HWND window) {
  return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
}

TEST(MainWindowOnWindows, OnlyTheMainWindowIsADropTarget) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  EXPECT_TRUE(AcceptsFiles(Form1->Handle()));
  EXPECT_FALSE(AcceptsFiles(Form2->Handle()));
  EXPECT_FALSE(AcceptsFiles(Form3->Handle()));
}

TEST(MainWindowOnWindows, DroppedNamesWithoutAnAnsiFormArriveIntact) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  std::wstring longThai;
  for (int i = 0; i < 300; ++i) longThai += static_cast<wchar_t>(0x0E01 + i % 40);
  struct Case {
    const char* why;
    std::wstring name;
    std::wstring kept;
  };
  const Case cases[] = {
      {"Thai", L"C:\\\x0E20\x0E32\x0E1E\\\x0E20\x0E32\x0E1E\x0E16\x0E48\x0E32\x0E22.bmp", {}},
      {"emoji", L"C:\\pics\\\xD83D\xDE00\xD83C\xDF04.bmp", {}},
      {"Japanese", L"C:\\\x753B\x50CF\\\x30D5\x30A1\x30A4\x30EB.bmp", {}},
      {"Latin", L"C:\\pics\\plain.bmp", {}},
      {"300 Thai letters: 255 kept", longThai, longThai.substr(0, 255)},
  };
  std::vector<std::string> names;
  for (const Case& c : cases) names.push_back(WideToUtf8(c.name));
  SendDrop(*Form1, CreateDrop(names));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::wstring& expected = cases[i].kept.empty() ? cases[i].name : cases[i].kept;
    EXPECT_EQ(Form1->StringGrid1->Cells(2, static_cast<int>(i) + 1), WideToUtf8(expected))
        << cases[i].why;
  }
  EXPECT_TRUE(w.errorBoxes.empty());
  EXPECT_EQ(LiveDropCount(), 0u);
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

// Another program's handle on a file, shared for reading and writing but not for deleting or
// renaming over it, for the length of a test.
class HeldOpen {
 public:
  explicit HeldOpen(const std::string& path)
      : handle_(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldOpen() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// The system refuses to rename the finished file over one that is held open: the write itself
// succeeded, the replacement fails. (A read-only destination would be refused by Windows too,
// but Wine's MoveFileEx replaces it, so that case cannot be shown here.)
TEST(MainWindowOnWindows, ADestinationHeldOpenElsewhereKeepsItsBytesAndNoTemporaryFileStays) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  TempFolder in;
  w.SetRow(1, "1", in.Bmp("in.bmp", GreyImage::Uniform(6, 4, 90)));
  w.Press(*Form1->BitBtn1);
  ASSERT_TRUE(w.errorBoxes.empty());

  TempFolder out;
  const std::vector<std::uint8_t> old(321, 0x5A);
  const std::string target = out.Write("old.bmp", old);
  {
    const HeldOpen held(target);
    ASSERT_TRUE(held.Held());
    Form1->SaveDialog1->Runner = [&](TFileDialogRequest& request) {
      request.FileName = target;
      return true;
    };
    w.Press(*Form1->BitBtn3);
    ASSERT_EQ(w.errorBoxes.size(), 1u);
    EXPECT_EQ(w.errorBoxes[0].text, "ファイル " + target + " を作成できません.");
    EXPECT_EQ(w.errorBoxes[0].cursor, crDefault);
  }
  EXPECT_EQ(ReadBytes(out.Native() / "old.bmp"), old);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(out.Path())) {
    files.push_back(entry.path().filename());
  }
  EXPECT_EQ(files, std::vector<std::filesystem::path>{"old.bmp"});
}

}  // namespace
