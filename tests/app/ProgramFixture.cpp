/*
 * Creates the program's windows without running its message loop and clears the global form
 * pointers around that. The error box is replaced by a recorder before CreateWindows, so errors
 * during creation are recorded too.
 */
#include "tests/app/ProgramFixture.h"

#include "app/AboutForm.h"
#include "combine/CombineRows.h"

namespace test_support {

using namespace velmora;

ProgramWindows::ProgramWindows() {
  Form1 = nullptr;
  Form2 = nullptr;
  Form3 = nullptr;
  program_ = std::make_unique<TProgram>();
  ownErrorBox_ = App().ErrorBox;
  App().ErrorBox = [this](const vcl::String& text, const vcl::String& caption) {
    errorBoxes.push_back({text, caption, App().Title(), vcl::Screen().Cursor()});
  };
  created_ = program_->CreateWindows();
  if (created_) Form1->Show();
}

ProgramWindows::~ProgramWindows() {
  // The program goes first, while the globals still point at its windows.
  program_.reset();
  Form1 = nullptr;
  Form2 = nullptr;
  Form3 = nullptr;
  vcl::Screen().SetCursor(vcl::crDefault);
}

void ProgramWindows::Press(vcl::TButton& button) {
  Handled([&] { button.Click(); });
}

void ProgramWindows::SetRow(int row, const std::string& coefficient, const std::string& file) {
  Form1->StringGrid1->SetCells(kCoefficientColumn, row, coefficient);
  Form1->StringGrid1->SetCells(kFileColumn, row, file);
}

}  // namespace test_support
