// The main window TForm1, for now with its version button only: BitBtn4
// shows the About box. Its one instance Form1 is the application's main
// form; closing it ends the program.
#pragma once

#include "vcl/Buttons.h"
#include "vcl/Forms.h"

namespace velmora {

class TForm1 : public vcl::TForm {
 public:
  explicit TForm1(vcl::TComponent* owner);

  vcl::TBitBtn* BitBtn4 = nullptr;

  void BitBtn4Click(vcl::TObject* sender);
};

extern TForm1* Form1;

}  // namespace velmora
