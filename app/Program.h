// The program's start-up: the application titled "Velmora", the main window
// (the main form), the About box created hidden, then the message loop until
// the main window closes.
#pragma once

namespace velmora {

void RunProgram();

}  // namespace velmora
