#include "tk/title_bar.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace {

constexpr int kMargin = 8;

QToolButton* MakeButton(QWidget* bar, const char* name, QStyle::StandardPixmap icon) {
  auto* button = new QToolButton(bar);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(bar->style()->standardIcon(icon, nullptr, bar));
  button->setAutoRaise(true);
  // The window's own keys (a message box's default button) keep the focus.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

bool OwnTitleBars() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

TitleBar::TitleBar(QWidget* window)
    : QWidget(window),
      label(new QLabel(this)),
      minimise(MakeButton(this, "minimise", QStyle::SP_TitleBarMinButton)),
      close(MakeButton(this, "close", QStyle::SP_TitleBarCloseButton)) {
  setObjectName(QStringLiteral("titleBar"));
  label->setObjectName(QStringLiteral("title"));
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setTextFormat(Qt::PlainText);
  // The bar has the window's width, whatever the title's: the label takes the room left.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kMargin, 2, 2, 2);
  row->setSpacing(2);
  row->addWidget(label, 1);
  row->addWidget(minimise);
  row->addWidget(close);
  connect(minimise, &QToolButton::clicked, window, &QWidget::showMinimized);
  connect(close, &QToolButton::clicked, window, &QWidget::close);
  window->installEventFilter(this);
  Fit();
}

TitleBar::~TitleBar() {
  if (parentWidget()) parentWidget()->setContentsMargins(0, 0, 0, 0);
}

void TitleBar::SetTitle(const QString& text) {
  title = text;
  Fit();
}

void TitleBar::SetButtons(bool minimise, bool close) {
  this->minimise->setVisible(minimise);
  this->close->setVisible(close);
  Fit();
}

int TitleBar::WidthForWholeTitle() const {
  return Chrome() + label->fontMetrics().horizontalAdvance(title);
}

int TitleBar::Chrome() const {
  const QMargins margins = layout()->contentsMargins();
  int width = margins.left() + margins.right();
  for (const QToolButton* button : {minimise, close}) {
    if (!button->isHidden()) width += layout()->spacing() + button->sizeHint().width();
  }
  return width;
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) Fit();
  return QWidget::eventFilter(watched, event);
}

void TitleBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) Fit();
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
  QWindow* window = parentWidget()->windowHandle();
  if (event->button() == Qt::LeftButton && window) window->startSystemMove();
}

void TitleBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window).darker(115));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

// Spans the window; a title wider than the room left of the buttons loses its start, so a
// file's name stays in view.
void TitleBar::Fit() {
  QWidget* window = parentWidget();
  const int height = sizeHint().height();
  if (window->contentsMargins().top() != height) window->setContentsMargins(0, height, 0, 0);
  setGeometry(0, 0, window->width(), height);
  label->setText(label->fontMetrics().elidedText(title, Qt::ElideLeft, width() - Chrome()));
}
