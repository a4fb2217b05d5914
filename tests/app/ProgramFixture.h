// Fixtures of the program's tests: the three windows as the start-up makes them (TProgram, with
// every error box recorded together with the title and pointer at that moment) and the
// executable's folder as the platform reports it. The windows live as long as the fixture; the
// window tests (WindowTestFixture_win.h) build on it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/MainForm.h"
#include "app/Program.h"
#include "app/ResultForm.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"

namespace test_support {

struct ErrorBoxSeen {
  std::string text, caption;
  std::string title;    // the application title while the box showed
  vcl::TCursor cursor;  // the screen pointer then
};

// TProgram with its windows created and the main window shown, as Run shows it (the message
// loop itself does not run). Form1, Form2 and Form3 are null again afterwards.
class ProgramWindows {
 public:
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  velmora::TProgram& Program() { return *program_; }
  vcl::TApplication& App() { return program_->Application(); }
  bool Created() const { return created_; }
  std::vector<ErrorBoxSeen> errorBoxes;
  // From here on the error box is the application's own (the system's message box on Windows),
  // no longer recorded.
  void UseOwnErrorBox() { App().ErrorBox = ownErrorBox_; }

  // Runs fn as the window backend runs an event: what it throws goes to the error box.
  template <typename Fn>
  void Handled(Fn&& fn) {
    vcl::CallHandled(velmora::Form1, std::forward<Fn>(fn));
  }
  // Presses the button as its window would: the click under the error box's handler.
  void Press(vcl::TButton& button);
  // Fills row `row` of the main window's table (coefficient and file cells).
  void SetRow(int row, const std::string& coefficient, const std::string& file);

 private:
  std::unique_ptr<velmora::TProgram> program_;
  std::function<void(const vcl::String&, const vcl::String&)> ownErrorBox_;
  bool created_ = false;
};

// The executable's folder with its trailing separator, as the platform reports the running
// program's path (ProgramFixture_win.cpp / _linux.cpp).
std::string ExecutableFolder();

}  // namespace test_support
