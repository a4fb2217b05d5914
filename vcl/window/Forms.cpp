/*
 * Runs the life of forms and of the application around them. The application shows its main form
 * and handles messages until it is terminated; closing the main form terminates it, closing
 * another only hides it. Showing a form places it, picks an active control and fires OnShow before
 * its window comes up. Keys reach the buttons and tab stops through searches of the control tree,
 * made afresh each time. Application() gives the most recently constructed application still
 * current, and forms rely on it while they are shown, closed and destroyed.
 */
#include "vcl/window/Forms.h"

#include <algorithm>
#include <new>

#include "vcl/window/StdCtrls.h"

namespace vcl {

// --- TForm ------------------------------------------------------------------------------------

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  SetVisible(false);
  SetColor(clBtnFace);
  SetParentFont(false);
}

// The application has to forget the form before it is gone, or MainForm() would go on pointing at
// it.
TForm::~TForm() {
  Application().FormDestroyed(this);
  DestroyHandle();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  if (style != borderStyle_) ChangeFrame([&] { borderStyle_ = style; });
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  if (icons != borderIcons_) ChangeFrame([&] { borderIcons_ = icons; });
}

void TForm::SetFormStyle(TFormStyle style) {
  if (style != formStyle_) ChangeFrame([&] { formStyle_ = style; });
}

// Keeps the client area's size while the frame around it changes. The size is read under the old
// insets and applied under the new: a client width of 300 with insets of 4 and 4 is 308 outside,
// and becomes 300 if the new style has none. Reading it after the change would mix the two frames.
void TForm::ChangeFrame(const std::function<void()>& change) {
  const int width = ClientWidth(), height = ClientHeight();
  change();
  SetClientSize(width, height);
  ApplyFrameChange();
}

// A window with other styles is a new window.
void TForm::ApplyFrameChange() {
  if (!HandleAllocated()) return;
  RecreateWnd();
  if (Visible()) ShowWindowOnTop();
}

int TForm::ClientWidth() const {
  const TRect frame = FrameInsets();
  return std::max(0, Width() - frame.Left - frame.Right);
}

int TForm::ClientHeight() const {
  const TRect frame = FrameInsets();
  return std::max(0, Height() - frame.Top - frame.Bottom);
}

void TForm::SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
void TForm::SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }

void TForm::SetClientSize(int width, int height) {
  const TRect frame = FrameInsets();
  SetBounds(Left(), Top(), width + frame.Left + frame.Right, height + frame.Top + frame.Bottom);
}

void TForm::SetActiveControl(TWinControl* control) {
  ActivateControl(control);
  // Without a visible window the choice is only remembered in activeControl_, and VisibleChanged
  // then keeps it instead of picking the first tab stop.
  if (control != nullptr && control->HandleAllocated() && Showing()) control->FocusWindow();
}

void TForm::ActivateControl(TWinControl* control) {
  if (control == activeControl_) return;
  TWinControl* previous = activeControl_;
  // Set before the handlers run, so that DoExit and DoEnter already see the new control as the
  // active one.
  activeControl_ = control;
  if (previous != nullptr) {
    previous->DoExit();
    previous->Invalidate();
  }
  if (control != nullptr) {
    control->DoEnter();
    control->Invalidate();
  }
}

namespace {

// Every focusable tab stop below parent, in tab order, depth first.
void CollectTabStops(const TWinControl& parent, std::vector<TWinControl*>& stops) {
  std::vector<TWinControl*> children;
  for (int i = 0; i < parent.ControlCount(); ++i) {
    if (auto* child = dynamic_cast<TWinControl*>(parent.Controls(i))) children.push_back(child);
  }
  // Stable, so children with the same TabOrder keep their order in Controls.
  std::stable_sort(children.begin(), children.end(),
                   [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
  for (TWinControl* child : children) {
    if (child->TabStop() && child->CanFocus()) stops.push_back(child);
    // Descends even into a child that is no stop itself, so controls inside a plain container are
    // still reached.
    CollectTabStops(*child, stops);
  }
}

// Takes the first match depth first, in the order of Controls and not of the tabs. A match that
// can't take the focus still ends the search; DialogKey checks that afterwards.
template <typename Predicate>
TButton* FindButton(const TWinControl& parent, Predicate predicate) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(parent.Controls(i));
    if (child == nullptr) continue;
    if (auto* button = dynamic_cast<TButton*>(child); button && predicate(*button)) return button;
    if (TButton* inner = FindButton(*child, predicate)) return inner;
  }
  return nullptr;
}

}  // namespace

TWinControl* TForm::FindNextControl(TWinControl* current, bool forward) const {
  std::vector<TWinControl*> stops;
  CollectTabStops(*this, stops);
  if (stops.empty()) return nullptr;
  const auto it = std::find(stops.begin(), stops.end(), current);
  // A null current, or one that is not a stop, enters the ring at its near end.
  if (it == stops.end()) return forward ? stops.front() : stops.back();
  const std::size_t index = static_cast<std::size_t>(it - stops.begin());
  const std::size_t count = stops.size();
  // Wraps at both ends. Adding count before subtracting keeps the unsigned index from going below
  // zero: back from the first of 3 stops is (0 + 3 - 1) % 3 = 2.
  return stops[forward ? (index + 1) % count : (index + count - 1) % count];
}

void TForm::SelectNext(TWinControl* current, bool forward) {
  if (TWinControl* next = FindNextControl(current, forward)) next->SetFocus();
}

TButton* TForm::DefaultButton() const {
  return FindButton(*this, [](const TButton& b) { return b.Default(); });
}

TButton* TForm::CancelButton() const {
  return FindButton(*this, [](const TButton& b) { return b.Cancel(); });
}

bool TForm::DialogKey(WORD key, TShiftState shift) {
  const bool plain = (shift & (ssShift | ssCtrl | ssAlt)) == 0;
  switch (key) {
    case vkReturn:
    case vkEscape: {
      if (!plain) return false;
      TButton* button = nullptr;
      if (key == vkReturn) {
        // An active button takes Enter ahead of the default button. Without a usable button the
        // key is reported as not handled.
        button = dynamic_cast<TButton*>(activeControl_);
        if (button == nullptr) button = DefaultButton();
      } else {
        button = CancelButton();
      }
      if (button == nullptr || !button->CanFocus()) return false;
      button->Click();
      return true;
    }
    case vkTab:
      if ((shift & (ssCtrl | ssAlt)) != 0) return false;
      SelectNext(activeControl_, (shift & ssShift) == 0);
      return true;
    case vkLeft:
    case vkUp:
    case vkRight:
    case vkDown:
      SelectNext(activeControl_, key == vkRight || key == vkDown);
      return true;
    default:
      return false;
  }
}

void TForm::Show() {
  SetVisible(true);
  if (HandleAllocated()) ShowWindowOnTop();
}

void TForm::Close() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  // caNone from OnClose keeps the form open, even the main form.
  if (action == caNone) return;
  if (this == Application().MainForm()) {
    Application().Terminate();
    return;
  }
  // Hidden in every other case: freeing a form from inside its own
  // handler is left to its owner.
  Hide();
}

void TForm::VisibleChanged() {
  if (Visible()) {
    if (this == Application().MainForm()) Application().ShowAppWindow();
    PlaceOnFirstShow();
    // A control chosen before the form was shown is kept. This comes before OnShow, so the handler
    // finds an active control and may still choose another.
    if (activeControl_ == nullptr) ActivateControl(FindNextControl(nullptr, true));
    if (OnShow) OnShow(this);
    ShowWindowOnTop();
  } else {
    if (HandleAllocated()) UpdateWindowVisible();
    if (OnHide) OnHide(this);
  }
}

void TForm::PlaceOnFirstShow() {
  int left = Left(), top = Top();
  const TForm* over = nullptr;
  switch (position_) {
    case poMainFormCenter:
      over = Application().MainForm();
      break;
    case poOwnerFormCenter:
      over = dynamic_cast<const TForm*>(Owner());
      if (over == nullptr) over = Application().MainForm();
      break;
    case poScreenCenter:
    case poDesktopCenter:
      break;
    default:
      // Every path ends in poDesigned, so the form is placed once and later shows leave it where
      // the user moved it.
      position_ = poDesigned;
      return;
  }
  // The main form can't be centred over itself and goes to the middle of the screen. Over a form
  // at 100 that is 800 wide, one 300 wide gets left = 100 + (800 - 300) / 2 = 350; negative
  // results become 0.
  if (over != nullptr && over != this) {
    left = std::max(0, over->Left() + (over->Width() - Width()) / 2);
    top = std::max(0, over->Top() + (over->Height() - Height()) / 2);
  } else {
    left = (Screen().Width() - Width()) / 2;
    top = (Screen().Height() - Height()) / 2;
  }
  SetBounds(left, top, Width(), Height());
  position_ = poDesigned;
}

void TForm::SetMessageHandler(UINT message, TMessageHandler handler) {
  if (handler) {
    messageHandlers_[message] = std::move(handler);
  } else {
    messageHandlers_.erase(message);
  }
}

bool TForm::DispatchMessageHandler(TMessage& message) {
  const auto it = messageHandlers_.find(message.Msg);
  if (it == messageHandlers_.end()) return false;
  it->second(message);
  return true;
}

void TForm::LoadLayout(const std::function<void()>& build) {
  // A component whose start-up fails (a plug-in set whose search met a
  // faulting plug-in) is reported in the error box and the form still comes
  // up, the other components loaded; so is a failing OnCreate. A layout that
  // cannot be built fails the form.
  ReadLayout(*this, build, [this] { Application().HandleException(this); });
  if (OnCreate) CallHandled(this, [this] { OnCreate(this); });
}

// --- TApplication -----------------------------------------------------------------------------

namespace {
TApplication* currentApplication = nullptr;
}  // namespace

TApplication::TApplication() : TComponent(nullptr), previous_(currentApplication) {
  ErrorBox = &TApplication::PlatformErrorBox;
  currentApplication = this;
}

TApplication::~TApplication() {
  // The forms go while this is still the application they know.
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
  mainForm_ = nullptr;
  DestroyAppWindow();
  // Gives way to the application that was current at construction, so nested applications must be
  // destroyed in reverse order.
  currentApplication = previous_;
}

TApplication& Application() {
  if (currentApplication == nullptr) {
    // The constructor stores the object in currentApplication, which is what the return below
    // reads.
    static TApplication fallback;
  }
  return *currentApplication;
}

void TApplication::Initialize() {
  InitLocaleSettings();
  if (handle_ == nullptr) CreateAppWindow();
}

void TApplication::SetTitle(const String& title) {
  title_ = title;
  UpdateAppWindowTitle();
}

String TApplication::ExeName() const { return ExecutableFileName(); }

void TApplication::FormDestroyed(TForm* form) {
  if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::Run() {
  if (mainForm_ == nullptr) return;
  CallHandled(this, [this] { mainForm_->Show(); });
  // The flag is tested before each message, so a main form that closes itself while being shown
  // ends Run at once.
  while (!terminated_ && HandleOneMessage(true)) {
  }
}

void TApplication::Terminate() {
  terminated_ = true;
  PostQuit();
}

void TApplication::ProcessMessages() {
  while (HandleOneMessage(false)) {
  }
}

void TApplication::ShowException(const String& message) {
  if (ErrorBox) ErrorBox(ErrorBoxText(message), title_);
}

// Meant to be called inside a catch block; elsewhere there is no current exception and it does
// nothing. Rethrowing lets the handlers sort it by type, the special ones ahead of the general:
// bad_alloc after std::exception would never be reached.
void TApplication::HandleException(TObject*) {
  const std::exception_ptr current = std::current_exception();
  if (!current) return;
  try {
    try {
      std::rethrow_exception(current);
    } catch (const EAbort&) {
      // Silent by design: cancels without a message.
    } catch (const Exception& e) {
      ShowException(e.Message());
    } catch (const std::bad_alloc&) {
      ShowException(msg::kOutOfMemory);
    } catch (const std::exception& e) {
      ShowException(e.what());
    } catch (...) {
      ShowException("予期しない例外が発生しました");
    }
  } catch (...) {
    // The error box itself failed; nothing is left to tell it to.
  }
}

// --- TScreen ----------------------------------------------------------------------------------

void TScreen::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  ApplyCursor();
}

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

}  // namespace vcl
