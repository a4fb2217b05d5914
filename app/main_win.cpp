// The Windows program: a GUI-subsystem executable.
#include "app/MainForm.h"
#include "app/Program.h"
#include "win32/Win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    velmora::RunProgram();
    return 0;
  } catch (...) {
    // Only what the start-up could not report itself ends up here (from the
    // windows on, the application's error box reports everything).
    vcl::TApplication reporter;
    reporter.SetTitle(velmora::kAppTitle);
    reporter.HandleException(&reporter);
    return 1;
  }
}
