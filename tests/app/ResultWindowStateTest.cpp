// The result window as its layout builds it, how completed runs show it, and Save image
// (BitBtn3Click) through the save dialog's Runner into real files of a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/ResultForm.h"
#include "tests/app/ProgramFixture.h"

namespace {

using namespace vcl;
using namespace velmora;
using test_support::GreyImage;
using test_support::ProgramWindows;
using test_support::ReadBytes;
using test_support::TempFolder;

// ---- Layout ----------------------------------------------------------------------------------

TEST(ResultWindowLayout, HiddenAtItsDesignedPlaceWithTheScrollBoxAndTheTwoImages) {
  // Form1 and Form2 are globals filled by this fixture, so it has to exist before they are used
  // and as long as they are.
  ProgramWindows w;
  // An ASSERT, since without created windows the form pointers below may be null.
  ASSERT_TRUE(w.Created());
  EXPECT_FALSE(Form2->Visible());
  EXPECT_EQ(Form2->Caption(), "結果画像");
  EXPECT_EQ(Form2->Left(), 88);
  EXPECT_EQ(Form2->Top(), 140);
  EXPECT_EQ(Form2->Position(), poDesigned);
  EXPECT_EQ(Form2->Color(), clBtnFace);
  EXPECT_EQ(Form2->Font().Name(), "ＭＳ Ｐゴシック");
  EXPECT_EQ(Form2->Font().Charset(), kShiftJisCharset);
  EXPECT_EQ(Form2->Font().Height(), -12);

  const TScrollBox& box = *Form2->ScrollBox1;
  EXPECT_EQ(box.Parent(), Form2);
  EXPECT_EQ(box.BoundsRect(), (TRect{0, 0, 425, 305}));
  EXPECT_EQ(box.Anchors(), akLeft | akTop | akRight | akBottom);
  EXPECT_TRUE(box.Tracking());
  EXPECT_EQ(Form2->ClientWidth(), 425) << "the box fills the client area";
  EXPECT_EQ(Form2->ClientHeight(), 305);
  EXPECT_EQ(Form2->BorderStyle(), bsSizeable);

  const TImage& result = *Form2->Image1;
  EXPECT_EQ(result.Parent(), Form2->ScrollBox1);
  EXPECT_EQ(result.Left(), 0);
  EXPECT_EQ(result.Top(), 0);
  // AutoSize without Stretch makes the control follow its picture, which lets the tests below read
  // the result's size from Width and Height.
  EXPECT_TRUE(result.AutoSize());
  EXPECT_FALSE(result.Stretch());
  EXPECT_TRUE(result.Visible());
  EXPECT_EQ(Form2->Image1->Picture().Graphic(), nullptr) << "empty until the first run";

  const TImage& buffer = *Form2->Image2;
  EXPECT_EQ(buffer.Parent(), Form2);
  EXPECT_EQ(buffer.BoundsRect(), (TRect{208, 32, 313, 137}));
  EXPECT_FALSE(buffer.Visible());
}

TEST(ResultWindowLayout, TheScrollBoxFollowsTheWindowsSize) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  const int width = Form2->ClientWidth(), height = Form2->ClientHeight();
  // Anchored on all four sides, the box takes over each change in full: 425 becomes 475 and 305
  // becomes 265.
  Form2->SetClientSize(width + 50, height - 40);
  EXPECT_EQ(Form2->ScrollBox1->Width(), 425 + 50);
  EXPECT_EQ(Form2->ScrollBox1->Height(), 305 - 40);
}

// ---- Showing results -------------------------------------------------------------------------

// The windows with row 1 of the table naming a grey image of the given size.
struct ResultRun {
  ProgramWindows w;
  TempFolder folder;
  // Numbers the input files in1.bmp, in2.bmp and so on, so a later run names a new file rather
  // than the one just used.
  int files = 0;
  // Errors do not leave Run: Press sends them to w.errorBoxes, so callers check that list
  // afterwards.
  void Run(int width, int height, std::uint8_t grey = 100) {
    w.SetRow(1, "1",
             folder.Bmp("in" + std::to_string(++files) + ".bmp",
                        GreyImage::Uniform(width, height, grey)));
    w.Press(*Form1->BitBtn1);
  }
};

TEST(ResultWindowShow, ACompletedRunShowsItWithTheImageAtThePicturesSize) {
  ResultRun r;
  ASSERT_TRUE(r.w.Created());
  r.Run(30, 20);
  ASSERT_TRUE(r.w.errorBoxes.empty());
  EXPECT_TRUE(Form2->Visible());
  EXPECT_EQ(Form2->Left(), 88) << "where it was designed";
  EXPECT_EQ(Form2->Top(), 140);
  EXPECT_EQ(Form2->Image1->Width(), 30);
  EXPECT_EQ(Form2->Image1->Height(), 20);
  EXPECT_TRUE(Form1->Visible()) << "the main window stays usable";
}

TEST(ResultWindowShow, ARunWhileItIsOpenKeepsItsPlaceAndTakesTheNewSize) {
  ResultRun r;
  ASSERT_TRUE(r.w.Created());
  r.Run(30, 20);
  // Moves the window off its designed 88, 140 without resizing it, so a run that put it back would
  // be noticed.
  Form2->SetBounds(300, 200, Form2->Width(), Form2->Height());
  struct Size {
    int width, height;
  };
  // First a picture larger than the 425 x 305 scroll box, then one smaller than any before, so
  // both growing and shrinking are covered.
  for (const Size size : {Size{600, 500}, Size{7, 3}}) {
    r.Run(size.width, size.height);
    ASSERT_TRUE(r.w.errorBoxes.empty());
    EXPECT_TRUE(Form2->Visible());
    EXPECT_EQ(Form2->Left(), 300);
    EXPECT_EQ(Form2->Top(), 200);
    EXPECT_EQ(Form2->Image1->Width(), size.width);
    EXPECT_EQ(Form2->Image1->Height(), size.height);
  }
  // An icon as row 1 counts as an empty image: the result is 0 x 0 and so is the image, not the
  // size of the result before.
  r.w.SetRow(1, "1", r.folder.Write("empty.ico", test_support::EncodeIcon()));
  r.w.Press(*Form1->BitBtn1);
  ASSERT_TRUE(r.w.errorBoxes.empty());
  EXPECT_TRUE(Form2->Visible());
  EXPECT_EQ(Form2->Image1->Width(), 0);
  EXPECT_EQ(Form2->Image1->Height(), 0);
}

TEST(ResultWindowShow, ClosedItComesBackAtItsLastPlaceWithTheNextRun) {
  ResultRun r;
  ASSERT_TRUE(r.w.Created());
  r.Run(30, 20);
  // A place other than the designed one, so that coming back here can only mean the last place was
  // kept.
  Form2->SetBounds(123, 45, Form2->Width(), Form2->Height());
  // Closing only hides the window: Form2 stays valid and is used again below.
  Form2->Close();
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(r.w.App().Terminated()) << "closing it does not end the program";
  r.Run(40, 10);
  EXPECT_TRUE(Form2->Visible());
  EXPECT_EQ(Form2->Left(), 123);
  EXPECT_EQ(Form2->Top(), 45);
  EXPECT_EQ(Form2->Image1->Width(), 40);
}

// ---- Saving ----------------------------------------------------------------------------------

// The save dialog as a Runner: what it was asked, the pointer while it ran, and its answer.
struct SaveDialog {
  std::vector<TFileDialogRequest> uses;
  std::vector<TCursor> cursors;
  std::string chosen;  // "" cancels

  // Needs Form1, so the windows must exist first. The Runner holds `this`, so this object must
  // stay where it is and outlive every press that opens the dialog.
  explicit SaveDialog(std::string name) : chosen(std::move(name)) {
    Form1->SaveDialog1->Runner = [this](TFileDialogRequest& request) {
      // Copied before the answer is filled in, so FileName in `uses` is the name the dialog opened
      // with, not the one chosen.
      uses.push_back(request);
      cursors.push_back(Screen().Cursor());
      if (chosen.empty()) return false;
      request.FileName = chosen;
      return true;
    };
  }
};

// What TBitmap writes for the result picture.
std::vector<std::uint8_t> ResultBmpBytes() {
  TMemoryStream stream;
  // Valid only after a completed run, as the picture holds no graphic before that.
  Form2->Image1->Picture().Bitmap()->SaveToStream(stream);
  const auto* bytes = static_cast<const std::uint8_t*>(stream.Memory());
  // Copies the bytes out, since the stream's memory goes with the stream on return.
  return {bytes, bytes + stream.Size()};
}

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  // Lowest byte first, as BMP stores numbers: 36 00 00 00 in hex gives 54. The cast keeps a top
  // byte of 128 or more from overflowing a signed int. The caller makes sure that four bytes exist
  // at `at`.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Names in the folder, to see that no temporary file stays behind.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no set order, so sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// Every file and folder below `folder` with the bytes of the files.
std::map<std::string, std::vector<std::uint8_t>> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::vector<std::uint8_t>> content;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    // A folder is entered with no bytes, so its presence is compared as well. Names are relative
    // with forward slashes, the same on each platform.
    content[name] = entry.is_directory() ? std::vector<std::uint8_t>{} : ReadBytes(entry.path());
  }
  return content;
}

TEST(ResultWindowSave, BeforeAnyRunTheDialogRunsButNothingIsWrittenOrReported) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  TempFolder folder;
  // The dialog answers with a real name, so an empty folder afterwards comes from the missing
  // picture and not from a cancel.
  SaveDialog dialog(folder.File("result.bmp"));
  w.Press(*Form1->BitBtn3);
  ASSERT_EQ(dialog.uses.size(), 1u);
  EXPECT_EQ(dialog.cursors[0], crHourGlass) << "the hourglass from the press on";
  EXPECT_TRUE(FilesIn(folder.Path()).empty());
  EXPECT_TRUE(w.errorBoxes.empty());
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST(ResultWindowSave, TheResultIsWrittenAsA24BitBmpWhateverTheNamesExtension) {
  ResultRun r;
  ASSERT_TRUE(r.w.Created());
  // Each pixel gets its own value, from 0 to 40 * 4 + 2 = 162, so swapped or mirrored rows and
  // columns would show. Five pixels of three bytes make 15, so each BMP row also needs a padding
  // byte.
  const GreyImage ramp = GreyImage::Drawn(5, 3, [](int x, int y) { return 40 * x + y; });
  r.w.SetRow(1, "1", r.folder.Bmp("ramp.bmp", ramp));
  r.w.Press(*Form1->BitBtn1);
  ASSERT_TRUE(r.w.errorBoxes.empty());
  const std::vector<std::uint8_t> expected = ResultBmpBytes();

  // Kept apart from r.folder, which holds the input, so the listing at the end shows saved files
  // only.
  TempFolder out;
  for (const char* name : {"result.bmp", "result.png"}) {
    // A new dialog for each name replaces the Runner of the one before, which is gone by then, and
    // starts its count of uses at zero.
    SaveDialog dialog(out.File(name));
    r.w.Press(*Form1->BitBtn3);
    ASSERT_EQ(dialog.uses.size(), 1u);
    EXPECT_TRUE(dialog.uses[0].Save);
    EXPECT_EQ(dialog.uses[0].DefaultExt, "bmp") << "a name typed without one gets .bmp";
    EXPECT_EQ(dialog.uses[0].Filter, "ビットマップ(*.bmp)|*.bmp");
    EXPECT_EQ(dialog.cursors[0], crHourGlass);
    EXPECT_EQ(Screen().Cursor(), crDefault);
    EXPECT_TRUE(r.w.errorBoxes.empty());

    const std::vector<std::uint8_t> bytes = ReadBytes(out.Native() / name);
    // The same bytes for both names: the .png extension does not change the format.
    EXPECT_EQ(bytes, expected) << name;
    // Stops here if the file is too short for the fixed offsets below; 54 is the 14-byte file
    // header plus the 40-byte information header.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(U32At(bytes, 2), bytes.size()) << "file size";
    EXPECT_EQ(U32At(bytes, 10), 54u) << "no colour table";
    EXPECT_EQ(U32At(bytes, 14), 40u) << "information header";
    EXPECT_EQ(bytes[28] | bytes[29] << 8, 24) << "bits per pixel";
    const test_support::BmpFile file = test_support::DecodeResultBmp(bytes);
    EXPECT_EQ(file.Width, 5);
    EXPECT_EQ(file.Height, 3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        // A grey value fills all three colour bytes: at 1,2 the ramp is 42, or 2A in hex, and the
        // pixel is 2A2A2A.
        EXPECT_EQ(file.At(x, y), ramp.At(x, y) * 0x010101u) << name << " " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(FilesIn(out.Path()), (std::vector<std::string>{"result.bmp", "result.png"}));
}

TEST(ResultWindowSave, AnExistingFileIsReplacedWithoutAQuestionAndTheNameIsKept) {
  ResultRun r;
  ASSERT_TRUE(r.w.Created());
  r.Run(6, 4, 77);
  TempFolder out;
  // Much longer than the new file, which takes 54 + 4 rows of 20 bytes = 134, so leftovers of the
  // old content would show in the comparison.
  const std::string target = out.Write("old.bmp", std::vector<std::uint8_t>(5000, 0xAB));
  SaveDialog dialog(target);
  r.w.Press(*Form1->BitBtn3);
  EXPECT_EQ(ReadBytes(out.Native() / "old.bmp"), ResultBmpBytes());
  EXPECT_TRUE(r.w.errorBoxes.empty());
  EXPECT_EQ(dialog.uses[0].Options & ofOverwritePrompt, 0u);

  // The next use starts with that name.
  dialog.chosen.clear();
  r.w.Press(*Form1->BitBtn3);
  ASSERT_EQ(dialog.uses.size(), 2u);
  EXPECT_EQ(dialog.uses[1].FileName, target);
}

TEST(ResultWindowSave, CancellingWritesNothingAndPutsThePointerBack) {
  ResultRun r;
  ASSERT_TRUE(r.w.Created());
  // With a result to save, only the cancel can be the reason that nothing is written.
  r.Run(6, 4);
  TempFolder out;
  SaveDialog dialog("");
  r.w.Press(*Form1->BitBtn3);
  ASSERT_EQ(dialog.uses.size(), 1u);
  EXPECT_EQ(dialog.cursors[0], crHourGlass);
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_TRUE(FilesIn(out.Path()).empty());
  EXPECT_TRUE(r.w.errorBoxes.empty());
}

struct UnwritableCase {
  // Used as the test's name suffix, where GoogleTest accepts no spaces or punctuation.
  const char* why;
  // Makes the destination in `folder` and returns its path; what stands there is left as it is.
  std::string (*make)(const TempFolder& folder);
};

class ResultWindowSaveFails : public testing::TestWithParam<UnwritableCase> {};

TEST_P(ResultWindowSaveFails, TheErrorBoxNamesThePathAfterThePointerIsBack) {
  ResultRun r;
  ASSERT_TRUE(r.w.Created());
  r.Run(6, 4);
  TempFolder out;
  const std::string target = GetParam().make(out);
  // Taken after the destination is prepared and before the save, so any difference later comes
  // from the save.
  const auto before = Snapshot(out.Path());
  SaveDialog dialog(target);
  r.w.Press(*Form1->BitBtn3);
  ASSERT_EQ(r.w.errorBoxes.size(), 1u);
  EXPECT_EQ(r.w.errorBoxes[0].text, "ファイル " + target + " を作成できません.");
  EXPECT_EQ(r.w.errorBoxes[0].caption, "Velmora");
  // The recorder notes the pointer at the moment the box shows, so this checks that the hourglass
  // went before the box and not merely after it.
  EXPECT_EQ(r.w.errorBoxes[0].cursor, crDefault);
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_EQ(Snapshot(out.Path()), before) << "what stood there stays, no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, ResultWindowSaveFails,
    testing::Values(UnwritableCase{"FolderThatDoesNotExist",
                                   [](const TempFolder& folder) {
                                     // The folder "missing" is never created, so no file can be
                                     // made in it. The cast is needed because the separator is a
                                     // wchar_t on Windows.
                                     return folder.File("missing") +
                                            static_cast<char>(
                                                std::filesystem::path::preferred_separator) +
                                            "result.bmp";
                                   }},
                    UnwritableCase{"PathOfAFolderWithAFileInIt",
                                   [](const TempFolder& folder) {
                                     std::filesystem::create_directory(folder.Native() /
                                                                       "taken.bmp");
                                     // With a file inside, the folder cannot be removed by a plain
                                     // delete to make room for the picture.
                                     folder.Write("taken.bmp/inside.txt", {1, 2, 3});
                                     return folder.File("taken.bmp");
                                   }}),
    [](const testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.why); });

}  // namespace
