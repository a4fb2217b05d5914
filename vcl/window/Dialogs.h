// The file dialogs: TOpenDialog and TSaveDialog run the system's open and
// save dialogs (Dialogs_win.cpp) through the wide API. The dialog object
// keeps its settings and the last chosen name between uses, so the next
// use starts in the same folder. A test or a caller without a desktop may
// put its own Runner in place of the system dialog.
#pragma once

#include <functional>
#include <string>

#include "vcl/rtl/Classes.h"
#include "vcl/rtl/SysUtils.h"
#include "win32/Win32.h"

namespace vcl {

enum TOpenOption : unsigned {
  ofReadOnly = 1u << 0,         // the read-only box starts ticked
  ofOverwritePrompt = 1u << 1,  // save: ask before replacing a file
  ofHideReadOnly = 1u << 2,
  ofNoChangeDir = 1u << 3,  // the current folder stays as it was
  ofEnableSizing = 1u << 4,
  ofPathMustExist = 1u << 5,
  ofFileMustExist = 1u << 6,
};
using TOpenOptions = unsigned;
inline constexpr TOpenOptions kDefaultOpenOptions = ofHideReadOnly | ofEnableSizing;

// What a file dialog is asked to show, and (FileName, FilterIndex) what the
// user chose.
struct TFileDialogRequest {
  bool Save = false;
  String Title;
  String Filter;  // "description|pattern|description|pattern..."
  int FilterIndex = 1;
  String InitialDir;
  String FileName;  // a full path also names the folder to start in
  String DefaultExt;
  TOpenOptions Options = kDefaultOpenOptions;
};

// True when the user chose a file (then request.FileName holds it).
using TFileDialogRunner = std::function<bool(TFileDialogRequest& request)>;

// The filter in the form of the system dialog: each '|' a NUL, two NULs at
// the end ("" for no filter). A description without a pattern after it is
// left out.
std::wstring SystemFilter(const String& filter);

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* owner);

  const String& FileName() const { return fileName_; }
  void SetFileName(const String& fileName) { fileName_ = fileName; }
  const String& Filter() const { return filter_; }
  void SetFilter(const String& filter) { filter_ = filter; }
  int FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int index) { filterIndex_ = index; }
  const String& InitialDir() const { return initialDir_; }
  void SetInitialDir(const String& dir) { initialDir_ = dir; }
  // Without the dot; the save dialog appends it to a name typed without one.
  const String& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const String& ext) { defaultExt_ = ext; }
  const String& Title() const { return title_; }
  void SetTitle(const String& title) { title_ = title; }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions options) { options_ = options; }

  // Runs the dialog modally. OnShow fires before it opens and OnClose after
  // it closed, also when it failed. True when the user chose a file, which
  // then is FileName.
  bool Execute();

  TNotifyEvent OnShow;
  TNotifyEvent OnClose;
  // Replaces the system dialog when set.
  TFileDialogRunner Runner;

 protected:
  virtual bool Saving() const { return false; }
  // Backend: the system dialog. Raises EInvalidOperation when the system
  // could not show it.
  virtual bool RunSystemDialog(TFileDialogRequest& request);

 private:
  String fileName_;
  String filter_;
  int filterIndex_ = 1;
  String initialDir_;
  String defaultExt_;
  String title_;
  TOpenOptions options_ = kDefaultOpenOptions;
};

class TSaveDialog : public TOpenDialog {
 public:
  using TOpenDialog::TOpenDialog;

 protected:
  bool Saving() const override { return true; }
};

}  // namespace vcl
