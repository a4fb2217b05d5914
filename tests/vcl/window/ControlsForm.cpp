/*
 * Builds one form in code: a string grid, a scroll box with an auto-sized image in it, a second
 * image kept hidden, and the two file dialogs. The constructor does all of it inside the callable
 * it hands to LoadLayout, giving each control its parent before its bounds. The bounds of the grid
 * and the box come from the header's constants, so a test that computes points from those
 * constants follows a change of the layout.
 */
#include "tests/vcl/window/ControlsForm.h"

namespace test_support {

using namespace vcl;

TControlsForm::TControlsForm(TComponent* owner) : TForm(owner) {
  LoadLayout([this] {
    SetClientSize(640, 276);  // the scroll box's anchor test grows it from here
    // A Japanese face for the grid (in its own height), which paints Japanese cell texts.
    Font().SetName("ＭＳ Ｐゴシック");
    Font().SetCharset(kShiftJisCharset);

    StringGrid1 = new TStringGrid(this);
    StringGrid1->SetName("StringGrid1");
    StringGrid1->SetParent(this);
    StringGrid1->SetBounds(kGridLeft, kGridTop, kGridWidth, kGridHeight);
    StringGrid1->SetAnchors(akLeft | akTop | akRight | akBottom);
    StringGrid1->SetColCount(3);
    // Seven rows of 20 pixels plus a line each need 147 pixels, more than the 133 inside the
    // grid's frame, so the vertical bar shows from the start.
    StringGrid1->SetRowCount(7);
    StringGrid1->SetDefaultRowHeight(20);
    StringGrid1->Font().SetHeight(-13);
    StringGrid1->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
                            goRangeSelect | goColSizing | goEditing);
    StringGrid1->SetScrollBars(ssVertical);
    StringGrid1->SetColWidths(0, 24);
    StringGrid1->SetColWidths(1, 72);
    StringGrid1->SetColWidths(2, 274);

    ScrollBox1 = new TScrollBox(this);
    ScrollBox1->SetName("ScrollBox1");
    ScrollBox1->SetParent(this);
    ScrollBox1->SetBounds(kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight);
    ScrollBox1->SetAnchors(akLeft | akTop | akRight | akBottom);
    ScrollBox1->SetTracking(true);

    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(ScrollBox1);
    Image1->SetBounds(0, 0, 105, 105);
    Image1->SetAutoSize(true);

    Image2 = new TImage(this);
    Image2->SetName("Image2");
    Image2->SetParent(this);
    Image2->SetBounds(208, 32, 105, 105);
    Image2->SetVisible(false);

    OpenPictureDialog1 = new TOpenPictureDialog(this);
    OpenPictureDialog1->SetName("OpenPictureDialog1");
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetName("SaveDialog1");
    SaveDialog1->SetDefaultExt("bmp");
    SaveDialog1->SetFilter("ビットマップ(*.bmp)|*.bmp");
  });
}

}  // namespace test_support
