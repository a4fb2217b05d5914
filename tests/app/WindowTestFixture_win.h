// The program's windows in the test process for the window tests: started
// as the program starts them (the state tests' ProgramWindows, the main
// window also brought to the front and active), worked with real input (keys, clicks, a drop built
// as the shell builds one, tests/app/DropFiles.h), and the few views a test needs of what the
// windows show (title bar texts, the windows that get a taskbar button, the system's message box).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/TempFolder.h"

namespace test_support {

// The program's visible top-level windows, in z-order.
std::vector<HWND> VisibleWindows();
// Those of them that the shell gives a taskbar button: not owned and not
// tool windows, or marked as app windows.
std::vector<HWND> TaskbarWindows();

// The text in a window's title bar.
std::string TitleOf(HWND window);

// The text, the caption and the OK button of a system message box.
struct MessageBoxSeen {
  std::string text, caption;
  bool hasOk = false;
};
MessageBoxSeen ReadMessageBox(HWND box);

class ProgramWindowTest : public testing::Test {
 protected:
  ProgramWindowTest();
  ~ProgramWindowTest() override;

  // Creates the windows and shows the main one; what a derived fixture
  // prepares for the start-up (a plug-in to find) its constructor has made.
  void SetUp() override;

  // Closes the windows (and so unloads the plug-ins) before the fixture's
  // own members go.
  void TearDown() override { windows_.reset(); }

  vcl::TApplication& App() { return windows_->App(); }
  HWND AppWindow() { return App().Handle(); }
  HWND Grid() const { return velmora::Form1->StringGrid1->Handle(); }

  // The error boxes recorded; an error that a test does not expect fails it
  // instead of waiting in a box for a user.
  const std::vector<ErrorBoxSeen>& ErrorBoxes() const { return windows_->errorBoxes; }
  // From here on the error box is the system's message box, not the record.
  void UseSystemErrorBox() { windows_->UseOwnErrorBox(); }

  // A path in the test's folder, and a test bitmap written there.
  std::string PathOf(const std::string& name) const;
  std::string WriteBitmap(const std::string& name, int width, int height);

  // Clicks the middle of a window or of a table cell (scrolled into view
  // by the caller).
  void ClickWindow(HWND window);
  void ClickCell(int col, int row);
  // Types the coefficients from row 1 down at the keyboard, as a user
  // would: each typed into the current cell's editor, Down to the next row,
  // Enter after the last.
  void TypeCoefficients(const std::vector<std::wstring>& coefficients);
  // Posts a drop of the files to the main window as the shell does, lets
  // the window take it and checks that it released the drop.
  void DropFiles(const std::vector<std::string>& names);
  // The table filled: one coefficient and one file per row.
  void FillRows(const std::vector<std::wstring>& coefficients,
                const std::vector<std::string>& files);

  bool ResultShown() const;

 private:
  // The file dialogs change the current folder; it is put back before the
  // test's folder goes.
  std::wstring currentFolder_;
  test_support::TempFolder folder_{"velmora-app-"};
  std::optional<ProgramWindows> windows_;
};

}  // namespace test_support
