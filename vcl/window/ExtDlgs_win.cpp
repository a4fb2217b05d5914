// The open-picture dialog: the explorer-style open dialog with a child
// dialog built in memory (a caption and an owner-drawn pane to the right of
// the standard controls) and a hook that previews each highlighted file.
#include <algorithm>
#include <string>
#include <vector>

#include "vcl/rtl/TextConv.h"
#include "vcl/window/ExtDlgs.h"
#include "vcl/window/FileDialog_win.h"
#include "vcl/window/Forms.h"
#include "vcl/window/WindowBackend_win.h"

namespace vcl {

namespace {

constexpr WORD kStandardControlsId = 0x045F;  // stc32: where the standard controls go
constexpr WORD kCaptionId = 0x0501;
constexpr WORD kPaneId = 0x0502;
constexpr WORD kStaticClass = 0x0082;

// A dialog template in memory: the header, then items aligned to 4 bytes.
class TDialogTemplate {
 public:
  TDialogTemplate(DWORD style, short width, short height) {
    PutDword(style);
    PutDword(0);          // extended style
    words_.push_back(0);  // item count, counted by AddItem
    for (short value : {short{0}, short{0}, width, height})
      words_.push_back(static_cast<WORD>(value));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the default class
    words_.push_back(0);  // no title
  }

  void AddItem(DWORD style, short x, short y, short width, short height, WORD id) {
    if (words_.size() % 2 != 0) words_.push_back(0);
    PutDword(style | WS_CHILD | WS_VISIBLE);
    PutDword(0);
    for (short value : {x, y, width, height}) words_.push_back(static_cast<WORD>(value));
    words_.push_back(id);
    words_.push_back(0xFFFF);
    words_.push_back(kStaticClass);
    words_.push_back(0);  // no text
    words_.push_back(0);  // no creation data
    ++words_[4];
  }

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void PutDword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  std::vector<WORD> words_;  // new[] storage: aligned for the DWORDs
};

TDialogTemplate PreviewTemplate() {
  TDialogTemplate dialog(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL, 120,
                         132);
  // The standard controls take stc32's place; what lies right of it moves
  // right of them, and it is as tall as the pane so that nothing moves below.
  dialog.AddItem(0, 0, 0, 4, 132, kStandardControlsId);
  dialog.AddItem(SS_CENTER | SS_NOPREFIX, 8, 8, 108, 10, kCaptionId);
  dialog.AddItem(SS_OWNERDRAW | SS_SUNKEN, 8, 20, 108, 108, kPaneId);
  return dialog;
}

// Lives through one run of the dialog.
struct TPreviewSession {
  TPicturePreview* Preview = nullptr;
  HFONT Font = nullptr;
  ~TPreviewSession() {
    if (Font != nullptr) DeleteObject(Font);
  }
};

TFont CaptionFont() {
  TFont font;
  font.SetName("ＭＳ Ｐゴシック");
  font.SetHeight(-12);
  font.SetCharset(kShiftJisCharset);
  return font;
}

void ShowCaption(HWND child, const TPicturePreview& preview) {
  SetDlgItemTextW(child, kCaptionId, Utf8ToWide(preview.Caption()).c_str());
  InvalidateRect(GetDlgItem(child, kPaneId), nullptr, TRUE);
}

void PreviewSelection(HWND child, TPicturePreview& preview) {
  std::wstring path(32768, L'\0');
  const LRESULT length =
      SendMessageW(GetParent(child), CDM_GETFILEPATH, static_cast<WPARAM>(path.size()),
                   reinterpret_cast<LPARAM>(path.data()));
  if (length > 1) {
    path.resize(static_cast<std::size_t>(length) - 1);
    preview.Load(WideToUtf8(path.c_str()));
  } else {
    preview.Clear();
  }
  ShowCaption(child, preview);
}

void DrawPane(const DRAWITEMSTRUCT& item, const TPicturePreview& preview) {
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
  TCanvas canvas(item.hDC);
  const RECT& r = item.rcItem;
  preview.Draw(canvas, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2});
}

// The system places the dialog at its owner's corner; widened by the pane, it
// may then reach past the screen's edge, hiding the preview. Moved in whole.
void KeepOnScreen(HWND dialog) {
  RECT rect;
  if (!GetWindowRect(dialog, &rect)) return;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT& area = monitor.rcWork;
  LONG left = std::min(rect.left, area.right - (rect.right - rect.left));
  LONG top = std::min(rect.top, area.bottom - (rect.bottom - rect.top));
  left = std::max(left, area.left);
  top = std::max(top, area.top);
  if (left != rect.left || top != rect.top) {
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

UINT_PTR CALLBACK PreviewHook(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* ofn = reinterpret_cast<const OPENFILENAMEW*>(lParam);
    auto* session = reinterpret_cast<TPreviewSession*>(ofn->lCustData);
    SetWindowLongPtrW(child, DWLP_USER, static_cast<LONG_PTR>(ofn->lCustData));
    session->Font = CreateFontFor(CaptionFont());
    SendDlgItemMessageW(child, kCaptionId, WM_SETFONT, reinterpret_cast<WPARAM>(session->Font), 0);
    ShowCaption(child, *session->Preview);
    return TRUE;
  }
  auto* session = reinterpret_cast<TPreviewSession*>(GetWindowLongPtrW(child, DWLP_USER));
  if (session == nullptr) return FALSE;
  UINT_PTR result = FALSE;
  CallHandled(nullptr, [&] {
    if (message == WM_NOTIFY) {
      const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
      if (notify->hdr.code == CDN_INITDONE) KeepOnScreen(GetParent(child));
      if (notify->hdr.code == CDN_SELCHANGE) PreviewSelection(child, *session->Preview);
      if (notify->hdr.code == CDN_FOLDERCHANGE) {
        session->Preview->Clear();
        ShowCaption(child, *session->Preview);
      }
    } else if (message == WM_DRAWITEM && wParam == kPaneId) {
      DrawPane(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), *session->Preview);
      result = TRUE;
    }
  });
  return result;
}

}  // namespace

bool TOpenPictureDialog::RunSystemDialog(TFileDialogRequest& request) {
  const TDialogTemplate dialog = PreviewTemplate();
  TPreviewSession session;
  session.Preview = &preview_;
  preview_.Clear();
  const TFileDialogHook hook{&PreviewHook, dialog.Get(), reinterpret_cast<LPARAM>(&session)};
  struct ClearAfter {
    TPicturePreview& preview;
    ~ClearAfter() { preview.Clear(); }
  } clearAfter{preview_};
  return RunFileDialog(request, &hook);
}

}  // namespace vcl
