// The result window TForm2: the result picture of the last completed run at
// its natural size in a scroll box (Image1), and the hidden load buffer
// (Image2) into which a run loads the images of rows 2 to N. The image
// controls own both pictures. Its one instance Form2 is created hidden; the
// main window shows it after each completed run, without blocking, and its
// close box hides it.
#pragma once

#include "vcl/window/ExtCtrls.h"
#include "vcl/window/Forms.h"
#include "vcl/window/ScrollBox.h"

namespace velmora {

class TForm2 : public vcl::TForm {
 public:
  explicit TForm2(vcl::TComponent* owner);

  vcl::TScrollBox* ScrollBox1 = nullptr;
  vcl::TImage* Image1 = nullptr;  // the result picture
  vcl::TImage* Image2 = nullptr;  // the load buffer, never visible

  // After a completed run: Image1 takes its picture's size (an empty one
  // too) and the window becomes visible where it is or last was.
  void ShowResult();
};

extern TForm2* Form2;

}  // namespace velmora
