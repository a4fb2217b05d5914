// Helpers of the window-layer tests: a recorder of the shell requests (put
// behind the label's shell call for the test's lifetime), a recorder of the
// error box, and a host form with a fresh application around it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "controls/ShellOpen.h"
#include "vcl/window/Forms.h"

namespace test_support {

struct ShellRequest {
  HWND window;
  std::optional<std::string> operation, file, parameters, directory;
  INT showCommand;
  bool wide;
};

// Records every shell request made while it lives; none reaches the shell.
class ShellRecorder {
 public:
  ShellRecorder();
  ~ShellRecorder();
  const std::vector<ShellRequest>& Requests() const;
  std::vector<std::string> Files() const;
};

struct ErrorBoxCall {
  std::string text, caption;
};

// An application for one test, with the error box recorded.
class TestApplication {
 public:
  TestApplication();
  vcl::TApplication& App() { return app_; }
  std::vector<ErrorBoxCall> errorBoxes;

 private:
  vcl::TApplication app_;
};

// Expects the control at (left, top) with the stored size, or, with width 0,
// with the size of its caption in its font (a label that sizes itself).
void ExpectPlaced(const vcl::TControl& control, int left, int top, int width, int height);

}  // namespace test_support
