// The scroll box and the image control without a window: automatic size
// from a real bitmap file, the bars that the content needs, scrolling by
// the bars' requests (tracking while dragged), anchors.
#include <gtest/gtest.h>

#include "tests/support/BmpBuilder.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/window/ControlsForm.h"

namespace {

using namespace vcl;
using test_support::TControlsForm;

// The references are bound to controls of the form, so the form must be declared before them, and
// the application before the form.
struct BoxOnForm {
  TApplication app;
  TControlsForm form{nullptr};
  TScrollBox& box = *form.ScrollBox1;
  TImage& image = *form.Image1;
  test_support::TempFolder dir;

  void Load(int width, int height) {
    // The size is part of the file name, so loads of different sizes within one test do not
    // overwrite each other's file.
    const std::string path =
        dir.File(std::to_string(width) + "x" + std::to_string(height) + ".bmp");
    test_support::WriteTestBitmap(path, width, height);
    image.Picture().LoadFromFile(path);
  }
};

TEST(ImageAutoSize, TakesThePicturesSizeWheneverThePictureChanges) {
  BoxOnForm f;
  f.Load(37, 23);
  EXPECT_EQ(f.image.BoundsRect(), (TRect{0, 0, 37, 23}));
  f.Load(300, 200);
  EXPECT_EQ(f.image.BoundsRect(), (TRect{0, 0, 300, 200}));
  // The bitmap is resized behind the picture's back; the image can follow only if the graphic
  // reports its change up through the picture.
  f.image.Picture().Bitmap()->SetSize(64, 48);  // a change of the graphic itself
  EXPECT_EQ(f.image.BoundsRect(), (TRect{0, 0, 64, 48}));
  f.image.Picture().SetGraphic(nullptr);
  EXPECT_EQ(f.image.BoundsRect(), (TRect{0, 0, 64, 48})) << "an empty picture leaves the size";
}

TEST(ImageAutoSize, OffTheControlKeepsItsSizeUntilSwitchedOn) {
  BoxOnForm f;
  TImage& image = *f.form.Image2;
  const std::string path = f.dir.File("small.bmp");
  test_support::WriteTestBitmap(path, 10, 20);
  image.Picture().LoadFromFile(path);
  EXPECT_EQ(image.BoundsRect(), (TRect{208, 32, 313, 137}));
  // Switching automatic size on applies the loaded 10 x 20 at once, without a new load: 208 + 10 =
  // 218 and 32 + 20 = 52.
  image.SetAutoSize(true);
  EXPECT_EQ(image.BoundsRect(), (TRect{208, 32, 218, 52}));
}

TEST(ImageAutoSize, AFailedLoadKeepsPictureAndSize) {
  BoxOnForm f;
  f.Load(40, 30);
  const std::string broken = f.dir.File("broken.bmp");
  // Five bytes are fewer than the 14 of a bitmap file header, so the load has to fail, and it must
  // do so before the old picture is given up.
  test_support::WriteBytes(test_support::PathOf(broken), {'B', 'M', 1, 2, 3});
  EXPECT_THROW(f.image.Picture().LoadFromFile(broken), EInvalidGraphic);
  EXPECT_EQ(f.image.BoundsRect(), (TRect{0, 0, 40, 30}));
  EXPECT_EQ(f.image.Picture().Width(), 40);
}

TEST(ScrollBoxBars, AppearWhenTheContentIsLargerThanTheClientArea) {
  // The box is 225 x 205 with a 2-pixel sunken frame: 221 x 201 inside.
  const int bar = ScrollMetrics().BarWidth;
  struct Case {
    int width, height;
    bool horz, vert;
    int clientWidth, clientHeight;
  };
  // The bars depend on each other. With a 16-pixel bar, 250 rows exceed 201 and call for a
  // vertical bar, which leaves 221 - 16 = 205 columns, too few for 215. In the same way 250
  // columns leave 185 rows, too few for 195.
  const Case cases[] = {
      {100, 100, false, false, 221, 201},
      {221, 201, false, false, 221, 201},  // exactly fits
      {300, 100, true, false, 221, 201 - bar},
      {100, 300, false, true, 221 - bar, 201},
      {300, 300, true, true, 221 - bar, 201 - bar},
      {215, 250, true, true, 221 - bar, 201 - bar},  // the vertical bar makes it too wide
      {250, 195, true, true, 221 - bar, 201 - bar},  // the horizontal bar makes it too high
  };
  for (const Case& c : cases) {
    // A new form for each case keeps bars and positions of the previous one from influencing the
    // result.
    BoxOnForm f;
    f.Load(c.width, c.height);
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(f.box.HorzScrollBar().Visible(), c.horz) << name;
    EXPECT_EQ(f.box.VertScrollBar().Visible(), c.vert) << name;
    EXPECT_EQ(f.box.ClientWidth(), c.clientWidth) << name;
    EXPECT_EQ(f.box.ClientHeight(), c.clientHeight) << name;
  }
}

TEST(ScrollBoxScrolling, RequestsMoveTheChildrenWithinTheRange) {
  BoxOnForm f;
  f.Load(400, 300);
  const int clientHeight = f.box.ClientHeight();  // 185 beside the horizontal bar
  const int maxPosition = 300 - clientHeight;
  struct Case {
    TScrollCode code;
    int trackPos;
    int expected;
  };
  // The cases run on one box, each from the position the last one left. With 185 rows visible the
  // range ends at 300 - 185 = 115: a line is 185 / 8 = 23, and a page further would be 208, so it
  // stops at 115. The track position counts for scTrack and scPosition alone.
  const Case cases[] = {
      {scLineDown, 0, clientHeight / 8},
      {scPageDown, 0,
       clientHeight / 8 + clientHeight < maxPosition ? clientHeight / 8 + clientHeight
                                                     : maxPosition},
      {scBottom, 0, maxPosition},
      {scLineDown, 0, maxPosition},
      {scTop, 0, 0},
      {scLineUp, 0, 0},
      {scTrack, 50, 50},  // tracking: the view follows the thumb while it is dragged
      {scTrack, 70, 70},
      {scPosition, 70, 70},
      {scTrack, 1000, maxPosition},
  };
  for (const Case& c : cases) {
    f.box.Scroll({true, c.code, c.trackPos});
    EXPECT_EQ(f.box.VertPosition(), c.expected) << "code " << c.code;
    // Scrolling moves the child itself, so its top is the negated position.
    EXPECT_EQ(f.image.Top(), -c.expected) << "code " << c.code;
    EXPECT_EQ(f.box.VertScrollBar().Position, c.expected);
  }
  // The first field selects the bar: true is vertical, false horizontal.
  f.box.Scroll({false, scTrack, 30});
  EXPECT_EQ(f.image.Left(), -30);

  f.box.SetTracking(false);
  f.box.Scroll({false, scTrack, 60});
  EXPECT_EQ(f.image.Left(), -30) << "without tracking only the release scrolls";
  f.box.Scroll({false, scPosition, 60});
  EXPECT_EQ(f.image.Left(), -60);
}

TEST(ScrollBoxScrolling, ASmallerPictureBringsTheContentBack) {
  BoxOnForm f;
  f.Load(400, 300);
  f.box.ScrollTo(100, 80);
  EXPECT_EQ(f.image.BoundsRect(), (TRect{-100, -80, 300, 220}));
  f.Load(250, 100);  // still wider than the view, no longer taller
  EXPECT_EQ(f.box.VertPosition(), 0);
  // The width of 250 still needs the horizontal bar, but 100 rows fit beside it. The position is
  // pulled back from 100 to 250 - 221 = 29, so that no empty strip shows at the right.
  EXPECT_EQ(f.box.HorzPosition(), 250 - f.box.ClientWidth());
  EXPECT_EQ(f.image.Top(), 0);
  f.Load(50, 50);
  EXPECT_EQ(f.image.BoundsRect(), (TRect{0, 0, 50, 50}));
  EXPECT_FALSE(f.box.HorzScrollBar().Visible());
}

TEST(ScrollBoxAnchors, FollowsTheFormOnAllSides) {
  BoxOnForm f;
  f.Load(300, 240);
  EXPECT_TRUE(f.box.HorzScrollBar().Visible());
  // The form grows by 100 and 50. The box and the grid must take up the full growth, and the box
  // must then drop the bars it no longer needs.
  f.form.SetClientSize(640 + 100, 276 + 50);
  EXPECT_EQ(f.box.BoundsRect(), (TRect{410, 0, 410 + 225 + 100, 205 + 50}));
  // Now 321 x 251 inside: the picture fits.
  EXPECT_FALSE(f.box.HorzScrollBar().Visible());
  EXPECT_FALSE(f.box.VertScrollBar().Visible());
  EXPECT_EQ(f.form.StringGrid1->BoundsRect(), (TRect{0, 32, 402 + 100, 32 + 137 + 50}));
}

}  // namespace
