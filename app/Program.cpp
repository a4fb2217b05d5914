/*
 * Runs the program through one TProgram object: the message loop starts only if all three windows
 * were created, and leaving RunProgram destroys the object in either case.
 */
#include "app/Program.h"

#include "app/AboutForm.h"
#include "app/MainForm.h"
#include "app/ResultForm.h"
#include "spi/DllSearch.h"

namespace velmora {

TProgram::TProgram() {
  // Comes before the windows, because creating Form1 already searches for plug-ins.
  spi::RestrictDllSearch();
  application_.Initialize();
  application_.SetTitle(kAppTitle);
}

bool TProgram::CreateWindows() {
  try {
    // The first form created becomes the application's main form, so Form1 must stay first.
    application_.CreateForm(Form1);
    application_.CreateForm(Form2);
    application_.CreateForm(Form3);
    return true;
  } catch (...) {
    application_.HandleException(&application_);
    return false;
  }
}

void TProgram::Run() { application_.Run(); }

void RunProgram() {
  TProgram program;
  if (program.CreateWindows()) program.Run();
}

}  // namespace velmora
