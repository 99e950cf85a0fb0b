// The cost of match play in the real window on the offscreen platform.
//
// Clock CPU: the process's CPU time (getrusage, all threads, user and system) while a message
// loop runs for four seconds of wall time, nothing but its timer to end it: /0 the window with no
// match, the reference; /1 a running 10 min + 30 s clock in its main time, whose face changes once
// a second; /2 a clock in its last ten seconds with no byoyomi, shown in tenths, ten changes a
// second. The time column is the CPU time of one four-second run; core_percent is that against the
// wall time. A 10-minute clock spends 590 s as /1 and at most its last 10 s as /2; bench.sh's last
// lines scale them. Move to clock: a press that makes a move, until its frame has been flushed (the
// time column), outside a match (/0, the reference) and in one (/1); switch_us is the press until
// its handler returned, by when the other side's clock has been started: the clock switches inside
// it.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "bench/range.h"
#include "tk/forms.h"
#include "ui/sg_flags.h"
#include "ui/sg_main.h"

namespace {

using WallClock = std::chrono::steady_clock;

constexpr Millis kMinute = 60000;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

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

bool WaitForFrame(FrameWatch* watch) {
  for (int i = 0; i < 10000 && !watch->seen; ++i) QCoreApplication::processEvents();
  const bool seen = watch->seen;
  watch->seen = false;
  return seen;
}

std::unique_ptr<TSgMainForm> form;
std::unique_ptr<FrameWatch> watch;
Millis offset = 0;  // added to the monotonic clock, to put a clock near its end

TSgMainForm* Form() {
  if (!form) {
    int argc = 1;
    static char name[] = "bench_match";
    static char* argv[] = {name, nullptr};
    Application->Initialize(argc, argv);
    // New leaves each run's match unsaved: the question whether to save it is answered No.
    Application->SetMessageBoxHook(
        [](const std::string&, const std::string&, int) { return IDNO; });
    form = std::make_unique<TSgMainForm>();
    form->UseTimeSource([] { return SteadyNow() + offset; });
    form->Show();
    if (!QTest::qWaitForWindowExposed(form->Window())) std::abort();
    QCoreApplication::processEvents();
    watch = std::make_unique<FrameWatch>(form->Window());
  }
  return form.get();
}

MatchSettings Settings(TimeControl control) {
  MatchSettings settings;
  settings.names[Sente] = "先手";
  settings.names[Gote] = "後手";
  settings.controls[Sente] = settings.controls[Gote] = control;
  settings.newGame = true;
  return settings;
}

void BM_ClockCpu(benchmark::State& state) {
  TSgMainForm* f = Form();
  for (auto _ : state) {
    f->KN1Click(nullptr);
    offset = 0;
    if (state.range(0) == 1) f->StartMatch(Settings({10 * kMinute, 30000, 0}));
    if (state.range(0) == 2) {
      f->StartMatch(Settings({10 * kMinute, 0, 0}));
      offset = 10 * kMinute - 9900;  // 9.9 s left: its last ten seconds, in tenths
    }
    QCoreApplication::processEvents();
    QEventLoop loop;
    QTimer::singleShot(4000, &loop, &QEventLoop::quit);
    const double cpu = CpuSeconds();
    const auto start = WallClock::now();
    loop.exec();
    const double wall = std::chrono::duration<double>(WallClock::now() - start).count();
    const double used = CpuSeconds() - cpu;
    const SgClock& clock = f->Match().Clock();
    if (state.range(0) > 0 && (!clock.Running() || clock.MainLeft(Sente) > 10 * kMinute - 3900)) {
      state.SkipWithError("the clock did not run");
    }
    state.SetIterationTime(used);
    state.counters["core_percent"] = 100 * used / wall;
  }
  f->KN1Click(nullptr);
}
BENCHMARK(BM_ClockCpu)
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Apply(WithRange)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

constexpr QPoint kAhead{100, 228};  // in front of Sente's pawn on file 6, rank 6

void BM_MoveToClock(benchmark::State& state) {
  TSgMainForm* f = Form();
  f->KN1Click(nullptr);
  offset = 0;
  if (state.range(0) == 1) f->StartMatch(Settings({10 * kMinute, 30000, 0}));
  WaitForFrame(watch.get());
  double handled = 0;
  for (auto _ : state) {
    sgFlags.SelectBanSquare(MakeSquare(6, 6));
    QCoreApplication::processEvents();
    watch->seen = false;
    const auto start = WallClock::now();
    QTest::mousePress(f->Ban->Widget(), Qt::LeftButton, Qt::NoModifier, kAhead);
    const auto switched = WallClock::now();
    const bool seen = WaitForFrame(watch.get());
    const auto end = WallClock::now();
    QTest::mouseRelease(f->Ban->Widget(), Qt::LeftButton, Qt::NoModifier, kAhead);
    const SgClock& clock = f->Match().Clock();
    if (!seen || f->Game().MoveCount() != 1 ||
        (state.range(0) == 1 && (clock.Turn() != Gote || !clock.Running()))) {
      state.SkipWithError("the move, its frame or the switch of the clocks did not come");
      break;
    }
    handled += std::chrono::duration<double>(switched - start).count();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    f->K1Click(nullptr);
    WaitForFrame(watch.get());
  }
  state.counters["switch_us"] =
      benchmark::Counter(handled * 1e6, benchmark::Counter::kAvgIterations);
  f->KN1Click(nullptr);
}
BENCHMARK(BM_MoveToClock)
    ->DenseRange(0, 1)
    ->Apply(WithRange)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// The window goes before the application's end: left to the exit handlers, it would tell
// accessibility of its closing after Qt had gone.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  watch.reset();
  form.reset();
  return 0;
}
