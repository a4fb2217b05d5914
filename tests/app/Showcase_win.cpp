// Shows a test form with every control of the window layer for a person to
// look at (scripts/screenshots.sh takes its picture): labels in two sizes
// and disabled, the hyperlink label, glyph buttons of the OK kind, with a
// bitmap glyph, without glyph and disabled, a push button, edit boxes and
// check boxes.
//   ui_showcase.exe [seconds]    ends by itself after the seconds (default 10)
#include <cstdlib>

#include "app/AppIcon.h"
#include "app/UiFont.h"
#include "controls/LtLabel.h"
#include "vcl/window/Buttons.h"
#include "vcl/window/Forms.h"
#include "vcl/window/StdCtrls.h"

namespace {

using namespace controls;
using namespace vcl;

class TShowcaseForm : public TForm {
 public:
  explicit TShowcaseForm(TComponent* owner) : TForm(owner) {
    LoadLayout([this] {
      SetCaption("テストフォーム (ウィンドウ部品)");
      SetClientSize(360, 250);
      velmora::SetWindowFont(Font(), -12);
      SetPosition(poScreenCenter);

      auto* title = Add<TLabel>(16, 12, "複数グレースケール画像相互の加減");
      title->Font().SetHeight(-16);
      Add<TLabel>(16, 40, " 係数は実数値を入力、ファイル名はクリックで選択");
      Add<TLabel>(16, 60, "使えないラベル")->SetEnabled(false);
      auto* link = Add<TLightLabel>(16, 80, "https://velmora.example.org/");
      link->SetJumpTo(link->Caption());
      for (TFont* font :
           {&link->Font(), &link->DefaultFont(), &link->LightFont(), &link->ClickFont()}) {
        velmora::SetWindowFont(*font, -12);
        font->SetStyle(fsUnderline);
      }
      link->Font().SetColor(clBlue);
      link->DefaultFont().SetColor(clBlue);
      link->LightFont().SetColor(clRed);
      link->ClickFont().SetColor(clPurple);

      auto* run = Add<TBitBtn>(16, 110, "実行", 81, 33);
      run->SetKind(bkOK);
      auto* glyph = Add<TBitBtn>(104, 110, "画像保存", 81, 33);
      TBitmap icon;
      velmora::DrawAppIcon(icon, 0x008080);  // olive: the glyph's transparent colour
      glyph->SetGlyph(icon);
      Add<TBitBtn>(192, 110, "ﾊﾞｰｼﾞｮﾝ", 49, 25);
      auto* disabled = Add<TBitBtn>(248, 110, "OK", 81, 33);
      disabled->SetKind(bkOK);
      disabled->SetEnabled(false);

      Add<TLabel>(16, 164, "定数項");
      auto* edit = Add<TEdit>(64, 158, "1.5", 65, 25);
      edit->SetAutoSize(false);
      Add<TEdit>(136, 158, "読み取り専用", 100, 25)->SetReadOnly(true);
      Add<TButton>(248, 158, "ボタン", 81, 25);
      Add<TCheckBox>(16, 200, "明度調整", 97, 17)->SetChecked(true);
      Add<TCheckBox>(120, 200, "未チェック", 97, 17);
    });
  }

 private:
  template <typename Control>
  Control* Add(int left, int top, const String& caption, int width = 0, int height = 0) {
    auto* control = new Control(this);
    control->SetParent(this);
    control->SetBounds(left, top, width, height);
    control->SetCaption(caption);
    return control;
  }
};

void CALLBACK EndShowcase(HWND, UINT, UINT_PTR, DWORD) { Application().Terminate(); }

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  TApplication& app = Application();
  app.Initialize();
  app.SetTitle("Velmora");
  TShowcaseForm* form = nullptr;
  app.CreateForm(form);
  SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, &EndShowcase);
  app.Run();
  return 0;
}
