// velmora.exe as a user runs it, driven from outside its process: a fresh folder holds a copy
// of the program with the decoding test plug-in beside it, which the program's search of its
// own folder must find. Coefficients are typed into the row table, the files chosen in the real
// open dialog (one of them in the plug-in's format), the constant typed, Run pressed and the
// result saved through the real save dialog under a name without extension; then 明度調整 is
// ticked and the same rows run and saved again, and the program quit. Each saved file must be
// byte for byte the file that velmora-cli writes for the same rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/ProgramDriver_win.h"
#include "tests/plugins/decode_format.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowDriver_win.h"
#include "vcl/rtl/TextConv.h"

namespace velmora::end_to_end {
namespace {

namespace fs = std::filesystem;
namespace fx = test_support;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

constexpr const wchar_t* kFormClass = L"VelmoraForm";

// Points inside the main window's controls, in its client area.
constexpr POINT kGrid{200, 100};           // StringGrid1 at 0, 32, 402 x 137
constexpr POINT kConstantBox{136, 196};    // Edit1 at 104, 184, 65 x 25
constexpr POINT kBrightnessBox{300, 200};  // CheckBox1 at 256, 192, 97 x 17
constexpr POINT kRunButton{64, 240};       // BitBtn1 at 24, 224, 81 x 33
constexpr POINT kSaveButton{200, 240};     // BitBtn3 at 160, 224
constexpr POINT kQuitButton{328, 240};     // BitBtn2 at 288, 224
// The centres of the table's cells in the grid's client area: the fixed column is 24 wide and
// the others 72 and 274, rows are 20 high, each with a grid line of 1 after it.
constexpr int kCoefficientX = 25 + 72 / 2;
constexpr int kFileX = 25 + 73 + 274 / 2;
constexpr int RowY(int row) { return 21 * row + 10; }

// A grey image in the test plug-in's format: 8 bits with a grey colour table, so that each
// pixel's index is its grey level.
std::vector<std::uint8_t> EncodeVti(const fx::GreyImage& image) {
  std::vector<std::uint8_t> file(DECODE_MAGIC, DECODE_MAGIC + 4);
  const auto put = [&file](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  put(static_cast<std::uint32_t>(image.Width), 4);
  put(static_cast<std::uint32_t>(image.Height), 4);
  put(8, 2);    // bits per pixel
  put(256, 2);  // colour-table entries
  put(kQuirkNone, 4);
  for (std::uint32_t grey = 0; grey < 256; ++grey) put(grey * 0x010101u, 4);
  const int padding = (4 - image.Width % 4) % 4;
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) file.push_back(image.At(x, y));
    file.insert(file.end(), static_cast<std::size_t>(padding), 0);
  }
  return file;
}

// The fresh folder: app\ (the copied program, its help page when the build made one, and the
// plug-in), the input images, work\ (the program's working folder) and out\.
class TestFolder {
 public:
  TestFolder() {
    for (const fs::path& folder : {App(), Work(), Out()}) fs::create_directory(folder);
    const fs::path built = VELMORA_APP_EXECUTABLE;
    fs::copy_file(built, Program());
    if (const fs::path help = built.parent_path() / "help.htm"; fs::exists(help)) {
      fs::copy_file(help, App() / "help.htm");
    }
    fs::copy_file(VELMORA_TEST_PLUGIN_DIR VELMORA_TEST_DIR_SEPARATOR "decode_vti.spi",
                  App() / "decode_vti.spi");
  }

  fs::path App() const { return folder_.Native() / "app"; }
  fs::path Program() const { return App() / "velmora.exe"; }
  fs::path Work() const { return folder_.Native() / "work"; }
  fs::path Out() const { return folder_.Native() / "out"; }
  const fx::TempFolder& Files() const { return folder_; }

 private:
  fx::TempFolder folder_;
};

// One row of the table: the coefficient as typed and the image file's full path (UTF-8).
struct Row {
  std::wstring coefficient;
  std::string file;
};

// The user's hands on the main window: every action goes to the window of a control, found
// at its place in the layout when the window shows (a control asked later might be busy with a
// run), and waits for the control to show what it did.
class MainWindow {
 public:
  explicit MainWindow(const RunningProgram& program)
      : program_(program),
        window_(program.WaitForWindow(kFormClass, L"Velmora", "the main window")),
        grid_(ChildAt(window_, kGrid, L"VelmoraControl", "the row table StringGrid1")),
        constantBox_(ChildAt(window_, kConstantBox, L"Edit", "the constant box Edit1")),
        brightnessBox_(Button(kBrightnessBox, L"明度調整")),
        runButton_(Button(kRunButton, L"実行")),
        saveButton_(Button(kSaveButton, L"画像保存")),
        quitButton_(Button(kQuitButton, L"終了")) {}

  std::wstring Title() const { return TextOf(window_); }

  // Clicks the row's coefficient cell, clicks it again to edit it, types and presses Enter.
  void TypeCoefficient(int row, const std::wstring& text) const {
    const std::string what = "the editor of the coefficient cell of row " + std::to_string(row);
    test_support::PostClick(grid_, kCoefficientX, RowY(row));
    test_support::PostClick(grid_, kCoefficientX, RowY(row));
    HWND editor = program_.WaitForFocus(
        window_,
        [this](HWND focus) {
          return GetParent(focus) == grid_ && lstrcmpiW(ClassOf(focus).c_str(), L"Edit") == 0;
        },
        what);
    TypeInto(program_, editor, text, what);
    test_support::PostKey(editor, VK_RETURN);
    program_.WaitUntilGone(editor, what + " after Enter");
  }

  // Clicks the row's file cell and chooses the file in the open dialog that shows.
  void ChooseFile(int row, const std::string& file) const {
    const std::string what = "the open dialog of the file cell of row " + std::to_string(row);
    test_support::PostClick(grid_, kFileX, RowY(row));
    ChooseInFileDialog(program_, program_.WaitForFileDialog(what), vcl::Utf8ToWide(file), what);
  }

  void TypeConstant(const std::wstring& text) const {
    EXPECT_EQ(vcl::WideToUtf8(TextOf(constantBox_)), "") << "the constant box is empty at start";
    Click(constantBox_);
    TypeInto(program_, constantBox_, text, "the constant box");
  }

  void TickBrightnessBox() const {
    ASSERT_EQ(Check(brightnessBox_), BST_UNCHECKED) << "明度調整 is not ticked at start";
    Click(brightnessBox_);
    program_.WaitUntil("明度調整 was not ticked",
                       [this] { return Check(brightnessBox_) == BST_CHECKED; });
  }

  // The program takes the clicks in turn: what is pressed after Run happens after the run.
  void PressRun() const { Click(runButton_); }

  // Save image, and the name typed into the save dialog.
  void SaveAs(const fs::path& name) const {
    Click(saveButton_);
    ChooseInFileDialog(program_, program_.WaitForFileDialog("the save dialog"), name.wstring(),
                       "the save dialog");
  }

  void PressQuit() const { Click(quitButton_); }

 private:
  // The button at that place, which must have that caption.
  HWND Button(POINT at, const wchar_t* caption) const {
    HWND button = ChildAt(window_, at, L"Button", vcl::WideToUtf8(caption));
    if (TextOf(button) != caption) {
      throw DriveError("the button at " + std::to_string(at.x) + ", " + std::to_string(at.y) +
                       " reads \"" + vcl::WideToUtf8(TextOf(button)) + "\", not \"" +
                       vcl::WideToUtf8(caption) + "\"");
    }
    return button;
  }

  static void Click(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    test_support::PostClick(control, client.right / 2, client.bottom / 2);
  }

  static LRESULT Check(HWND box) {
    DWORD_PTR state = 0;
    SendMessageTimeoutW(box, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
    return static_cast<LRESULT>(state);
  }

  const RunningProgram& program_;
  HWND window_;
  HWND grid_;
  HWND constantBox_;
  HWND brightnessBox_;
  HWND runButton_;
  HWND saveButton_;
  HWND quitButton_;
};

// The saved file once it is there whole: as long as its header says.
std::vector<std::uint8_t> WaitForBmp(const RunningProgram& program, const fs::path& file) {
  std::vector<std::uint8_t> bytes;
  program.WaitUntil("no whole file " + fx::Utf8Of(file) + " was written", [&] {
    // Not there yet, or not to be opened yet (under load Wine was seen to refuse an open of the
    // file that had just appeared): both mean waiting on.
    std::optional<std::vector<std::uint8_t>> read = fx::TryReadBytes(file);
    if (!read) return false;
    bytes = std::move(*read);
    if (bytes.size() < 6) return false;
    const std::uint32_t size =
        static_cast<std::uint32_t>(bytes[2] | bytes[3] << 8 | bytes[4] << 16 | bytes[5] << 24);
    return bytes.size() == size;
  });
  return bytes;
}

// velmora-cli's file for the same rows.
std::vector<std::uint8_t> CliResult(const TestFolder& folder, const std::vector<Row>& rows,
                                    const std::wstring& constant, bool stretch,
                                    const std::string& name) {
  const std::string output = fx::Utf8Of(folder.Out() / name);
  std::vector<std::string> arguments = {
      "-q", "-o", output, "-c", vcl::WideToUtf8(constant), "-p", fx::Utf8Of(folder.App())};
  if (stretch) arguments.push_back("-s");
  for (const Row& row : rows) {
    arguments.push_back(vcl::WideToUtf8(row.coefficient));
    arguments.push_back(row.file);
  }
  const fx::ChildResult result =
      fx::RunChild(VELMORA_CLI_EXECUTABLE, arguments, fx::Utf8Of(folder.Work()));
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  return fx::ReadBytes(fx::PathOf(output));
}

void ExpectSameBytes(const std::vector<std::uint8_t>& program, const std::vector<std::uint8_t>& cli,
                     const std::string& what) {
  const auto difference = std::mismatch(program.begin(), program.end(), cli.begin(), cli.end());
  EXPECT_EQ(program, cli) << what << ": " << program.size() << " and " << cli.size()
                          << " bytes, the first difference at offset "
                          << (difference.first - program.begin());
}

std::wstring DecimalSeparator() {
  wchar_t separator[8] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
  return separator;
}

TEST(EndToEnd, TheResultsSavedFromTheWindowsAreTheFilesThatVelmoraCliWrites) {
  const TestFolder folder;
  const fx::TempFolder& files = folder.Files();
  const auto image = [](int a, int b) {
    return fx::GreyImage::Drawn(kWidth, kHeight,
                                [=](int x, int y) { return (a * x + b * y) % 256; });
  };
  const std::wstring point = DecimalSeparator();
  const std::vector<Row> rows = {
      {L"1", files.Bmp("a.bmp", image(4, 2), fx::GreyLayout::k24)},
      {L"-0" + point + L"5", files.Write("b.vti", EncodeVti(image(5, 3)))},
      {L"0" + point + L"25", files.Bmp("c.bmp", image(7, 11), fx::GreyLayout::k8Palette)},
  };
  const std::wstring constant = L"10";

  RunningProgram program(folder.Program(), folder.Work());
  const MainWindow main(program);
  EXPECT_EQ(vcl::WideToUtf8(main.Title()), "Velmora");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    main.TypeCoefficient(row, rows[i].coefficient);
    main.ChooseFile(row, rows[i].file);
  }
  main.TypeConstant(constant);

  main.PressRun();
  const HWND result = program.WaitForWindow(kFormClass, L"結果画像", "the result window");
  // The run's progress in the application title ends with the run.
  const HWND application = program.FindWindowOf(L"VelmoraApplication", nullptr, false);
  ASSERT_NE(application, nullptr);
  program.WaitUntil("the application title did not come back to Velmora after the run",
                    [application] { return TextOf(application) == L"Velmora"; });
  EXPECT_EQ(vcl::WideToUtf8(main.Title()), "Velmora");
  main.SaveAs(folder.Out() / "clamped");
  const std::vector<std::uint8_t> clamped = WaitForBmp(program, folder.Out() / "clamped.bmp");

  // The table keeps its rows: ticking the box and pressing Run again is a second run.
  main.TickBrightnessBox();
  main.PressRun();
  main.SaveAs(folder.Out() / "stretched");
  const std::vector<std::uint8_t> stretched = WaitForBmp(program, folder.Out() / "stretched.bmp");
  EXPECT_TRUE(IsWindowVisible(result)) << "the result window stays open";

  main.PressQuit();
  EXPECT_EQ(program.WaitForExit("velmora.exe after 終了"), 0u);

  ExpectSameBytes(clamped, CliResult(folder, rows, constant, false, "cli-clamped.bmp"), "clamped");
  ExpectSameBytes(stretched, CliResult(folder, rows, constant, true, "cli-stretched.bmp"),
                  "stretched");
}

}  // namespace
}  // namespace velmora::end_to_end
