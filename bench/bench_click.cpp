// Click to flushed frame on the offscreen platform: a mouse press delivered to the board's paint
// box, until the frame it causes has been flushed to the screen. Beside it, a bare QMainWindow
// with a like scene (the board and stands as one widget drawn as BM_Floor draws them, a side panel
// with the turn label, a status bar, a menu bar) redraws its scene on a press and sets its turn
// and status texts, and is timed the same way: BM_FrameBare/0 keeps the texts, as selecting a
// piece does, BM_FrameBare/1 changes them, as a move does. Run under QT_SCALE_FACTOR=2 for ratio 2,
// as scripts/bench.sh does; the ratio is the label. BM_FrameSelectZoomed selects at 200 %, the
// board drawn at twice the screen's ratio. The board's window shows its move list, as it opens
// by default; BM_FrameMoveListHidden moves in the designed window without it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "bench/floor_scene.h"
#include "bench/range.h"
#include "tk/forms.h"
#include "ui/sg_draw.h"
#include "ui/sg_flags.h"
#include "ui/sg_main.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sees a window's update requests: once one has been handled, its frame has been flushed.
class FrameWatch : public QObject {
 public:
  explicit FrameWatch(QWidget* window) {
    window->installEventFilter(this);
    if (window->windowHandle()) window->windowHandle()->installEventFilter(this);
  }
  bool seen = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest) seen = true;
    return false;
  }
};

// Handles events until the window's next frame has been flushed; false when none comes.
bool WaitForFrame(FrameWatch* watch) {
  for (int i = 0; i < 10000 && !watch->seen; ++i) QCoreApplication::processEvents();
  const bool seen = watch->seen;
  watch->seen = false;
  return seen;
}

// The seconds from a left press on `target` at `at` to the flushed frame, or -1 when no frame
// came. The release follows outside the timing.
double TimeToFrame(QWidget* target, QPoint at, FrameWatch* watch) {
  QCoreApplication::processEvents();
  watch->seen = false;
  const auto start = Clock::now();
  QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
  const bool seen = WaitForFrame(watch);
  const auto end = Clock::now();
  QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
  QCoreApplication::processEvents();
  return seen ? std::chrono::duration<double>(end - start).count() : -1;
}

void Label(benchmark::State& state, QWidget* widget) {
  state.SetLabel("ratio " + QString::number(widget->devicePixelRatioF()).toStdString());
}

bool Shown(QWidget* window) {
  window->show();
  if (!QTest::qWaitForWindowExposed(window)) return false;
  QCoreApplication::processEvents();
  return true;
}

// ---- The board

std::unique_ptr<TSgMainForm> form;
std::unique_ptr<FrameWatch> formWatch;

TSgMainForm* Form() {
  if (!form) {
    int argc = 1;
    static char name[] = "bench_click";
    static char* argv[] = {name, nullptr};
    Application->Initialize(argc, argv);
    form = std::make_unique<TSgMainForm>();
    form->ShowKifuPane(true);  // the move list is shown unless the user hid it
    form->Show();
    if (!Shown(form->Window())) std::abort();
    formWatch = std::make_unique<FrameWatch>(form->Window());
  }
  return form.get();
}

constexpr QPoint kPawn{100, 260};   // Sente's pawn on file 6, rank 6
constexpr QPoint kAhead{100, 228};  // the square in front of it

void Report(benchmark::State& state, double seconds) {
  if (seconds < 0) {
    state.SkipWithError("no frame was flushed after the press");
    return;
  }
  state.SetIterationTime(seconds);
}

// Selecting a piece: the first click of a move, at the pawn's place in the window's pixels.
void Select(benchmark::State& state, QPoint pawn) {
  TSgMainForm* f = Form();
  for (auto _ : state) {
    // The board drawn without the selection, outside the timing, so that the click changes it.
    sgFlags.ClearBanSelected();
    f->Ban->Widget()->update();
    WaitForFrame(formWatch.get());
    Report(state, TimeToFrame(f->Ban->Widget(), pawn, formWatch.get()));
  }
}

void BM_FrameSelect(benchmark::State& state) {
  Label(state, Form()->Ban->Widget());
  Select(state, kPawn);
}
BENCHMARK(BM_FrameSelect)->Apply(WithRange)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same at 200 %: the window twice the size, drawn at twice the screen's ratio.
void BM_FrameSelectZoomed(benchmark::State& state) {
  TSgMainForm* f = Form();
  f->SetZoom(2);
  WaitForFrame(formWatch.get());
  state.SetLabel("zoom 2, ratio " +
                 QString::number(f->Ban->Widget()->devicePixelRatioF()).toStdString());
  Select(state, kPawn * 2);
  f->SetZoom(1);
  WaitForFrame(formWatch.get());
}
BENCHMARK(BM_FrameSelectZoomed)->Apply(WithRange)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Making a move: the second click; the move is taken back outside the timing.
void Move(benchmark::State& state) {
  TSgMainForm* f = Form();
  Label(state, f->Ban->Widget());
  for (auto _ : state) {
    sgFlags.SelectBanSquare(MakeSquare(6, 6));
    Report(state, TimeToFrame(f->Ban->Widget(), kAhead, formWatch.get()));
    f->K1Click(nullptr);
    WaitForFrame(formWatch.get());
  }
}

// With the move list shown beside the board.
void BM_FrameMove(benchmark::State& state) { Move(state); }
BENCHMARK(BM_FrameMove)->Apply(WithRange)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same in the designed window, the move list hidden.
void BM_FrameMoveListHidden(benchmark::State& state) {
  Form()->ShowKifuPane(false);
  WaitForFrame(formWatch.get());
  Move(state);
  form->ShowKifuPane(true);
  WaitForFrame(formWatch.get());
}
BENCHMARK(BM_FrameMoveListHidden)->Apply(WithRange)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- The bare window

// The board and both stands as one widget, its picture redrawn on every press.
class BareScene : public QWidget {
 public:
  BareScene(QWidget* parent, QLabel* turn, QStatusBar* status)
      : QWidget(parent), turn(turn), status(status) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(416, 361);
  }
  bool moves = false;  // each press changes the texts

 protected:
  void mousePressEvent(QMouseEvent*) override {
    const double ratio = devicePixelRatioF();
    if (!floor || image.devicePixelRatio() != ratio) {
      floor = std::make_unique<FloorPainter>(ratio);
      image =
          QImage(DevicePixel(width(), ratio), DevicePixel(height(), ratio), QImage::Format_RGB32);
      image.setDevicePixelRatio(ratio);
    }
    floor->Draw(&image, ban, {32, 0}, {384, 0}, {0, 0});
    update();
    if (moves) sente = !sente;
    turn->setText(QString::fromUtf8(sente ? "先手:1手目" : "後手:2手目"));
    status->showMessage(QString::fromUtf8(sente ? "先手番です" : "後手番です"));
  }
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image); }

 private:
  QLabel* turn;
  QStatusBar* status;
  bool sente = true;
  SgBan ban;
  std::unique_ptr<FloorPainter> floor;
  QImage image;
};

std::unique_ptr<QMainWindow> bare;
std::unique_ptr<FrameWatch> bareWatch;
BareScene* bareScene = nullptr;

QMainWindow* Bare() {
  if (!bare) {
    Form();  // the application
    bare = std::make_unique<QMainWindow>();
    for (const char* title : {"ファイル(&F)", "編集(&E)", "ヘルプ(&H)"}) {
      bare->menuBar()->addMenu(QString::fromUtf8(title));
    }
    auto* client = new QWidget(bare.get());
    client->setFixedSize(539, 361);
    auto* panel = new QFrame(client);
    panel->setFrameShape(QFrame::Panel);
    panel->setGeometry(416, 0, 123, 361);
    (new QLabel(QString::fromUtf8("REzo"), panel))->setGeometry(8, 8, 107, 32);
    auto* turn = new QLabel(QString::fromUtf8("先手:1手目"), panel);
    turn->setGeometry(16, 84, 89, 16);
    bareScene = new BareScene(client, turn, bare->statusBar());
    bare->setCentralWidget(client);
    bare->statusBar()->showMessage(QString::fromUtf8("先手番です"));
    if (!Shown(bare.get())) std::abort();
    bareWatch = std::make_unique<FrameWatch>(bare.get());
  }
  return bare.get();
}

// Argument: whether the texts change.
void BM_FrameBare(benchmark::State& state) {
  Bare();
  Label(state, bareScene);
  bareScene->moves = state.range(0) != 0;
  for (auto _ : state) Report(state, TimeToFrame(bareScene, kPawn, bareWatch.get()));
}
BENCHMARK(BM_FrameBare)
    ->Arg(0)
    ->Arg(1)
    ->Apply(WithRange)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bareWatch.reset();
  bare.reset();
  formWatch.reset();
  form.reset();
  return 0;
}
