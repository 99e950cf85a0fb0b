#pragma once

// Input controls for dialogs: text and number boxes, a drop-down list, check and radio
// buttons, push buttons and a group frame. Each wraps one Qt widget owned by its parent, is
// placed in the parent's client pixels like every control, and carries the name it is given as
// its Qt object name, by which tests find it. Texts are UTF-8. Set* calls change the value
// without running the change handlers, which only the user's edits run.

#include <string>

#include "controls.h"

// The results a modal form ends with (TModalForm::ShowModal).
enum TModalResult : std::uint8_t { mrNone, mrOk, mrCancel };

// Gives the control's widget a name (its Qt object name).
void SetControlName(TControl* control, const std::string& name);

// A one-line text box.
class TEdit : public TControl {
 public:
  explicit TEdit(TWinParent* parent);
  ~TEdit() override;
  std::string Text() const;
  void SetText(const std::string& text);
  void SetMaxLength(int length);
};

// A box for a whole number between a minimum and a maximum, with up and down arrows; a suffix
// such as "分" follows the number.
class TSpinEdit : public TControl {
 public:
  explicit TSpinEdit(TWinParent* parent);
  ~TSpinEdit() override;
  int Value() const;
  void SetValue(int value);
  void SetRange(int minimum, int maximum);
  void SetSuffix(const std::string& suffix);
  TNotifyEvent OnChange;
};

// A drop-down list to choose one text from; ItemIndex is -1 when none is chosen.
class TComboBox : public TControl {
 public:
  explicit TComboBox(TWinParent* parent);
  ~TComboBox() override;
  void AddItem(const std::string& text);
  int ItemIndex() const;
  void SetItemIndex(int index);
  TNotifyEvent OnChange;  // the user chose an item
};

// A check box, or (TRadioButton) one of the round buttons of which one in a parent is checked.
class TCheckBox : public TControl {
 public:
  explicit TCheckBox(TWinParent* parent);
  ~TCheckBox() override;
  void SetCaption(const std::string& text);
  bool Checked() const;
  void SetChecked(bool on);
  TNotifyEvent OnClick;  // the user changed it
};

class TRadioButton : public TControl {
 public:
  explicit TRadioButton(TWinParent* parent);
  ~TRadioButton() override;
  void SetCaption(const std::string& text);
  bool Checked() const;
  void SetChecked(bool on);
};

// A push button. One with a modal result ends its modal form with it; the default button is
// pressed by Return, and Escape always ends the form with mrCancel.
class TButton : public TControl {
 public:
  explicit TButton(TWinParent* parent);
  ~TButton() override;
  void SetCaption(const std::string& text);
  void SetDefault(bool on);
  void SetModalResult(TModalResult result) { modalResult = result; }
  TModalResult ModalResult() const { return modalResult; }
  TNotifyEvent OnClick;

 private:
  TModalResult modalResult = mrNone;
};

// A frame with a caption that holds other controls.
class TGroupBox : public TWinParent {
 public:
  explicit TGroupBox(TWinParent* parent);
  ~TGroupBox() override;
  void SetCaption(const std::string& text);
  QWidget* ClientWidget() const override { return Widget(); }
};
