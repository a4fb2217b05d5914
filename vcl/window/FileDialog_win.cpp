// One call of the system's open or save dialog: GetOpenFileNameW or
// GetSaveFileNameW with the request's options, filter and names.
#include "vcl/window/FileDialog_win.h"

#include <algorithm>
#include <vector>

#include "vcl/rtl/TextConv.h"

namespace vcl {

namespace {

constexpr const char* kDialogFailed = "ファイル ダイアログを表示できません (エラー %d)";
// Room for the longest path the wide API takes.
constexpr std::size_t kFileBufferLength = 32768;

DWORD SystemFlags(const TFileDialogRequest& request) {
  DWORD flags = OFN_EXPLORER;
  const TOpenOptions options = request.Options;
  if ((options & ofReadOnly) != 0) flags |= OFN_READONLY;
  if ((options & ofOverwritePrompt) != 0) flags |= OFN_OVERWRITEPROMPT;
  if ((options & ofHideReadOnly) != 0) flags |= OFN_HIDEREADONLY;
  if ((options & ofNoChangeDir) != 0) flags |= OFN_NOCHANGEDIR;
  if ((options & ofEnableSizing) != 0) flags |= OFN_ENABLESIZING;
  if ((options & ofPathMustExist) != 0) flags |= OFN_PATHMUSTEXIST;
  if ((options & ofFileMustExist) != 0) flags |= OFN_FILEMUSTEXIST;
  return flags;
}

// A null pointer makes the system use its own default, such as its standard title, where an empty
// string would be taken as given.
const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

bool RunFileDialog(TFileDialogRequest& request, const TFileDialogHook* hook) {
  // The OPENFILENAMEW below only points into these strings and the file buffer, so they have to
  // live until the dialog returns.
  const std::wstring filter = SystemFilter(request.Filter);
  const std::wstring title = Utf8ToWide(request.Title);
  const std::wstring initialDir = Utf8ToWide(request.InitialDir);
  const std::wstring defaultExt = Utf8ToWide(request.DefaultExt);
  std::vector<wchar_t> file(kFileBufferLength, L'\0');
  const std::wstring initialName = Utf8ToWide(request.FileName);
  // Strictly less, so that at least one NUL remains after the name. A longer name is not copied
  // and the dialog starts without one.
  if (initialName.size() < file.size())
    std::copy(initialName.begin(), initialName.end(), file.begin());

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = OrNull(filter);
  // The system counts filters from 1, so zero and negative values become the first filter.
  ofn.nFilterIndex = static_cast<DWORD>(request.FilterIndex > 0 ? request.FilterIndex : 1);
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = OrNull(initialDir);
  ofn.lpstrTitle = OrNull(title);
  ofn.lpstrDefExt = OrNull(defaultExt);
  ofn.Flags = SystemFlags(request);
  if (hook != nullptr) {
    ofn.Flags |= OFN_ENABLEHOOK;
    ofn.lpfnHook = hook->Procedure;
    ofn.lCustData = hook->Data;
    if (hook->Template != nullptr) {
      ofn.Flags |= OFN_ENABLETEMPLATEHANDLE;
      // With OFN_ENABLETEMPLATEHANDLE the system reads hInstance as the template's memory and not
      // as a module, hence the cast. The caller keeps that memory alive during the call.
      ofn.hInstance = reinterpret_cast<HINSTANCE>(const_cast<DLGTEMPLATE*>(hook->Template));
    }
  }
  // A dialog opened from a press (a grid's OnSelectCell, say) would find the
  // pointer still captured by the pressed window.
  ReleaseCapture();
  const BOOL chosen = request.Save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!chosen) {
    // A false result means either a cancel or a failure; only the extended error tells them apart,
    // being zero for a cancel. It is read at once, before another common dialog call can replace
    // it.
    const DWORD error = CommDlgExtendedError();
    if (error != 0)
      throw EInvalidOperation(Format(kDialogFailed, {static_cast<std::int64_t>(error)}));
    return false;
  }
  // Reads up to the first NUL, not the whole buffer. The request changes only on this path, so
  // after a cancel it is as the caller made it.
  request.FileName = WideToUtf8(file.data());
  request.FilterIndex = static_cast<int>(ofn.nFilterIndex);
  return true;
}

}  // namespace vcl
