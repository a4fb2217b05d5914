// The About box TForm3: the program's icon, name, version, description,
// maker and a link to the home page, shown modeless above the other windows
// by the main window's version button and hidden again by OK, Enter or the
// close box. Its one instance Form3 lives from start-up to the end; the form
// owns its components.
#pragma once

#include "controls/LtLabel.h"
#include "vcl/window/Buttons.h"
#include "vcl/window/ExtCtrls.h"
#include "vcl/window/Forms.h"

namespace velmora {

inline constexpr const char* kOrganisation = "Velmora Project";
inline constexpr const char* kHomePage = "https://velmora.example.org/";

class TForm3 : public vcl::TForm {
 public:
  explicit TForm3(vcl::TComponent* owner);

  vcl::TImage* Image1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TLabel* Label2 = nullptr;
  vcl::TLabel* Label3 = nullptr;
  vcl::TLabel* Label4 = nullptr;
  controls::TLightLabel* LightLabel1 = nullptr;
  vcl::TBitBtn* BitBtn1 = nullptr;

  void BitBtn1Click(vcl::TObject* sender);
  void LightLabel1MouseMove(vcl::TObject* sender, vcl::TShiftState shift, int x, int y);
  void LightLabel1MouseLeave(vcl::TObject* sender);
};

extern TForm3* Form3;

}  // namespace velmora
