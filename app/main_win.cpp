// The Windows program: a GUI-subsystem executable.
#include "app/Program.h"
#include "win32/Win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  velmora::RunProgram();
  return 0;
}
