#include "tk/controls.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QStatusBar>
#include <QWidget>

#include <utility>

#include "tk/events.h"
#include "tk/menus.h"

// Widget fonts

namespace {

// Keeps its widget's font fitted to the widget's device pixel ratio.
class RatioFont : public QObject {
 public:
  explicit RatioFont(QWidget* widget) : QObject(widget), widget(widget) {
    setObjectName(QStringLiteral("tkRatioFont"));
    widget->installEventFilter(this);
  }

  void Apply(const QFont& f) {
    font = f;
    Fit();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) Fit();
    return false;
  }

 private:
  void Fit() {
    QFont fitted = font;
    if (widget->devicePixelRatioF() > 1) {
      fitted.setStyleStrategy(QGuiApplication::font().styleStrategy());
    }
    if (widget->font() != fitted || widget->font().styleStrategy() != fitted.styleStrategy()) {
      widget->setFont(fitted);
    }
  }

  QWidget* widget;
  QFont font;
};

}  // namespace

void SetWidgetFont(QWidget* widget, const QFont& font) {
  auto* ratioFont =
      widget->findChild<RatioFont*>(QStringLiteral("tkRatioFont"), Qt::FindDirectChildrenOnly);
  if (!ratioFont) ratioFont = new RatioFont(widget);
  ratioFont->Apply(font);
}

// TControl

TControl::TControl(QWidget* widget) : widget(widget) {}

QWidget* TControl::Widget() const { return widget.data(); }

int TControl::Left() const { return widget ? widget->x() : 0; }
int TControl::Top() const { return widget ? widget->y() : 0; }
int TControl::Width() const { return widget ? widget->width() : 0; }
int TControl::Height() const { return widget ? widget->height() : 0; }

bool TControl::Visible() const { return widget && !widget->isHidden(); }

void TControl::SetVisible(bool on) {
  if (widget) widget->setVisible(on);
}

bool TControl::Enabled() const { return widget && widget->isEnabled(); }

void TControl::SetEnabled(bool on) {
  if (widget) widget->setEnabled(on);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (widget) widget->setGeometry(left, top, width, height);
}

// TPaintBox

class TPaintBox::BoxWidget : public QWidget {
 public:
  BoxWidget(TPaintBox* owner, QWidget* parent) : QWidget(parent), owner(owner), canvas(&image) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Drawing on the canvas only needs the picture shown again: the paint it asks for does not
    // run OnPaint, which would redraw what was just drawn (and undo what the drawing code did
    // after it, such as a status text). While OnPaint draws, the blit that follows shows it.
    canvas.SetChanged([this](const TRect& device) {
      if (painting) return;
      pictureOnly = true;
      update(Covering(device));
    });
    show();
  }

  TCanvas* Canvas() {
    Fit();
    return &canvas;
  }
  void Detach() { owner = nullptr; }

 protected:
  void paintEvent(QPaintEvent*) override {
    Fit();
    const bool runOnPaint = !pictureOnly;
    pictureOnly = false;
    painting = true;
    if (runOnPaint && owner) CallHandler(owner->OnPaint, owner);
    painting = false;
    // The picture holds the device pixels the box covers: drawn from the first of them, they
    // land one to one.
    const double ratio = canvas.PixelRatio();
    const QPointF first(DevicePixel(canvas.OriginX(), ratio) / ratio - canvas.OriginX(),
                        DevicePixel(canvas.OriginY(), ratio) / ratio - canvas.OriginY());
    QPainter painter(this);
    painter.drawImage(QRectF(first, QSizeF(image.width() / ratio, image.height() / ratio)), image);
  }

  void resizeEvent(QResizeEvent*) override { Fit(); }

  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override {
    Focus(event, owner ? &owner->OnEnter : nullptr);
  }
  void focusOutEvent(QFocusEvent* event) override {
    Focus(event, owner ? &owner->OnExit : nullptr);
  }

 private:
  // Keeps the picture the size of the device pixels the box covers on the screen it is on,
  // which at a fractional ratio depends on where in the window it lies as well as on its size;
  // uncovered parts show the button face. After a change of screen the old picture is shown
  // enlarged or reduced until the box is drawn again.
  void Fit() {
    const double ratio = devicePixelRatioF();
    const QPoint at = window() == this ? QPoint() : mapTo(window(), QPoint(0, 0));
    const auto span = [ratio](int from, int n) {
      return DevicePixel(from + n, ratio) - DevicePixel(from, ratio);
    };
    const QSize device(span(at.x(), width()), span(at.y(), height()));
    const double oldRatio = canvas.PixelRatio();
    const bool moved = at != QPoint(canvas.OriginX(), canvas.OriginY());
    if (image.size() == device && oldRatio == ratio && !moved) return;
    canvas.SetPixelRatio(ratio);
    canvas.SetOrigin(at.x(), at.y());
    QImage fitted(device, QImage::Format_RGB32);
    if (fitted.isNull()) {
      image = QImage();
      return;
    }
    fitted.fill(ColorToRgb(clBtnFace));
    if (!image.isNull()) {
      QPainter painter(&fitted);
      const double scale = ratio / oldRatio;
      painter.drawImage(QRectF(0, 0, image.width() * scale, image.height() * scale), image);
    }
    image = std::move(fitted);
  }

  // The widget's logical pixels that show the picture's `device` pixels, with one more on each
  // side: the window system rounds a fractional ratio's spans its own way.
  QRect Covering(const TRect& device) const {
    const double ratio = canvas.PixelRatio();
    const int x = canvas.OriginX(), y = canvas.OriginY();
    const int dx = DevicePixel(x, ratio), dy = DevicePixel(y, ratio);
    const int left = LogicalPixel(dx + device.Left, ratio) - x - 1;
    const int top = LogicalPixel(dy + device.Top, ratio) - y - 1;
    const int right = LogicalPixel(dx + device.Right - 1, ratio) - x + 2;
    const int bottom = LogicalPixel(dy + device.Bottom - 1, ratio) - y + 2;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & rect();
  }

  // Only the moves of the focus inside the window are told: the window's own activation, or a
  // menu that opens over it, leaves the box its window's focus.
  void Focus(QFocusEvent* event, const TFocusEvent* handler) {
    const Qt::FocusReason reason = event->reason();
    if (!handler || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    const bool byKey = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    CallHandler(*handler, owner, byKey);
  }

  TPaintBox* owner;
  QImage image;
  TCanvas canvas;
  bool painting = false;
  bool pictureOnly = false;
};

namespace {

bool ToButton(Qt::MouseButton qt, TMouseButton* button) {
  switch (qt) {
    case Qt::LeftButton:
      *button = mbLeft;
      return true;
    case Qt::RightButton:
      *button = mbRight;
      return true;
    case Qt::MiddleButton:
      *button = mbMiddle;
      return true;
    default:
      return false;
  }
}

TShiftState ToShift(Qt::KeyboardModifiers keys) {
  TShiftState shift = 0;
  if (keys & Qt::ShiftModifier) shift |= ssShift;
  if (keys & Qt::AltModifier) shift |= ssAlt;
  if (keys & Qt::ControlModifier) shift |= ssCtrl;
  return shift;
}

TShiftState ToShift(const QMouseEvent& event) {
  TShiftState shift = ToShift(event.modifiers());
  const Qt::MouseButtons buttons = event.buttons();
  if (buttons & Qt::LeftButton) shift |= ssLeft;
  if (buttons & Qt::RightButton) shift |= ssRight;
  if (buttons & Qt::MiddleButton) shift |= ssMiddle;
  return shift;
}

// The virtual-key code of a Qt key, or 0 for a key the boxes do not name.
int ToVirtualKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    default:
      break;
  }
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
  return 0;
}

}  // namespace

void TPaintBox::BoxWidget::keyPressEvent(QKeyEvent* event) {
  int key = ToVirtualKey(event->key());
  if (!owner || !owner->OnKeyDown || key == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  CallHandler(owner->OnKeyDown, owner, key, ToShift(event->modifiers()));
  if (key == 0) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TPaintBox::BoxWidget::mousePressEvent(QMouseEvent* event) {
  TMouseButton button;
  if (!owner || !ToButton(event->button(), &button)) {
    QWidget::mousePressEvent(event);
    return;
  }
  event->accept();
  // The logical pixel whose device pixels hold the mouse, as drawing maps them.
  const double ratio = devicePixelRatioF();
  const QPointF position = event->position();
  const QPoint at(LogicalPixel(DevicePixel(position.x(), ratio), ratio),
                  LogicalPixel(DevicePixel(position.y(), ratio), ratio));
  const QPoint screen = event->globalPosition().toPoint();
  const QPointer<BoxWidget> alive(this);
  CallHandler(owner->OnMouseDown, owner, button, ToShift(*event), at.x(), at.y());
  if (!alive || !owner || button != mbRight || !owner->popupMenu) return;
  owner->popupMenu->Popup(screen.x(), screen.y());
}

TPaintBox::TPaintBox(TWinParent* parent)
    : TControl(new BoxWidget(this, parent->ClientWidget())),
      box(static_cast<BoxWidget*>(Widget())) {}

bool TPaintBox::TabStop() const { return Widget() && Widget()->focusPolicy() != Qt::NoFocus; }

void TPaintBox::SetTabStop(bool on) {
  if (Widget()) Widget()->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

bool TPaintBox::Focused() const {
  return Widget() && Widget()->window()->focusWidget() == Widget();
}

void TPaintBox::SetFocus() {
  if (Widget()) Widget()->setFocus(Qt::OtherFocusReason);
}

void SetTabOrder(const std::vector<TControl*>& order) {
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    if (order[i]->Widget() && order[i + 1]->Widget()) {
      QWidget::setTabOrder(order[i]->Widget(), order[i + 1]->Widget());
    }
  }
}

// The parent owns the widget; it only must not call back into this box any more.
TPaintBox::~TPaintBox() {
  if (Widget()) box->Detach();
}

TCanvas* TPaintBox::Canvas() {
  if (Widget()) return box->Canvas();
  static TCanvas nowhere(nullptr);  // the window is gone: drawing goes nowhere
  return &nowhere;
}

// TLabel

namespace {

// Every label here holds one unwrapped line of plain text. QLabel lays a changed text out three
// times to size it (its size hint, its minimum width, the height of one line), and for such a
// text all three come out the same; a move changes two labels, so that is measured once here.
// The status bar's text goes back and forth between the two sides' messages, so its label also
// keeps the size of the text before.
class OneLineLabel : public QLabel {
 public:
  OneLineLabel(QWidget* parent, bool keepsTheTextBefore)
      : QLabel(parent), keepsBefore(keepsTheTextBefore) {
    setTextFormat(Qt::PlainText);
  }

  // An empty label is sized by QLabel as it always was: it takes no text layout.
  QSize sizeHint() const override { return Own() ? Measured() : QLabel::sizeHint(); }
  QSize minimumSizeHint() const override { return Own() ? Measured() : QLabel::minimumSizeHint(); }

 private:
  struct Measurement {
    QString text;
    QFont font;
    int flags = 0;
    QMargins margins;
    QSize size;  // invalid: nothing measured
  };

  bool Own() const { return !wordWrap() && !text().isEmpty(); }
  int Flags() const { return alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter); }
  bool Fits(const Measurement& m) const {
    return m.size.isValid() && m.text == text() && m.flags == Flags() && m.font == font() &&
           m.margins == Margins();
  }
  QMargins Margins() const {
    return contentsMargins() + QMargins(margin(), margin(), margin(), margin());
  }

  // The text's extent as the label draws it, with the label's margins around it.
  QSize Measured() const {
    if (!Fits(last)) {
      if (keepsBefore && Fits(before)) {
        std::swap(last, before);
      } else {
        before = std::move(last);
        const QRect ink = fontMetrics().boundingRect(0, 0, 2000, 2000, Flags(), text());
        const QMargins m = Margins();
        last = {text(), font(), Flags(), m,
                QSize(ink.width() + m.left() + m.right(), ink.height() + m.top() + m.bottom())};
      }
    }
    return last.size.expandedTo(minimumSize());
  }

  const bool keepsBefore;
  mutable Measurement last, before;
};

QLabel* AsLabel(QWidget* widget) { return static_cast<QLabel*>(widget); }

QLabel* MakeLabel(QWidget* parent) {
  auto* label = new OneLineLabel(parent, false);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setMargin(0);
  label->setIndent(0);
  label->show();
  return label;
}

}  // namespace

TLabel::TLabel(TWinParent* parent) : TControl(MakeLabel(parent->ClientWidget())) { FontChanged(); }

TLabel::~TLabel() = default;

std::string TLabel::Caption() const {
  return Widget() ? AsLabel(Widget())->text().toUtf8().toStdString() : std::string();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
  designedWidth = width;
  designedHeight = height;
  TControl::SetBounds(left, top, width, height);
  FitCaption();
}

// The same caption again (a redraw sets it every time) lays nothing out anew.
void TLabel::SetCaption(const std::string& text) {
  if (!Widget()) return;
  const QString caption = QString::fromUtf8(text.c_str());
  if (AsLabel(Widget())->text() == caption) return;
  AsLabel(Widget())->setText(caption);
  FitCaption();
}

void TLabel::FontChanged() {
  QLabel* label = AsLabel(Widget());
  if (!label) return;
  SetWidgetFont(label, font.ToQFont());
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgb(ColorToRgb(font.Color())));
  label->setPalette(palette);
  FitCaption();
}

// The text's own extent decides; the parent clips what runs past its edge.
void TLabel::FitCaption() {
  QWidget* label = Widget();
  if (!label) return;
  label->resize(QSize(designedWidth, designedHeight).expandedTo(label->sizeHint()));
}

// TStatusBar

namespace {

const char kSimpleTextName[] = "simpleText";

// Stands in the bar's layout for the status text's label, at the label's sizes, with the label
// filling it. A new text asks the label's parent to lay out again; the bar's own layout, with its
// size grip and struts, is asked only when the label's sizes changed, which the two sides'
// messages do not.
class TextHolder : public QWidget {
 public:
  TextHolder(QWidget* parent, QLabel* label) : QWidget(parent), label(label) {
    label->setParent(this);
    Remember();
  }
  QSize sizeHint() const override { return label->sizeHint(); }
  QSize minimumSizeHint() const override { return label->minimumSizeHint(); }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest && Remember()) updateGeometry();
    return QWidget::event(event);
  }
  void resizeEvent(QResizeEvent*) override { label->setGeometry(rect()); }

 private:
  // Whether the label's sizes differ from those last seen.
  bool Remember() {
    const QSize hint = label->sizeHint(), minimum = label->minimumSizeHint();
    const bool changed = hint != hinted || minimum != minimal;
    hinted = hint;
    minimal = minimum;
    return changed;
  }

  QLabel* label;
  QSize hinted, minimal;
};

QStatusBar* MakeStatusBar(QWidget* parent) {
  auto* bar = new QStatusBar(parent);
  auto* text = new OneLineLabel(bar, true);
  text->setObjectName(kSimpleTextName);
  // A permanent text: temporary messages would time out or be replaced.
  bar->addWidget(new TextHolder(bar, text), 1);
  bar->setSizeGripEnabled(true);
  bar->show();
  return bar;
}

QStatusBar* AsBar(QWidget* widget) { return static_cast<QStatusBar*>(widget); }

QLabel* SimpleLabel(QWidget* bar) {
  return bar ? bar->findChild<QLabel*>(kSimpleTextName) : nullptr;
}

}  // namespace

struct TStatusBar::Shown {
  std::string text;
  bool queued = false;
};

TStatusBar::TStatusBar(TWinParent* parent)
    : TControl(MakeStatusBar(parent->ClientWidget())), shown(std::make_shared<Shown>()) {}

TStatusBar::~TStatusBar() = default;

std::string TStatusBar::SimpleText() const { return shown->text; }

void TStatusBar::SetSimpleText(const std::string& text) {
  QLabel* label = SimpleLabel(Widget());
  if (!label) return;
  shown->text = text;
  if (shown->queued) return;
  shown->queued = true;
  // Queued on the label, so the call goes with it should the bar be destroyed first.
  QMetaObject::invokeMethod(
      label,
      [label, state = shown] {
        state->queued = false;
        const QString text = QString::fromUtf8(state->text.c_str());
        if (label->text() != text) label->setText(text);
      },
      Qt::QueuedConnection);
}

bool TStatusBar::SizeGrip() const { return Widget() && AsBar(Widget())->isSizeGripEnabled(); }

void TStatusBar::SetSizeGrip(bool on) {
  if (Widget()) AsBar(Widget())->setSizeGripEnabled(on);
}
