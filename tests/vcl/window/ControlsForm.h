// The test form of the grid, scroll box, image and file dialogs: each control
// with the settings its tests compute with (sizes, options, anchors, the
// dialogs' filter), which are those the program's windows use, on one form.
// Tests attach their own handlers; the demo program fills it with sample
// content for the screenshots. The program's own windows are tested on app/'s
// forms (tests/app).
#pragma once

#include "vcl/window/Dialogs.h"
#include "vcl/window/ExtCtrls.h"
#include "vcl/window/ExtDlgs.h"
#include "vcl/window/Forms.h"
#include "vcl/window/Grids.h"
#include "vcl/window/ScrollBox.h"

namespace test_support {

class TControlsForm : public vcl::TForm {
 public:
  explicit TControlsForm(vcl::TComponent* owner);

  vcl::TStringGrid* StringGrid1 = nullptr;  // the row table: 3 x 7, heading row and column
  vcl::TScrollBox* ScrollBox1 = nullptr;    // anchored on all sides, tracking
  vcl::TImage* Image1 = nullptr;            // auto-sized, in the scroll box
  vcl::TImage* Image2 = nullptr;            // never visible
  vcl::TOpenPictureDialog* OpenPictureDialog1 = nullptr;
  vcl::TSaveDialog* SaveDialog1 = nullptr;
};

// Sizes of the layout, for tests that compute points on it.
inline constexpr int kGridLeft = 0, kGridTop = 32, kGridWidth = 402, kGridHeight = 137;
inline constexpr int kBoxLeft = 410, kBoxTop = 0, kBoxWidth = 225, kBoxHeight = 205;

}  // namespace test_support
