/*
 * Replaces the two global shell function pointers with recorders that append to one file-level
 * list, and puts the saved pointers back at the end. TestApplication does the same kind of capture
 * for error boxes through a callback. ExpectPlaced compares a control's bounds with stored or
 * measured ones.
 */
#include "tests/support/UiHelpers.h"

#include <gtest/gtest.h>

#include "vcl/rtl/TextConv.h"

namespace test_support {

namespace {

// The recorders are plain functions without an object, so the list and the saved pointers are
// shared state. Use one ShellRecorder at a time: a second one clears the list and saves the
// recorders as if they were the originals.
std::vector<ShellRequest> requests;

// Keeps a null argument distinct from an empty string, so tests can tell them apart.
std::optional<std::string> Text(LPCSTR text) {
  return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

std::optional<std::string> Text(const wchar_t* text) {
  return text != nullptr ? std::optional<std::string>(vcl::WideToUtf8(text)) : std::nullopt;
}

HINSTANCE WINAPI RecordAnsi(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                            LPCSTR directory, INT show) {
  requests.push_back(
      {window, Text(operation), Text(file), Text(parameters), Text(directory), show, false});
  // ShellExecute reports success by a value above 32, so the caller sees 42 as a successful start.
  return reinterpret_cast<HINSTANCE>(42);
}

HINSTANCE WINAPI RecordWide(HWND window, const wchar_t* operation, const wchar_t* file,
                            const wchar_t* parameters, const wchar_t* directory, INT show) {
  requests.push_back(
      {window, Text(operation), Text(file), Text(parameters), Text(directory), show, true});
  return reinterpret_cast<HINSTANCE>(42);
}

controls::TShellExecuteA savedAnsi;
controls::TShellExecuteW savedWide;

}  // namespace

ShellRecorder::ShellRecorder() {
  requests.clear();
  savedAnsi = controls::ShellExecuteAFunction;
  savedWide = controls::ShellExecuteWFunction;
  controls::ShellExecuteAFunction = &RecordAnsi;
  controls::ShellExecuteWFunction = &RecordWide;
}

ShellRecorder::~ShellRecorder() {
  controls::ShellExecuteAFunction = savedAnsi;
  controls::ShellExecuteWFunction = savedWide;
}

const std::vector<ShellRequest>& ShellRecorder::Requests() const { return requests; }

std::vector<std::string> ShellRecorder::Files() const {
  std::vector<std::string> files;
  for (const ShellRequest& request : requests) files.push_back(request.file.value_or("<null>"));
  return files;
}

TestApplication::TestApplication() {
  // The callback holds this, so the object must stay where it was constructed.
  app_.ErrorBox = [this](const std::string& text, const std::string& caption) {
    errorBoxes.push_back({text, caption});
  };
}

void ExpectPlaced(const vcl::TControl& control, int left, int top, int width, int height) {
  EXPECT_EQ(control.Left(), left) << control.Name();
  EXPECT_EQ(control.Top(), top) << control.Name();
  if (width > 0) {
    EXPECT_EQ(control.Width(), width) << control.Name();
    EXPECT_EQ(control.Height(), height) << control.Name();
  } else {
    // Without a stored width the passed height is ignored too, and both sizes come from measuring
    // the caption.
    const vcl::TTextExtent text = vcl::TextExtentOf(control.Font(), control.Caption());
    EXPECT_EQ(control.Width(), text.Width) << control.Name();
    EXPECT_EQ(control.Height(), text.Height) << control.Name();
  }
}

}  // namespace test_support
