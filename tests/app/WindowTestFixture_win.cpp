/*
 * Starts the program's windows for a test, drives them with clicks, typed text and a posted file
 * drop, and reads back what they show. SetUp has to succeed first, because the input methods reach
 * the windows through Form1. Each kind of input ends by pumping messages, so the windows have had
 * their turn before the test looks at them.
 */
#include "tests/app/WindowTestFixture_win.h"

#include "tests/app/DropFiles.h"
#include "tests/support/BmpBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowDriver_win.h"
#include "vcl/rtl/TextConv.h"

namespace test_support {

using namespace vcl;
using namespace velmora;

namespace {

// EnumWindows also passes the windows of other processes, so the process id sorts those out; data
// carries the address of the caller's vector.
BOOL CALLBACK AddVisibleWindow(HWND window, LPARAM data) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && IsWindowVisible(window))
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  // FALSE would end the enumeration at this window.
  return TRUE;
}

}  // namespace

std::vector<HWND> VisibleWindows() {
  std::vector<HWND> windows;
  EnumWindows(&AddVisibleWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<HWND> TaskbarWindows() {
  std::vector<HWND> windows = VisibleWindows();
  // WS_EX_APPWINDOW outweighs the rest: an owned window that has it stays, while an owned window
  // or a tool window without it is removed.
  std::erase_if(windows, [](HWND window) {
    const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
    return (exStyle & WS_EX_APPWINDOW) == 0 &&
           (GetWindow(window, GW_OWNER) != nullptr || (exStyle & WS_EX_TOOLWINDOW) != 0);
  });
  return windows;
}

std::string TitleOf(HWND window) { return test_support::WindowTextOf(window); }

MessageBoxSeen ReadMessageBox(HWND box) {
  // The message is the static control with id 0xFFFF.
  return {test_support::WindowTextOf(GetDlgItem(box, 0xFFFF)), test_support::WindowTextOf(box),
          GetDlgItem(box, IDOK) != nullptr};
}

ProgramWindowTest::ProgramWindowTest() {
  wchar_t folder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, folder);
  currentFolder_ = folder;
}

// The body runs before the members are destroyed, so the process has left folder_ by the time that
// folder goes.
ProgramWindowTest::~ProgramWindowTest() { SetCurrentDirectoryW(currentFolder_.c_str()); }

void ProgramWindowTest::SetUp() {
  windows_.emplace();
  ASSERT_TRUE(windows_->Created());
  ASSERT_NE(Grid(), nullptr) << "no windows: is there a display?";
  test_support::BringToFront(Form1->Handle());
  // TypeCoefficients types without clicking the table first, so it relies on this focus.
  ASSERT_EQ(GetFocus(), Grid()) << "the table is first in the tab order";
}

std::string ProgramWindowTest::PathOf(const std::string& name) const { return folder_.File(name); }

std::string ProgramWindowTest::WriteBitmap(const std::string& name, int width, int height) {
  const std::string path = PathOf(name);
  test_support::WriteTestBitmap(path, width, height);
  return path;
}

void ProgramWindowTest::ClickWindow(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  test_support::ClickAt(window, client.right / 2, client.bottom / 2);
  test_support::Pump();
}

void ProgramWindowTest::ClickCell(int col, int row) {
  const TRect cell = Form1->StringGrid1->CellRect(col, row);
  // A fatal failure leaves only this method; the calling test goes on.
  ASSERT_GT(cell.Width(), 0) << "cell " << col << "," << row << " is not in view";
  test_support::ClickAt(Grid(), (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
  test_support::Pump();
}

void ProgramWindowTest::TypeCoefficients(const std::vector<std::wstring>& coefficients) {
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    test_support::TypeText(coefficients[i]);
    test_support::TypeKey(i + 1 < coefficients.size() ? VK_DOWN : VK_RETURN);
  }
  test_support::Pump();
}

void ProgramWindowTest::DropFiles(const std::vector<std::string>& names) {
  // Posted, not sent: the window takes the drop during the Pump below and has to release the
  // handle itself.
  PostMessageW(Form1->Handle(), WM_DROPFILES,
               reinterpret_cast<WPARAM>(test_support::CreateDrop(names)), 0);
  test_support::Pump();
  // Asked at once, before a later block could take the freed handle's value.
  EXPECT_EQ(test_support::LiveDropCount(), 0u) << "the main window did not release the drop";
}

void ProgramWindowTest::FillRows(const std::vector<std::wstring>& coefficients,
                                 const std::vector<std::string>& files) {
  // An empty list types no key, so a test can drop new files without typing coefficients again.
  TypeCoefficients(coefficients);
  DropFiles(files);
}

bool ProgramWindowTest::ResultShown() const {
  // Visible() is asked first because asking a form for its Handle() can create the window.
  return Form2->Visible() && IsWindowVisible(Form2->Handle());
}

}  // namespace test_support
