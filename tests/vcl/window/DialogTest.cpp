// The file dialogs without the system dialog: the filter's system form,
// what a run asks for, the name kept between runs, the events around a
// run, and the picture preview of the open-picture dialog on real files.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/BmpBuilder.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/window/ControlsForm.h"

namespace {

using namespace vcl;

// The text with each '#' a NUL, for writing the system form readably.
std::wstring WithNuls(std::wstring text) {
  for (wchar_t& c : text) {
    if (c == L'#') c = L'\0';
  }
  return text;
}

TEST(DialogFilter, BarsBecomeNulsWithTwoAtTheEnd) {
  struct Case {
    std::string filter;
    std::wstring expected;
  };
  const Case cases[] = {
      {"ビットマップ(*.bmp)|*.bmp", L"ビットマップ(*.bmp)#*.bmp##"},
      {"A|*.a|B|*.b;*.c", L"A#*.a#B#*.b;*.c##"},
      {"", L""},
      {"A|*.a|dangling", L"A#*.a##"},  // a description without its pattern is left out
      {"only", L""},
      {"|*.x", L"#*.x##"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemFilter(c.filter), WithNuls(c.expected)) << c.filter;
  }
}

struct SaveDialogOnForm {
  TApplication app;
  test_support::TControlsForm form{nullptr};
  TSaveDialog& dialog = *form.SaveDialog1;
  std::vector<std::string> events;
  std::vector<TFileDialogRequest> requests;

  SaveDialogOnForm() {
    dialog.OnShow = [this](TObject*) { events.push_back("show"); };
    dialog.OnClose = [this](TObject*) { events.push_back("close"); };
  }
  // The next run answers with answer, or cancels when it is empty.
  void Answer(const std::string& answer) {
    dialog.Runner = [this, answer](TFileDialogRequest& request) {
      events.push_back("run");
      requests.push_back(request);
      if (answer.empty()) return false;
      request.FileName = answer;
      return true;
    };
  }
};

TEST(SaveDialogRun, AsksWithTheSettingsAndKeepsTheChosenNameForTheNextRun) {
  SaveDialogOnForm f;
  f.Answer("C:\\out\\結果.bmp");
  ASSERT_TRUE(f.dialog.Execute());
  EXPECT_EQ(f.dialog.FileName(), "C:\\out\\結果.bmp");
  f.Answer("");
  EXPECT_FALSE(f.dialog.Execute());
  EXPECT_EQ(f.dialog.FileName(), "C:\\out\\結果.bmp") << "a cancelled run keeps the name";

  ASSERT_EQ(f.requests.size(), 2u);
  const TFileDialogRequest& first = f.requests[0];
  EXPECT_TRUE(first.Save);
  EXPECT_EQ(first.DefaultExt, "bmp");
  EXPECT_EQ(first.Filter, "ビットマップ(*.bmp)|*.bmp");
  EXPECT_EQ(first.FileName, "");
  EXPECT_EQ(first.Options, ofHideReadOnly | ofEnableSizing) << "no overwrite question";
  EXPECT_EQ(f.requests[1].FileName, "C:\\out\\結果.bmp") << "the next run starts there";
  EXPECT_EQ(f.events, (std::vector<std::string>{"show", "run", "close", "show", "run", "close"}));
}

TEST(SaveDialogRun, CloseFiresAlsoWhenTheRunFails) {
  SaveDialogOnForm f;
  f.dialog.Runner = [&](TFileDialogRequest&) -> bool {
    f.events.push_back("run");
    throw EInvalidOperation("no dialog");
  };
  EXPECT_THROW(f.dialog.Execute(), EInvalidOperation);
  EXPECT_EQ(f.events, (std::vector<std::string>{"show", "run", "close"}));
}

TEST(OpenPictureDialogRun, OffersEveryRegisteredFormatAndIsAnOpenDialog) {
  TApplication app;
  test_support::TControlsForm form(nullptr);
  TOpenPictureDialog& dialog = *form.OpenPictureDialog1;
  EXPECT_EQ(dialog.Filter(), GraphicFilter(TGraphic::StaticClass()));
  bool saving = true;
  dialog.Runner = [&](TFileDialogRequest& request) {
    saving = request.Save;
    return false;
  };
  EXPECT_FALSE(dialog.Execute());
  EXPECT_FALSE(saving);
}

TEST(PicturePreview, LoadsThroughTheRegistryAndAnyFailureMeansNoPreview) {
  test_support::TempFolder dir;
  const std::string picture = dir.File("p.bmp");
  test_support::WriteTestBitmap(picture, 30, 20);
  const std::string broken = dir.File("broken.bmp");
  test_support::WriteBytes(test_support::PathOf(broken), {'B', 'M', 0, 0});
  const std::string unknown = dir.File("p.xyz");
  test_support::WriteBytes(test_support::PathOf(unknown), {1, 2, 3});
  struct Case {
    std::string file;
    bool loads;
    std::string caption;
  };
  const Case cases[] = {
      {picture, true, "30 x 20"},
      {broken, false, "(なし)"},
      {unknown, false, "(なし)"},  // no graphic class for the extension
      {dir.File("missing.bmp"), false, "(なし)"},
      {dir.File(""), false, "(なし)"},  // the folder itself
  };
  TPicturePreview preview;
  for (const Case& c : cases) {
    preview.Load(picture);  // each case starts from a shown picture
    EXPECT_EQ(preview.Load(c.file), c.loads) << c.file;
    EXPECT_EQ(preview.Caption(), c.caption) << c.file;
    EXPECT_EQ(preview.Picture() != nullptr, c.loads) << c.file;
  }
}

TEST(PicturePreview, FitsThePictureIntoThePaneKeepingItsProportions) {
  test_support::TempFolder dir;
  struct Case {
    int width, height;
    TRect placed;  // in the pane {10, 10, 110, 110}
  };
  const Case cases[] = {
      {30, 20, {45, 50, 75, 70}},      // small: 1:1, centred
      {100, 100, {10, 10, 110, 110}},  // exactly the pane
      {200, 100, {10, 35, 110, 85}},   // wide: the width decides
      {100, 400, {47, 10, 72, 110}},   // tall: the height decides
      {1000, 1, {10, 59, 110, 60}},    // never thinner than a pixel
  };
  for (const Case& c : cases) {
    const std::string file =
        dir.File(std::to_string(c.width) + "x" + std::to_string(c.height) + ".bmp");
    test_support::WriteTestBitmap(file, c.width, c.height);
    TPicturePreview preview;
    ASSERT_TRUE(preview.Load(file));
    EXPECT_EQ(preview.PlaceIn({10, 10, 110, 110}), c.placed) << c.width << "x" << c.height;
  }
  EXPECT_EQ(TPicturePreview().PlaceIn({0, 0, 50, 50}), TRect{}) << "no picture, no place";
}

}  // namespace
