#include "app/Program.h"

#include "app/AboutForm.h"
#include "app/MainForm.h"

namespace velmora {

void RunProgram() {
  vcl::TApplication& application = vcl::Application();
  application.Initialize();
  application.SetTitle("Velmora");
  application.CreateForm(Form1);
  application.CreateForm(Form3);
  application.Run();
}

}  // namespace velmora
