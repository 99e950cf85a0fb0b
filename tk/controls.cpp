#include "tk/controls.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QStatusBar>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

#include "tk/events.h"
#include "tk/menus.h"

// Zoom

namespace {

const char kZoomProperty[] = "tkZoom";

// A zoomed window's pixels back in designed ones: a designed span [l, r) covers
// [round(l·z), round(r·z)) on screen, and each end comes back to itself.
int Unzoomed(int pixels, double zoom) {
  return zoom == 1 ? pixels : static_cast<int>(std::lround(pixels / zoom));
}

}  // namespace

double ZoomOf(const QWidget* widget) {
  if (!widget) return 1;
  const QVariant zoom = widget->window()->property(kZoomProperty);
  return zoom.isValid() ? zoom.toDouble() : 1;
}

void SetZoomOf(QWidget* window, double zoom) { window->setProperty(kZoomProperty, zoom); }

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

  // Set larger by the zoom, and smoothed where the screen's device pixels per designed pixel
  // are more than one, as the designed text is on a screen of that ratio.
  void Fit() {
    QFont fitted = font;
    const double zoom = ZoomOf(widget);
    if (zoom != 1 && fitted.pixelSize() > 0) {
      fitted.setPixelSize(std::max(1, DevicePixel(fitted.pixelSize(), zoom)));
    }
    if (widget->devicePixelRatioF() * zoom > 1) {
      fitted.setStyleStrategy(QGuiApplication::font().styleStrategy());
    }
    if (widget->font() != fitted || widget->font().styleStrategy() != fitted.styleStrategy()) {
      widget->setFont(fitted);
    }
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) Fit();
    return false;
  }

 private:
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

void RefitWidgetFonts(QWidget* root) {
  if (!root) return;
  // Found by name: the class has no meta-object of its own for a cast to tell it apart.
  for (QObject* font : root->findChildren<QObject*>(QStringLiteral("tkRatioFont"))) {
    static_cast<RatioFont*>(font)->Fit();
  }
}

// TControl

TControl::TControl(QWidget* widget) : widget(widget) {}

QWidget* TControl::Widget() const { return widget.data(); }

// A window's own place on the desktop is not zoomed.
double TControl::Zoom() const { return widget && !widget->isWindow() ? ZoomOf(widget) : 1; }

int TControl::Left() const { return widget ? Unzoomed(widget->x(), Zoom()) : 0; }
int TControl::Top() const { return widget ? Unzoomed(widget->y(), Zoom()) : 0; }

int TControl::Width() const {
  if (!widget) return 0;
  const double zoom = Zoom();
  return Unzoomed(widget->x() + widget->width(), zoom) - Unzoomed(widget->x(), zoom);
}

int TControl::Height() const {
  if (!widget) return 0;
  const double zoom = Zoom();
  return Unzoomed(widget->y() + widget->height(), zoom) - Unzoomed(widget->y(), zoom);
}

bool TControl::Visible() const { return widget && !widget->isHidden(); }

void TControl::SetVisible(bool on) {
  if (widget) widget->setVisible(on);
}

bool TControl::Enabled() const { return widget && widget->isEnabled(); }

void TControl::SetEnabled(bool on) {
  if (widget) widget->setEnabled(on);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  placed = true;
  designedLeft = left;
  designedTop = top;
  designedWidth = width;
  designedHeight = height;
  if (!widget) return;
  const double zoom = Zoom();
  const int x = DevicePixel(left, zoom), y = DevicePixel(top, zoom);
  widget->setGeometry(x, y, DevicePixel(left + width, zoom) - x,
                      DevicePixel(top + height, zoom) - y);
}

void TControl::Rezoom() {
  if (placed) SetBounds(designedLeft, designedTop, designedWidth, designedHeight);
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
      // Before the box is shown its first paint must still run OnPaint: the program may wait
      // for that paint (to open what it was given at start, say).
      if (painting || !isVisible()) return;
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
    const QPointF first(DevicePixel(at.x(), screenRatio) / screenRatio - at.x(),
                        DevicePixel(at.y(), screenRatio) / screenRatio - at.y());
    QPainter painter(this);
    painter.drawImage(
        QRectF(first, QSizeF(image.width() / screenRatio, image.height() / screenRatio)), image);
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
    const double screen = devicePixelRatioF(), zoom = ZoomOf(this), ratio = screen * zoom;
    const QPoint place = window() == this ? QPoint() : mapTo(window(), QPoint(0, 0));
    const auto span = [screen](int from, int n) {
      return DevicePixel(from + n, screen) - DevicePixel(from, screen);
    };
    const QSize device(span(place.x(), width()), span(place.y(), height()));
    const double oldRatio = canvas.PixelRatio();
    const bool moved = place != at;
    if (image.size() == device && oldRatio == ratio && screenRatio == screen && !moved) return;
    at = place;
    screenRatio = screen;
    canvas.SetPixelRatio(ratio);
    const QPoint origin = DesignedOrigin(zoom);
    canvas.SetOrigin(origin.x(), origin.y());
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
    const double s = screenRatio;
    const int dx = DevicePixel(at.x(), s), dy = DevicePixel(at.y(), s);
    const int left = LogicalPixel(dx + device.Left, s) - at.x() - 1;
    const int top = LogicalPixel(dy + device.Top, s) - at.y() - 1;
    const int right = LogicalPixel(dx + device.Right - 1, s) - at.x() + 2;
    const int bottom = LogicalPixel(dy + device.Bottom - 1, s) - at.y() + 2;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & rect();
  }

 public:
  // The designed pixel whose device pixels hold `position`, a point of the widget, as drawing
  // maps them.
  QPoint DesignedPixel(QPointF position) {
    Fit();
    const double zoom = ZoomOf(this), s = devicePixelRatioF();
    if (zoom == 1) {
      return QPoint(LogicalPixel(DevicePixel(position.x(), s), s),
                    LogicalPixel(DevicePixel(position.y(), s), s));
    }
    // The picture's device pixel under the mouse, then the designed pixel the canvas draws
    // there.
    const double ratio = canvas.PixelRatio();
    const auto designed = [&](double p, int place, int origin) {
      const int device = DevicePixel(p + place, s) - DevicePixel(place, s);
      return LogicalPixel(DevicePixel(origin, ratio) + device, ratio) - origin;
    };
    return QPoint(designed(position.x(), at.x(), canvas.OriginX()),
                  designed(position.y(), at.y(), canvas.OriginY()));
  }

 private:
  // Where the box lies on the designed window's grid: its place in the client area unzoomed,
  // below the window's top (the menu bar), which is not zoomed. So the canvas rounds its spans
  // as the designed window's would on a screen of the canvas's ratio.
  QPoint DesignedOrigin(double zoom) const {
    if (zoom == 1) return at;
    const auto* main = qobject_cast<const QMainWindow*>(window());
    const QWidget* client = main ? main->centralWidget() : nullptr;
    if (!client || !client->isAncestorOf(this)) return at;
    const QPoint inClient = mapTo(client, QPoint(0, 0));
    return client->mapTo(window(), QPoint(0, 0)) +
           QPoint(Unzoomed(inClient.x(), zoom), Unzoomed(inClient.y(), zoom));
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
  QPoint at;  // where the box lies in its window
  double screenRatio = 1;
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
  const QPoint at = DesignedPixel(event->position());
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
  TControl::SetBounds(left, top, width, height);
  if (Widget()) {
    placedWidth = Widget()->width();
    placedHeight = Widget()->height();
  }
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
  label->resize(QSize(placedWidth, placedHeight).expandedTo(label->sizeHint()));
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
