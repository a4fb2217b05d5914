// Standard controls: TLabel (windowless text, sized to its caption), TButton
// (push button, the base of TBitBtn, with the form's default and cancel
// roles), TEdit (one-line edit box) and TCheckBox. State lives in the
// objects; the system windows behind TButton, TEdit and TCheckBox report
// clicks and typing back to them (StdCtrls_win.cpp).
#pragma once

#include "vcl/window/Controls.h"

namespace vcl {

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);

  // Width and height follow the caption measured in the font (not while a
  // stored layout is read: then once it has been).
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  // Off: the background is filled with Color.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);

  void Paint(TControlCanvas& canvas) override;
  void Loaded() override;

 protected:
  void TextChanged() override;
  void FontChanged() override;
  void AdjustSize();

 private:
  bool autoSize_ = true;
  bool transparent_ = false;
};

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);

  // Enter presses the default button unless another button has the focus;
  // Escape presses the cancel button.
  bool Default() const { return default_; }
  void SetDefault(bool isDefault);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool cancel) { cancel_ = cancel; }

  // As if pressed: fires OnClick.
  void Click() override;

 protected:
  void CreateParams(TCreateParams& params) override;
  bool HandleMessage(TMessage& message) override;

 private:
  bool default_ = false;
  bool cancel_ = false;
};

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);

  // On: the height follows the font.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  void SelectAll();

  void Loaded() override;

  // The text changed, by typing or by the program.
  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& params) override;
  bool HandleMessage(TMessage& message) override;
  bool WantsKey(WORD key) const override;
  void TextChanged() override;
  void FontChanged() override;
  void AdjustHeight();

 private:
  bool autoSize_ = true;
  bool readOnly_ = false;
};

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* owner);

  bool Checked() const { return checked_; }
  // A change fires OnClick, as a click on the box does.
  void SetChecked(bool checked);
  void Toggle() { SetChecked(!checked_); }

 protected:
  void CreateParams(TCreateParams& params) override;
  bool HandleMessage(TMessage& message) override;
  void CreateHandle() override;
  void UpdateWindowCheck();  // backend

 private:
  bool checked_ = false;
};

}  // namespace vcl
