#include "app/ResultForm.h"

#include "app/FormLayout.h"
#include "app/UiFont.h"

namespace velmora {

using namespace vcl;

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* owner) : TForm(owner) {
  LoadLayout([this] {
    SetName("Form2");
    SetCaption("結果画像");
    SetLeft(88);
    SetTop(140);
    SetClientSize(425, 305);
    SetColor(clBtnFace);
    SetWindowFont(Font(), -12);
    SetPosition(poDesigned);

    ScrollBox1 =
        Place<TScrollBox>(*this, "ScrollBox1", 0, 0, 425, 305, akLeft | akTop | akRight | akBottom);
    ScrollBox1->SetTracking(true);

    Image1 = Place<TImage>(*this, "Image1", 0, 0, 105, 105, akLeft | akTop, ScrollBox1);
    Image1->SetAutoSize(true);

    Image2 = Place<TImage>(*this, "Image2", 208, 32, 105, 105);
    Image2->SetVisible(false);
  });
}

void TForm2::ShowResult() {
  // Auto-size keeps the last size for a picture without one; the result of
  // this run is shown as it is, so an empty one leaves no stale area.
  Image1->SetBounds(Image1->Left(), Image1->Top(), Image1->Picture().Width(),
                    Image1->Picture().Height());
  SetVisible(true);
}

}  // namespace velmora
