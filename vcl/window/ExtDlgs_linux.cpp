// No system dialog without a desktop: the dialog is cancelled at once.
#include "vcl/window/ExtDlgs.h"

namespace vcl {

bool TOpenPictureDialog::RunSystemDialog(TFileDialogRequest&) { return false; }

}  // namespace vcl
