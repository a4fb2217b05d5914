// The program's start-up and shut-down as the lifetimes of one object.
// Start-up: the plug-in graphic module (TSPIBitmap becomes the class of
// plug-in formats), the application initialised and titled "Velmora", then
// the main window Form1 (whose plug-in set searches and registers the
// plug-ins while its layout is read), the result window Form2 and the About
// box Form3, created hidden. Shut-down in reverse: the application frees the
// windows (the plug-in set frees its wrappers, unloading the DLLs), then the
// plug-in graphic module removes TSPIBitmap from the picture registry.
#pragma once

#include "spi/SPIBmp.h"
#include "vcl/window/Forms.h"

namespace velmora {

class TProgram {
 public:
  TProgram();
  TProgram(const TProgram&) = delete;
  TProgram& operator=(const TProgram&) = delete;

  // Creates the three windows. An error on the way goes to the error box and
  // gives false: the program cannot go on without its windows. A plug-in's
  // failure is not among these errors: the main window reports it and comes
  // up.
  bool CreateWindows();
  // Shows the main window and handles messages until it closes.
  void Run();

  vcl::TApplication& Application() { return application_; }

 private:
  // In this order, so that the module outlives the windows.
  spi::SPIBmpModule pluginGraphics_;
  vcl::TApplication application_;
};

// The whole program: start-up, message loop, shut-down.
void RunProgram();

}  // namespace velmora
