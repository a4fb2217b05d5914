// TOpenDialog and TSaveDialog on Windows: the system's explorer-style dialog
// without a hook.
#include "vcl/window/Dialogs.h"
#include "vcl/window/FileDialog_win.h"

namespace vcl {

bool TOpenDialog::RunSystemDialog(TFileDialogRequest& request) {
  return RunFileDialog(request, nullptr);
}

}  // namespace vcl
