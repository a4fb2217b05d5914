// No system dialog without a desktop: the dialog is cancelled at once
// (a Runner can stand in for the user).
#include "vcl/window/Dialogs.h"

namespace vcl {

bool TOpenDialog::RunSystemDialog(TFileDialogRequest&) { return false; }

}  // namespace vcl
