#include "app/MainForm.h"

#include "app/AboutForm.h"
#include "app/UiFont.h"

namespace velmora {

using namespace vcl;

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  LoadLayout([this] {
    SetName("Form1");
    SetCaption("Velmora");
    SetClientSize(403, 276);
    SetColor(clBtnFace);
    SetWindowFont(Font(), -12);
    SetPosition(poScreenCenter);

    BitBtn4 = new TBitBtn(this);
    BitBtn4->SetName("BitBtn4");
    BitBtn4->SetParent(this);
    BitBtn4->SetBounds(344, 0, 49, 25);
    BitBtn4->SetCaption("ﾊﾞｰｼﾞｮﾝ");
    BitBtn4->OnClick = [this](TObject* sender) { BitBtn4Click(sender); };
  });
}

void TForm1::BitBtn4Click(TObject*) { Form3->SetVisible(true); }

}  // namespace velmora
