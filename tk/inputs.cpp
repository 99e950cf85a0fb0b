#include "tk/inputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QString>

#include "tk/events.h"

namespace {

QString Q(const std::string& text) { return QString::fromUtf8(text.c_str()); }

template <class W>
W* Shown(W* widget) {
  widget->show();
  return widget;
}

template <class W>
W* As(const TControl* control) {
  return static_cast<W*>(control->Widget());
}

}  // namespace

void SetControlName(TControl* control, const std::string& name) {
  if (control->Widget()) control->Widget()->setObjectName(Q(name));
}

// TEdit

TEdit::TEdit(TWinParent* parent) : TControl(Shown(new QLineEdit(parent->ClientWidget()))) {}

TEdit::~TEdit() = default;

std::string TEdit::Text() const {
  return Widget() ? As<QLineEdit>(this)->text().toUtf8().toStdString() : std::string();
}

void TEdit::SetText(const std::string& text) {
  if (Widget()) As<QLineEdit>(this)->setText(Q(text));
}

void TEdit::SetMaxLength(int length) {
  if (Widget()) As<QLineEdit>(this)->setMaxLength(length);
}

// TSpinEdit

TSpinEdit::TSpinEdit(TWinParent* parent) : TControl(Shown(new QSpinBox(parent->ClientWidget()))) {
  QObject::connect(As<QSpinBox>(this), &QSpinBox::valueChanged, Widget(),
                   [this] { CallHandler(OnChange, this); });
}

TSpinEdit::~TSpinEdit() = default;

int TSpinEdit::Value() const { return Widget() ? As<QSpinBox>(this)->value() : 0; }

void TSpinEdit::SetValue(int value) {
  if (!Widget()) return;
  const QSignalBlocker quiet(Widget());
  As<QSpinBox>(this)->setValue(value);
}

void TSpinEdit::SetRange(int minimum, int maximum) {
  if (!Widget()) return;
  const QSignalBlocker quiet(Widget());
  As<QSpinBox>(this)->setRange(minimum, maximum);
}

void TSpinEdit::SetSuffix(const std::string& suffix) {
  if (Widget()) As<QSpinBox>(this)->setSuffix(Q(suffix));
}

// TComboBox

TComboBox::TComboBox(TWinParent* parent) : TControl(Shown(new QComboBox(parent->ClientWidget()))) {
  QObject::connect(As<QComboBox>(this), &QComboBox::activated, Widget(),
                   [this] { CallHandler(OnChange, this); });
}

TComboBox::~TComboBox() = default;

void TComboBox::AddItem(const std::string& text) {
  if (Widget()) As<QComboBox>(this)->addItem(Q(text));
}

int TComboBox::ItemIndex() const { return Widget() ? As<QComboBox>(this)->currentIndex() : -1; }

void TComboBox::SetItemIndex(int index) {
  if (Widget()) As<QComboBox>(this)->setCurrentIndex(index);
}

// TCheckBox

TCheckBox::TCheckBox(TWinParent* parent) : TControl(Shown(new QCheckBox(parent->ClientWidget()))) {
  QObject::connect(As<QCheckBox>(this), &QCheckBox::clicked, Widget(),
                   [this] { CallHandler(OnClick, this); });
}

TCheckBox::~TCheckBox() = default;

void TCheckBox::SetCaption(const std::string& text) {
  if (Widget()) As<QCheckBox>(this)->setText(Q(text));
}

bool TCheckBox::Checked() const { return Widget() && As<QCheckBox>(this)->isChecked(); }

void TCheckBox::SetChecked(bool on) {
  if (Widget()) As<QCheckBox>(this)->setChecked(on);
}

// TRadioButton

TRadioButton::TRadioButton(TWinParent* parent)
    : TControl(Shown(new QRadioButton(parent->ClientWidget()))) {}

TRadioButton::~TRadioButton() = default;

void TRadioButton::SetCaption(const std::string& text) {
  if (Widget()) As<QRadioButton>(this)->setText(Q(text));
}

bool TRadioButton::Checked() const { return Widget() && As<QRadioButton>(this)->isChecked(); }

void TRadioButton::SetChecked(bool on) {
  if (Widget()) As<QRadioButton>(this)->setChecked(on);
}

// TButton

TButton::TButton(TWinParent* parent) : TControl(Shown(new QPushButton(parent->ClientWidget()))) {
  // Only the default button answers Return: Qt would make any focused button a default one.
  As<QPushButton>(this)->setAutoDefault(false);
  QObject::connect(As<QPushButton>(this), &QPushButton::clicked, Widget(),
                   [this] { CallHandler(OnClick, this); });
}

TButton::~TButton() = default;

void TButton::SetCaption(const std::string& text) {
  if (Widget()) As<QPushButton>(this)->setText(Q(text));
}

void TButton::SetDefault(bool on) {
  if (Widget()) As<QPushButton>(this)->setDefault(on);
}

// TGroupBox

TGroupBox::TGroupBox(TWinParent* parent)
    : TWinParent(Shown(new QGroupBox(parent->ClientWidget()))) {}

TGroupBox::~TGroupBox() = default;

void TGroupBox::SetCaption(const std::string& text) {
  if (Widget()) As<QGroupBox>(this)->setTitle(Q(text));
}
