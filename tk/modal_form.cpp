#include "tk/modal_form.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "tk/forms.h"
#include "tk/title_bar.h"

class TModalForm::Dialog : public QDialog {
 public:
  explicit Dialog(QWidget* parent) : QDialog(parent) {}
  TModalResult result = mrCancel;
};

TModalForm::TModalForm() : TWinParent(new Dialog(ModalParent())) {
  dialog = static_cast<Dialog*>(Widget());
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  client = new QWidget(dialog);
  layout->addWidget(client);
  if (OwnTitleBars()) {
    dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
    bar = new TitleBar(dialog);
    bar->SetButtons(false, true);
  }
  FontChanged();
}

// The dialog goes with its parent when that goes first; otherwise it goes here.
TModalForm::~TModalForm() {
  if (Widget()) delete Widget();
  components.clear();
}

void TModalForm::SetCaption(const std::string& text) {
  if (!Widget()) return;
  const QString title = QString::fromUtf8(text.c_str());
  dialog->setWindowTitle(title);
  if (bar) bar->SetTitle(title);
}

void TModalForm::SetClientSize(int width, int height) {
  if (Widget()) client->setFixedSize(width, height);
}

void TModalForm::FontChanged() {
  if (Widget()) SetWidgetFont(dialog, font.ToQFont());
}

TModalResult TModalForm::ShowModal() {
  if (!Widget()) return mrCancel;
  dialog->result = mrCancel;
  dialog->exec();
  return Widget() ? dialog->result : mrCancel;
}

void TModalForm::End(TModalResult result) {
  if (!Widget()) return;
  dialog->result = result;
  if (result == mrOk) {
    dialog->accept();
  } else {
    dialog->reject();
  }
}

QWidget* TModalForm::ClientWidget() const { return client; }

void TModalForm::Watch(TButton* button) {
  auto* push = static_cast<QPushButton*>(button->Widget());
  QObject::connect(push, &QPushButton::clicked, dialog, [this, button] {
    if (button->ModalResult() != mrNone) End(button->ModalResult());
  });
}
