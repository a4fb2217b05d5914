// The start-up and shut-down with plug-ins in the Susie viewer's plug-in folder (the registry
// stand-in on Linux, the real HKEY_CURRENT_USER under Wine): the plug-in graphic class before
// the main window's plug-in set searches, a plug-in's format through the dialog and a run, what
// shut-down takes away, and a plug-in that faults while it is probed. The order of the windows
// and the title are the About box tests' business (tests/ui/AboutBoxStateTest.cpp).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AboutForm.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "app/ResultForm.h"
#include "spi/SPIBmp.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/Platform.h"
#include "tests/support/Plugins.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VtiImage.h"

namespace {

using namespace vcl;
using namespace velmora;
using test_support::ProgramWindows;

bool AnyFormatOf(TGraphicClass graphicClass) {
  for (const TFileFormat& format : RegisteredFileFormats()) {
    if (format.GraphicClass == graphicClass) return true;
  }
  return false;
}

TEST(Startup, ThePluginGraphicClassIsTheDefaultBeforeTheWindowsAreMade) {
  spi::TSPIs::SetDefaultGraphicClass(TBitmap::StaticClass());  // as before any start-up
  TProgram program;
  EXPECT_EQ(spi::TSPIs::DefaultGraphicClass(), spi::TSPIBitmap::StaticClass());
}

TEST(Startup, APluginInTheSusieFolderServesTheDialogAndTheRunUntilShutDown) {
  spi::TSPIs::SetDefaultGraphicClass(TBitmap::StaticClass());
  test_support::TempFolder plugins;
  const String plugin = plugins.AddPlugin("decode_vti");
  test_support::SusieKey susie;  // absent again after the test
  susie.SetPath(plugins.Path());
  test_support::TempFolder files;
  const test_support::VtiImage image = test_support::PatternImage(24, 6, 4);
  const std::string bytes = image.File();
  const String picture = files.Write("pattern.vti", bytes);

  auto w = std::make_unique<ProgramWindows>();
  ASSERT_TRUE(w->Created());
  ASSERT_TRUE(w->errorBoxes.empty()) << w->errorBoxes[0].text;
  ASSERT_EQ(Form1->SPIs1->Count(), 1);
  EXPECT_TRUE(SameText(Form1->SPIs1->Items(0)->FileName(), plugin));
  EXPECT_TRUE(test_support::IsModuleLoaded(plugin));
  // Registered during the search, with the class the module set before it.
  EXPECT_EQ(GraphicClassForExtension("vti"), spi::TSPIBitmap::StaticClass());
  EXPECT_EQ(GraphicClassForExtension("VTI"), spi::TSPIBitmap::StaticClass());
  // FormCreate ran after it.
  EXPECT_EQ(Form1->StringGrid1->Cells(0, 1), " 1");

  // The file cell's dialog lists the plug-in's format; the chosen file runs through it.
  String filter;
  Form1->OpenPictureDialog1->Runner = [&](TFileDialogRequest& request) {
    filter = request.Filter;
    request.FileName = picture;
    return true;
  };
  Form1->StringGrid1->SetCurrent(2, 1);
  EXPECT_NE(filter.find("*.vti"), String::npos) << filter;
  EXPECT_EQ(filter, GraphicFilter(TGraphic::StaticClass()));
  ASSERT_EQ(Form1->StringGrid1->Cells(2, 1), picture);
  Form1->StringGrid1->SetCells(1, 1, "1");
  w->Press(*Form1->BitBtn1);
  ASSERT_TRUE(w->errorBoxes.empty()) << w->errorBoxes[0].text;
  ASSERT_TRUE(Form2->Visible());
  TBitmap& result = *Form2->Image1->Picture().Bitmap();
  ASSERT_EQ(result.Width(), 6);
  ASSERT_EQ(result.Height(), 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(result.Pixel(x, y), static_cast<TColor>((image.Color(x, y) & 0xFF) * 0x010101))
          << x << "," << y;
    }
  }

  // Shut-down: the format leaves the registry and the plug-in is unloaded.
  w.reset();
  EXPECT_EQ(GraphicClassForExtension("vti"), nullptr);
  EXPECT_FALSE(AnyFormatOf(spi::TSPIBitmap::StaticClass()));
  EXPECT_FALSE(test_support::IsModuleLoaded(plugin));
  EXPECT_NE(GraphicClassForExtension("bmp"), nullptr) << "the built-in formats stay";
}

TEST(Startup, APluginThatFaultsWhileProbedIsReportedAndTheMainWindowStillComesUpComplete) {
  test_support::TempFolder plugins;
  const String plugin = plugins.AddPlugin("spis_fault_access");
  test_support::SusieKey susie;  // absent again after the test
  susie.SetPath(plugins.Path());

  ProgramWindows w;
  EXPECT_TRUE(w.Created());
  ASSERT_EQ(w.errorBoxes.size(), 1u);
  const String expected = plugin + ":Susie Plugin内でアクセス違反が起きました.";
  EXPECT_TRUE(SameText(w.errorBoxes[0].text, expected)) << w.errorBoxes[0].text;
  EXPECT_EQ(w.errorBoxes[0].caption, "Velmora");
  ASSERT_NE(Form1, nullptr);
  ASSERT_NE(Form2, nullptr);
  ASSERT_NE(Form3, nullptr);
  EXPECT_EQ(w.App().MainForm(), Form1);
  EXPECT_EQ(Form1->SPIs1->Count(), 0);
  EXPECT_FALSE(test_support::IsModuleLoaded(plugin));
  // FormCreate ran: the table is set up as always.
  TStringGrid& grid = *Form1->StringGrid1;
  EXPECT_EQ(grid.Cells(1, 0), "　係　数");
  EXPECT_EQ(grid.Cells(2, 0), "　　フ ァ イ ル 名");
  EXPECT_EQ(grid.Cells(0, 1), " 1");
  EXPECT_EQ(grid.ColWidths(2), 274);
  EXPECT_EQ(LastRow, 1);
  EXPECT_TRUE(Form1->Visible());
}

}  // namespace
