// What the image control asks of GDI when it paints, read from the GDI
// recorder of the Linux stand-ins.
#include <gtest/gtest.h>

#include "tests/support/BmpBuilder.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/window/ControlsForm.h"
#include "vcl/window/ExtDlgs.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace {

using namespace vcl;

// Destination rectangles of the StretchDIBits calls that paint makes.
template <typename Paint>
std::vector<TRect> DrawnRectsOf(Paint paint) {
  // The recorder is one shared list that keeps growing, so it is emptied here; otherwise calls
  // from an earlier paint would be counted too.
  VelmoraGdiCalls().clear();
  TControlCanvas canvas(reinterpret_cast<HDC>(0x5a5a));
  paint(canvas);
  std::vector<TRect> rects;
  for (const VelmoraGdiCall& call : VelmoraGdiCalls()) {
    if (call.name != "StretchDIBits") continue;
    const auto arg = [&](int i) {
      return static_cast<int>(call.args[static_cast<std::size_t>(i)]);
    };
    // Arguments 1 to 4 of StretchDIBits are the destination's x, y, width and height, while TRect
    // holds edges: 2, 39, 100, 25 becomes {2, 39, 102, 64}.
    rects.push_back({arg(1), arg(2), arg(1) + arg(3), arg(2) + arg(4)});
  }
  return rects;
}

std::vector<TRect> DrawnRects(TImage& image) {
  return DrawnRectsOf([&](TControlCanvas& canvas) { image.Paint(canvas); });
}

TEST(ImagePaint, DrawsThroughTheGraphicAtOneToOneOrStretchedAndNotWhenHidden) {
  TApplication app;
  test_support::TControlsForm form(nullptr);
  TImage& image = *form.Image2;  // 105 x 105, no automatic size
  test_support::TempFolder dir;
  EXPECT_TRUE(DrawnRects(image).empty()) << "an empty picture draws nothing";
  const std::string path = dir.File("p.bmp");
  test_support::WriteTestBitmap(path, 30, 20);
  image.Picture().LoadFromFile(path);

  image.SetVisible(true);
  EXPECT_EQ(DrawnRects(image), (std::vector<TRect>{{0, 0, 30, 20}})) << "1:1 from the top-left";
  image.SetStretch(true);
  // Stretching fills the whole 105 x 105 control and does not keep the picture's 3:2 shape.
  EXPECT_EQ(DrawnRects(image), (std::vector<TRect>{{0, 0, 105, 105}})) << "stretched";
  image.SetVisible(false);
  EXPECT_TRUE(DrawnRects(image).empty()) << "hidden";
}

TEST(PicturePreviewPaint, DrawsThePictureWhereItIsPlacedInThePane) {
  test_support::TempFolder dir;
  const std::string path = dir.File("wide.bmp");
  test_support::WriteTestBitmap(path, 200, 50);
  TPicturePreview preview;
  const TRect pane{2, 2, 102, 102};
  EXPECT_TRUE(DrawnRectsOf([&](TCanvas& canvas) { preview.Draw(canvas, pane); }).empty());
  ASSERT_TRUE(preview.Load(path));
  // The pane measures 100 x 100, so the 200 x 50 picture is halved to 100 x 25. The 75 spare rows
  // are split with integer division, 75 / 2 = 37 above, so the top is 2 + 37 = 39 and the bottom
  // 39 + 25 = 64.
  EXPECT_EQ(DrawnRectsOf([&](TCanvas& canvas) { preview.Draw(canvas, pane); }),
            (std::vector<TRect>{{2, 39, 102, 64}}));
}

}  // namespace
