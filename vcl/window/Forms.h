// Forms, the application object and the screen object. A TForm is a
// top-level window holding controls; it owns the components of its stored
// layout. The application (Application()) owns the forms created through
// CreateForm, runs the message loop and is the top-level exception handler:
// every event handler that the window backend calls runs under it. The
// screen (Screen()) holds the application-wide pointer shape.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <type_traits>

#include "vcl/window/Controls.h"

namespace vcl {

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

enum TBorderIconFlag : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;

enum TFormStyle { fsNormal, fsStayOnTop };

// Where a form goes when it is first shown. The centring positions apply
// once: afterwards the form is poDesigned and keeps the place it was at.
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter,
};

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TMessageHandler = std::function<void(TMessage& message)>;

class TButton;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style);  // keeps the client size
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons icons);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle style);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }

  // The client area; the outer size follows from the frame of the border
  // style.
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  void SetClientSize(int width, int height);

  // The control with the keyboard focus when the form is active.
  TWinControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* control);
  // The next (or previous) tab stop after current, wrapping around.
  TWinControl* FindNextControl(TWinControl* current, bool forward) const;
  void SelectNext(TWinControl* current, bool forward);

  // Shows the form above its other windows (places it on the first showing).
  void Show();
  // Runs OnClose (default action caHide). The main form's close ends the
  // program; another form is hidden.
  void Close();

  // Enter presses the focused button, else the default button; Escape the
  // cancel button; Tab and the arrow keys move the focus. True when taken.
  virtual bool DialogKey(WORD key, TShiftState shift);
  TButton* DefaultButton() const;
  TButton* CancelButton() const;

  // Message handlers by message number (WM_DROPFILES...), run in place of
  // the window's default handling.
  void SetMessageHandler(UINT message, TMessageHandler handler);
  // Runs the handler registered for message.Msg; false when there is none.
  bool DispatchMessageHandler(TMessage& message);

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;

 protected:
  // For the constructors of derived forms: reads the stored layout (build
  // creates the components in order and sets their properties), sends each
  // its Loaded notification, then fires OnCreate.
  void LoadLayout(const std::function<void()>& build);

  void CreateParams(TCreateParams& params) override;
  bool HandleMessage(TMessage& message) override;
  void VisibleChanged() override;

 private:
  // Backend: the frame's thickness on each side for the current styles.
  TRect FrameInsets() const;
  // Runs change (a frame setting) keeping the client size, then renews the window.
  void ChangeFrame(const std::function<void()>& change);
  void ApplyFrameChange();
  void PlaceOnFirstShow();
  void ShowWindowOnTop();  // backend
  // Records the focused control without moving the keyboard focus.
  void ActivateControl(TWinControl* control);
  friend class TWinControl;

  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TFormStyle formStyle_ = fsNormal;
  TPosition position_ = poDesigned;
  TWinControl* activeControl_ = nullptr;
  std::map<UINT, TMessageHandler> messageHandlers_;
};

class TApplication : public TComponent {
 public:
  // The new object is Application() for its lifetime (tests make their own).
  TApplication();
  ~TApplication() override;

  // Creates the hidden top-level window (where there are windows).
  void Initialize();
  const String& Title() const { return title_; }
  void SetTitle(const String& title);
  String ExeName() const;
  // The application's top-level window: it owns the main form and has the
  // taskbar button, which shows Title.
  HWND Handle() const { return handle_; }

  // Creates a form owned by the application; the first one becomes the
  // main form.
  template <class TFormClass>
  void CreateForm(TFormClass*& reference) {
    static_assert(std::is_base_of_v<TForm, TFormClass>);
    reference = new TFormClass(this);
    if (mainForm_ == nullptr) mainForm_ = reference;
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main form and handles messages until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Handles the messages waiting, then returns.
  void ProcessMessages();

  // For a catch block: shows the exception being handled in the error box
  // (EAbort silently); never throws.
  void HandleException(TObject* sender);
  void ShowException(const String& message);
  // The error box's text (vcl::ErrorBoxText).
  static String ErrorBoxText(const String& message) { return vcl::ErrorBoxText(message); }
  // How the error box appears: the platform's message box with the error
  // icon and an OK button by default; tests put their own here.
  std::function<void(const String& text, const String& caption)> ErrorBox;

 private:
  friend class TForm;
  void FormDestroyed(TForm* form);
  static void PlatformErrorBox(const String& text, const String& caption);  // backend
  void CreateAppWindow();                                                   // backend
  void DestroyAppWindow();                                                  // backend
  // Puts the program's button in the taskbar (when the main form shows).
  void ShowAppWindow();  // backend
  void UpdateAppWindowTitle();
  bool HandleOneMessage(bool wait);  // backend; false when none was waiting
  void PostQuit();                   // backend

  TApplication* previous_;
  String title_;
  HWND handle_ = nullptr;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

// The current application object (a default one if nobody made one).
TApplication& Application();

// Runs fn under the application's exception handler; what fn throws ends in
// the error box. The window backend calls every event through this.
template <typename Fn>
void CallHandled(TObject* sender, Fn&& fn) noexcept {
  try {
    fn();
  } catch (...) {
    Application().HandleException(sender);
  }
}

class TScreen : public TObject {
 public:
  TCursor Cursor() const { return cursor_; }
  // Takes effect at once over the program's windows.
  void SetCursor(TCursor cursor);
  int Width() const;  // the primary display, in pixels
  int Height() const;

 private:
  void ApplyCursor();  // backend
  TCursor cursor_ = crDefault;
};

TScreen& Screen();

}  // namespace vcl
