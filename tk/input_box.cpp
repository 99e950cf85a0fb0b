#include "tk/input_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tk/events.h"
#include "tk/forms.h"
#include "tk/title_bar.h"

namespace {

// Asks `check` before it closes on OK; the reason it gives keeps it open.
class QueryBox : public QDialog {
 public:
  QueryBox(const std::string& caption, const std::string& prompt,
           const std::function<std::string(const std::string&)>& check)
      : QDialog(ModalParent()), check(check) {
    setWindowTitle(QString::fromStdString(caption));
    setMinimumWidth(360);
    auto* column = new QVBoxLayout(this);
    auto* label = new QLabel(QString::fromStdString(prompt), this);
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
    line = new QLineEdit(this);
    line->setObjectName(QStringLiteral("line"));
    label->setBuddy(line);
    column->addWidget(line);
    reason = new QLabel(this);
    reason->setObjectName(QStringLiteral("reason"));
    reason->setTextFormat(Qt::PlainText);
    reason->setWordWrap(true);
    reason->hide();
    column->addWidget(reason);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (OwnTitleBars()) {  // its close button means what Escape means
      setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
      auto* bar = new TitleBar(this);
      bar->SetTitle(windowTitle());
      bar->SetButtons(false, true);
    }
  }

  QLineEdit* line;

  void accept() override {
    std::string answer;
    bool answered = false;
    const std::function<void()> ask = [&] {
      answer = check(line->text().toStdString());
      answered = true;
    };
    CallHandler(ask);
    if (!answered) {  // its exception was shown
      reject();
      return;
    }
    if (answer.empty()) {
      QDialog::accept();
      return;
    }
    reason->setText(QString::fromStdString(answer));
    reason->show();
    line->selectAll();
    line->setFocus();
  }

 private:
  const std::function<std::string(const std::string&)>& check;
  QLabel* reason;
};

}  // namespace

bool InputQuery(const std::string& caption, const std::string& prompt, std::string* text,
                const std::function<std::string(const std::string& line)>& check) {
  QueryBox box(caption, prompt, check);
  box.line->setText(QString::fromStdString(*text));
  if (box.exec() != QDialog::Accepted) return false;
  *text = box.line->text().toStdString();
  return true;
}
