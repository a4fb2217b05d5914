// Shared by the backends of the file dialogs only: one call of the system's
// explorer-style open or save dialog, optionally with a hook procedure and
// an extra child dialog (the picture preview pane).
#pragma once

#include "vcl/window/Dialogs.h"

namespace vcl {

struct TFileDialogHook {
  LPOFNHOOKPROC Procedure = nullptr;
  const DLGTEMPLATE* Template = nullptr;  // child dialog laid beside the standard controls
  LPARAM Data = 0;                        // for the hook, as lCustData
};

// Raises EInvalidOperation with the system's error code when the dialog
// could not be shown; false when the user cancelled.
bool RunFileDialog(TFileDialogRequest& request, const TFileDialogHook* hook);

}  // namespace vcl
