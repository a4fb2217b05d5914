/*
 * Builds a small dialog in code and answers its three events. The constructor hands LoadLayout a
 * lambda that sets the window's properties, then creates and wires the controls. Moving over the
 * link and leaving it both act on the shared Screen cursor, so the two handlers belong together.
 * The OK handler hides the window through the global Form3 and destroys nothing, so the same
 * instance can be shown again.
 */
#include "app/AboutForm.h"

#include "app/AppIcon.h"
#include "app/FormLayout.h"
#include "app/UiFont.h"

namespace velmora {

using namespace vcl;

TForm3* Form3 = nullptr;

namespace {

// The link's fonts: the window's font, underlined, in a look's colour.
void LinkFont(TFont& font, TColor color) {
  // Must come first: SetWindowFont also sets the colour and clears the style, so it would undo the
  // two lines after it.
  SetWindowFont(font, -12);
  font.SetStyle(fsUnderline);
  font.SetColor(color);
}

}  // namespace

TForm3::TForm3(TComponent* owner) : TForm(owner) {
  LoadLayout([this] {
    SetName("Form3");
    SetBorderIcons(biSystemMenu);
    SetBorderStyle(bsDialog);
    SetCaption("バージョン情報");
    SetClientSize(239, 157);
    SetColor(clBtnFace);
    SetWindowFont(Font(), -12);
    SetFormStyle(fsStayOnTop);
    SetPosition(poMainFormCenter);

    Image1 = Place<TImage>(*this, "Image1", 16, 8, 41, 41);
    Image1->SetStretch(true);
    // The drawing is 16 x 16 pixels; the stretch set above enlarges it to the 41 x 41 control. Its
    // transparent pixels become silver.
    DrawAppIcon(*Image1->Picture().Bitmap(), clSilver);

    Label1 = PlaceCaptioned<TLabel>(*this, "Label1", 88, 16, 64, 16, akLeft | akTop, "Velmora");
    Label1->Font().SetHeight(-16);
    Label2 =
        PlaceCaptioned<TLabel>(*this, "Label2", 152, 40, 63, 12, akLeft | akTop, "Version 1.11");
    Label3 = PlaceCaptioned<TLabel>(*this, "Label3", 80, 80, 84, 12, akLeft | akTop, kOrganisation);
    Label4 = PlaceCaptioned<TLabel>(*this, "Label4", 32, 64, 187, 12, akLeft | akTop,
                                    "複数グレースケール画像相互の加減");

    LightLabel1 = PlaceCaptioned<controls::TLightLabel>(*this, "LightLabel1", 40, 96, 172, 12,
                                                        akLeft | akTop, kHomePage);
    LightLabel1->SetColor(clBtnFace);
    // The label keeps four separate fonts, so each is set up in full. They differ only in colour:
    // blue for the plain and default looks, red for the light one, purple for the click.
    LinkFont(LightLabel1->Font(), clBlue);
    LightLabel1->SetLightColor(clBtnFace);
    LinkFont(LightLabel1->LightFont(), clRed);
    LightLabel1->SetLightEnabled(true);
    LightLabel1->SetDefaultColor(clBtnFace);
    LinkFont(LightLabel1->DefaultFont(), clBlue);
    LightLabel1->SetDefaultEnabled(true);
    LightLabel1->SetClickColor(clBtnFace);
    LinkFont(LightLabel1->ClickFont(), clPurple);
    LightLabel1->SetClickEnabled(true);
    LightLabel1->SetJumpType(controls::jtCust);
    LightLabel1->SetJumpTo(kHomePage);
    LightLabel1->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
      LightLabel1MouseMove(sender, shift, x, y);
    };
    LightLabel1->OnMouseLeave = [this](TObject* sender) { LightLabel1MouseLeave(sender); };

    BitBtn1 = Place<TBitBtn>(*this, "BitBtn1", 88, 120, 65, 25);
    BitBtn1->SetTabOrder(0);
    BitBtn1->SetCaption("OK");
    BitBtn1->SetKind(bkOK);
    BitBtn1->OnClick = [this](TObject* sender) { BitBtn1Click(sender); };
  });
}

void TForm3::BitBtn1Click(TObject*) { Form3->SetVisible(false); }

void TForm3::LightLabel1MouseMove(TObject*, TShiftState, int, int) {
  Screen().SetCursor(crHandPoint);
}

// Screen's cursor overrides those of the controls, so without this the hand would stay after the
// pointer has left the link.
void TForm3::LightLabel1MouseLeave(TObject*) { Screen().SetCursor(crDefault); }

}  // namespace velmora
