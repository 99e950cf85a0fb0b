#include "tk/forms.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <QApplication>
#include <QByteArray>
#include <QCloseEvent>
#include <QColor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QSocketNotifier>
#include <QSpacerItem>
#include <QString>
#include <QTranslator>
#include <QUrl>

#include "tk/events.h"
#include "tk/title_bar.h"

namespace {

bool IsFixed(TFormBorderStyle style) { return style != bsSizeable; }

// A fixed-size window with a title bar shows ours where OwnTitleBars says so.
bool HasOwnTitleBar(TFormBorderStyle style) {
  return style != bsNone && IsFixed(style) && OwnTitleBars();
}

// The one local file a drag carries, as the bytes of its name; empty when it carries anything
// else. File managers percent-encode a name that is not UTF-8, which toLocalFile would turn into
// replacement characters, so the path's own bytes are decoded instead.
std::string DraggedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  const QUrl& url = urls.front();
  if (!url.host().isEmpty()) return QFile::encodeName(url.toLocalFile()).toStdString();
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

// The top-level window behind a form. It keeps the form's window settings, reports when it
// has been closed and hands on a dropped file.
class FormWindow : public QMainWindow {
 public:
  bool Closed() const { return closed; }
  void SetOnClose(std::function<void()> callback) { onClose = std::move(callback); }
  // Asked before the window closes; false keeps it open.
  void SetCloseQuery(std::function<bool()> query) { closeQuery = std::move(query); }
  void Reopen() { closed = false; }
  void SetTitle(const std::string& text) {
    title = QString::fromStdString(text);
    // Qt reads "[*]" in a title as the place of a modified mark and hides it; doubled, it shows
    // as written (a file path may hold one).
    setWindowTitle(QString(title).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
    if (bar) bar->SetTitle(title);
  }
  // Our title bar is there while the window is frameless for it, with the buttons its flags ask
  // for.
  void FitTitleBar() {
    const Qt::WindowFlags flags = windowFlags();
    if (!HasOwnTitleBar(borderStyle)) {
      delete bar;
      bar = nullptr;
      return;
    }
    if (!bar) bar = new TitleBar(this);
    bar->SetTitle(title);
    bar->SetButtons(flags & Qt::WindowMinimizeButtonHint, flags & Qt::WindowCloseButtonHint);
    bar->show();
  }
  void SetOnLanguageChange(std::function<void()> callback) {
    onLanguageChange = std::move(callback);
  }
  void SetOnDrop(std::function<void(const std::string&)> callback) {
    onDrop = std::move(callback);
    setAcceptDrops(static_cast<bool>(onDrop));
  }

  int clientWidth = 0;
  int clientHeight = 0;
  TFormBorderStyle borderStyle = bsSizeable;
  TBorderIcons borderIcons = biSystemMenu | biMinimize | biMaximize;
  TPosition position = poDesigned;

 protected:
  // A fixed-size window is never maximised, whatever the window system offers.
  void changeEvent(QEvent* event) override {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && IsFixed(borderStyle) &&
        (windowState() & Qt::WindowMaximized)) {
      setWindowState(windowState() & ~Qt::WindowMaximized);
    }
    if (event->type() == QEvent::LanguageChange) CallHandler(onLanguageChange);
  }

  void closeEvent(QCloseEvent* event) override {
    if (closeQuery && !closeQuery()) {
      event->ignore();
      return;
    }
    QMainWindow::closeEvent(event);
    if (!event->isAccepted()) return;
    closed = true;
    if (onClose) onClose();
  }
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (onDrop && !DraggedFile(event->mimeData()).empty()) event->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (onDrop && !DraggedFile(event->mimeData()).empty()) event->acceptProposedAction();
  }
  void dropEvent(QDropEvent* event) override {
    const std::string path = DraggedFile(event->mimeData());
    if (!onDrop || path.empty()) return;
    event->acceptProposedAction();
    CallHandler(onDrop, path);
  }

 private:
  bool closed = false;
  QString title;
  TitleBar* bar = nullptr;
  std::function<void()> onClose;
  std::function<bool()> closeQuery;
  std::function<void()> onLanguageChange;
  std::function<void(const std::string&)> onDrop;
};

FormWindow* AsFormWindow(QMainWindow* window) { return static_cast<FormWindow*>(window); }

Qt::WindowFlags WindowFlags(TFormBorderStyle style, TBorderIcons icons) {
  if (style == bsNone) return Qt::Window | Qt::FramelessWindowHint;
  Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint;
  // Qt takes the frameless hint off a customised window that asks for buttons.
  flags |= HasOwnTitleBar(style) ? Qt::FramelessWindowHint : Qt::CustomizeWindowHint;
  if (icons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style == bsDialog) return flags;
  if (icons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
  if (icons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

// Title bars centre the title between corners that hold the window's icon on one side and its
// buttons on the other; Qt's own (on Wayland) has a 14-pixel desktop font and 77 pixels for
// three buttons. A box narrower than its title would have it cut off, so it is widened to hold
// the title with that room on both sides, and to show it whole in our bar where it has one.
void WidenForTitle(QMessageBox* box, const TitleBar* bar) {
  auto* grid = qobject_cast<QGridLayout*>(box->layout());
  if (!grid) return;
  QFont font = QApplication::font();
  font.setPixelSize(14);
  int width = QFontMetrics(font).horizontalAdvance(box->windowTitle()) + 2 * 77;
  if (bar) width = std::max(width, bar->WidthForWholeTitle());
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

int ShowBox(const std::string& text, const std::string& caption, int flags,
            QMessageBox::Icon icon) {
  QMessageBox box(ModalParent());
  box.setIcon(icon);
  box.setWindowTitle(QString::fromStdString(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(text));
  TitleBar* bar = nullptr;
  if (OwnTitleBars()) {  // its close button means what Escape means
    box.setWindowFlags(box.windowFlags() | Qt::FramelessWindowHint);
    bar = new TitleBar(&box);
    bar->SetTitle(box.windowTitle());
    bar->SetButtons(false, true);
  }
  WidenForTitle(&box, bar);
  const int buttons = flags & 0xF;
  if (buttons != MB_YESNO && buttons != MB_YESNOCANCEL) {
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
  }
  QPushButton* yes = box.addButton(QMessageBox::Yes);
  QPushButton* no = box.addButton(QMessageBox::No);
  QPushButton* cancel = buttons == MB_YESNOCANCEL ? box.addButton(QMessageBox::Cancel) : nullptr;
  box.setDefaultButton((flags & MB_DEFBUTTON2) ? no : yes);
  box.setEscapeButton(cancel ? cancel : no);
  box.exec();
  if (box.clickedButton() == yes) return IDYES;
  return cancel && box.clickedButton() == cancel ? IDCANCEL : IDNO;
}

// Runs `f` when leaving a scope, also by an exception.
template <class F>
struct AtScopeExit {
  F f;
  ~AtScopeExit() { f(); }
};

TApplication defaultApplication;

// What is left alive at exit stays reachable from here; volatile, so the stores are not
// optimised away and leak checkers see kept objects, not lost ones.
void* volatile keptAtExit[2];

}  // namespace

TApplication* Application = &defaultApplication;

// ---- TForm

TForm::TForm() : TWinParent(new FormWindow), window(static_cast<QMainWindow*>(Widget())) {
  client = new QWidget(window);
  window->setCentralWidget(client);
  window->setWindowFlags(WindowFlags(bsSizeable, AsFormWindow(window)->borderIcons));
  // A query that fails (its exception is shown) keeps the window open: it may have been about
  // to save.
  AsFormWindow(window)->SetCloseQuery([this] {
    if (!OnCloseQuery) return true;
    bool canClose = true;
    bool answered = false;
    const std::function<void()> ask = [&] {
      OnCloseQuery(this, canClose);
      answered = true;
    };
    CallHandler(ask);
    return answered && canClose;
  });
  AsFormWindow(window)->SetOnLanguageChange([this] { CallHandler(OnLanguageChange, this); });
}

// The window goes first and takes every widget with it; the component wrappers, deleted after
// it, must not touch their widgets.
TForm::~TForm() {
  delete window;
  components.clear();
}

std::string TForm::Caption() const { return caption; }

void TForm::SetCaption(const std::string& text) {
  caption = text;
  AsFormWindow(window)->SetTitle(text);
}

int TForm::ClientWidth() const { return static_cast<int>(std::lround(client->width() / Zoom())); }

int TForm::ClientHeight() const { return static_cast<int>(std::lround(client->height() / Zoom())); }

double TForm::Zoom() const { return ZoomOf(window); }

// The fonts first: a label's size follows its text.
void TForm::SetZoom(double zoom) {
  if (!(zoom > 0) || zoom == Zoom()) return;
  SetZoomOf(window, zoom);
  RefitWidgetFonts(window);
  FitClient();
  for (const auto& component : components) {
    if (auto* control = dynamic_cast<TControl*>(component.get())) control->Rezoom();
  }
}

void TForm::SetClientSize(int width, int height) {
  FormWindow* w = AsFormWindow(window);
  w->clientWidth = width;
  w->clientHeight = height;
  SetBorderStyle(w->borderStyle);
}

// A fixed form keeps its client area at exactly the client size, and the window is sized to
// hold that area and the menu bar.
void TForm::SetBorderStyle(TFormBorderStyle style) {
  FormWindow* w = AsFormWindow(window);
  w->borderStyle = style;
  SetBorderIcons(w->borderIcons);
  FitClient();
}

void TForm::FitClient() {
  FormWindow* w = AsFormWindow(window);
  const int width = DevicePixel(w->clientWidth, Zoom()),
            height = DevicePixel(w->clientHeight, Zoom());
  if (IsFixed(w->borderStyle)) {
    client->setFixedSize(width, height);
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    return;
  }
  client->setMinimumSize(0, 0);
  client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  window->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
  if (w->clientWidth <= 0 || w->clientHeight <= 0) return;
  const int bar = window->menuWidget() ? window->menuWidget()->sizeHint().height() : 0;
  window->resize(width, height + bar);
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  FormWindow* w = AsFormWindow(window);
  w->borderIcons = icons;
  const bool visible = window->isVisible();
  window->setWindowFlags(WindowFlags(w->borderStyle, icons));
  w->FitTitleBar();
  if (visible) window->show();
}

void TForm::SetPosition(TPosition position) { AsFormWindow(window)->position = position; }

void TForm::FontChanged() {
  SetWidgetFont(window, font.ToQFont());
  if (font.Color() >= 0) {  // a plain colour, not a desktop one
    QPalette palette = window->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(ColorToRgb(font.Color())));
    window->setPalette(palette);
  }
}

void TForm::SetMenu(TMainMenu* menu) {
  if (!menu) {
    window->setMenuBar(nullptr);
    return;
  }
  QMenuBar* bar = menu->CreateMenuBar(window);
  // Inside the window, as the client area lies below it, and in the desktop's menu font.
  bar->setNativeMenuBar(false);
  bar->setFont(QApplication::font(bar));
  window->setMenuBar(bar);
}

// The window system chooses the place unless the form asks to be centred.
void TForm::Show() {
  FormWindow* w = AsFormWindow(window);
  w->Reopen();
  if (w->position == poScreenCenter && window->screen()) {
    window->adjustSize();
    QRect frame = window->frameGeometry();
    frame.moveCenter(window->screen()->availableGeometry().center());
    window->move(frame.topLeft());
  }
  window->show();
}

void TForm::Close() { window->close(); }

void TForm::Later(std::function<void()> call) {
  QMetaObject::invokeMethod(
      window, [call = std::move(call)] { CallHandler(call); }, Qt::QueuedConnection);
}

void TForm::SetOnDropFile(std::function<void(const std::string& path)> handler) {
  AsFormWindow(window)->SetOnDrop(std::move(handler));
}

// A Wayland compositor may give no window the focus (weston's headless one gives none), so a form
// on screen is the last resort.
QWidget* ModalParent() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  TForm* main = Application ? Application->MainForm() : nullptr;
  if (main) return main->Window();
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && dynamic_cast<FormWindow*>(window)) return window;
  }
  return nullptr;
}

QWidget* TForm::ClientWidget() const { return client; }

// ---- TApplication

// Qt keeps references to the argument count and vector it was given; they live here.
struct TApplication::QtApp {
  std::string name;
  int argc = 0;
  char* argv[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> owned;
  std::vector<std::unique_ptr<QTranslator>> translators;
};

TApplication::TApplication() : app(std::make_unique<QtApp>()) {}

// The global object dies in static termination, when Qt can no longer be shut down (its own
// statics are going). What Run left alive then (it never ran, or never ended) is kept reachable
// and handed to the operating system with the process.
TApplication::~TApplication() {
  if (this == &defaultApplication && (app->owned || !forms.empty())) {
    keptAtExit[0] = new std::vector(std::move(forms));
    keptAtExit[1] = app.release();
    return;
  }
  while (!forms.empty()) forms.pop_back();
  app.reset();
}

void TApplication::Initialize(int& argc, char** argv) {
  if (!app->owned) {
    app->name = argc > 0 && argv && argv[0] ? argv[0] : "";
    app->argc = 1;
    app->argv[0] = app->name.data();
  }
  if (!QCoreApplication::instance()) {
    app->owned = std::make_unique<QApplication>(app->argc, app->argv);
  }
  // Only the main form ends the loop (see Run).
  QApplication::setQuitOnLastWindowClosed(false);
}

bool TApplication::SetCatalogues(const std::vector<std::string>& paths) {
  for (auto& translator : app->translators) QCoreApplication::removeTranslator(translator.get());
  app->translators.clear();
  bool all = true;
  for (const std::string& path : paths) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromStdString(path))) {
      all = false;
      continue;
    }
    QCoreApplication::installTranslator(translator.get());
    app->translators.push_back(std::move(translator));
  }
  return all;
}

void TApplication::AddForm(std::unique_ptr<TForm> form) { forms.push_back(std::move(form)); }

// When the loop ends, normally or by an exception, the application shuts down: the forms go,
// newest first, then the Qt application if Initialize made it.
void TApplication::Run() {
  auto shutDown = [this] {
    while (!forms.empty()) forms.pop_back();
    app->translators.clear();
    app->owned.reset();
  };
  AtScopeExit<decltype(shutDown)> guard{shutDown};
  TForm* main = MainForm();
  if (!main || !QCoreApplication::instance()) return;
  FormWindow* window = AsFormWindow(main->Window());
  window->SetOnClose([] { QCoreApplication::quit(); });
  main->Show();
  if (!window->Closed()) QApplication::exec();
  window->SetOnClose(nullptr);
}

void TApplication::WatchDescriptor(int fd, std::function<void()> call) {
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated,
                   [call = std::move(call)] { CallHandler(call); });
}

namespace {

// Message boxes need a Qt application; after shut-down one is made for the box alone.
template <class F>
auto WithQt(int& argc, char** argv, F show) {
  if (QCoreApplication::instance()) return show();
  static int fallbackArgc = 1;
  static char name[] = "rezo";
  static char* fallbackArgv[] = {name, nullptr};
  QApplication temporary(argc > 0 ? argc : fallbackArgc, argc > 0 ? argv : fallbackArgv);
  return show();
}

}  // namespace

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
  if (messageBoxHook) return messageBoxHook(text, caption, flags);
  return WithQt(app->argc, app->argv,
                [&] { return ShowBox(text, caption, flags, QMessageBox::NoIcon); });
}

void TApplication::Beep() {
  if (beepHook) {
    beepHook();
  } else if (QCoreApplication::instance()) {
    QApplication::beep();
  }
}

// The box is titled with the program's name, as the desktop knows it.
void TApplication::ShowException(const Exception& e) {
  const std::string title = std::filesystem::path(app->name).stem().string();
  if (messageBoxHook) {
    messageBoxHook(e.Message(), title, MB_OK);
    return;
  }
  WithQt(app->argc, app->argv,
         [&] { return ShowBox(e.Message(), title, MB_OK, QMessageBox::Critical); });
}

void TApplication::HandleException() {
  try {
    throw;
  } catch (const Exception& e) {
    ShowException(e);
  } catch (const std::exception& e) {
    ShowException(Exception(e.what()));
  } catch (...) {
    ShowException(Exception("unknown exception"));
  }
}

void ShowHandlerException() noexcept {
  static bool showing = false;
  if (showing || !Application) return;
  showing = true;
  try {
    Application->HandleException();
  } catch (...) {
    // Nothing is left to show it with (memory may have run out); the loop goes on.
  }
  showing = false;
}
