// Start-up and click latency of the main window on the offscreen platform.
//
// First paint: the benchmark starts itself as a child with REZO_BENCH_FIRST_PAINT set; the
// child runs the program's start-up, catalogues included, and reports on its standard output
// once the first paint of the board has completed, in Japanese (argument 0) or English (1).
// Only this binary has that hook; the program has none. Beside it: the same start-up without
// settings or catalogues (BM_FirstPaintNoCatalogues, the board as it started before it had
// them), a bare Qt window of the same size started the same way (BM_FirstPaintBare), and the
// bare window with the board's menu titles in its menu bar (BM_FirstPaintBareMenuBar), which
// shows what Qt's text alone costs.
// Click: a mouse-down on the board, from the event to the end of the Redraw it causes, at the
// device pixel ratio of the offscreen screen (run under QT_SCALE_FACTOR=2 for ratio 2, as
// scripts/bench.sh does); the ratio is the benchmark's label.
// Save: Save as KIF of a 100,000-ply game, the way it went before and as it goes now.
// Open: the work of File > Open once the file is chosen, on a record of a million entries;
// the counter peak_mb is the rise of the resident set over the Open (the kernel's peak is
// reset before each one).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fileio/safe_file.h"
#include "kifu/kqv.h"
#include "tk/forms.h"
#include "ui/sg_app.h"
#include "ui/sg_flags.h"
#include "ui/sg_main.h"
#include "ui/sg_settings.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// An empty settings folder for the children, removed when the benchmark ends.
std::string SettingsFolder() {
  static const struct Folder {
    std::string path;
    Folder() {
      char name[] = "/tmp/rezo-bench-config-XXXXXX";
      if (mkdtemp(name) == nullptr) std::abort();
      path = name;
    }
    ~Folder() { std::filesystem::remove_all(path); }
  } folder;
  return folder.path;
}

constexpr char kChildFlag[] = "REZO_BENCH_FIRST_PAINT";

// Written once the paint being handled has reached the screen.
void ReportPainted() {
  QTimer::singleShot(0, [] {
    const char line[] = "painted\n";
    if (write(STDOUT_FILENO, line, sizeof line - 1) < 0) _exit(2);
    _exit(0);
  });
}

// A window of the board's size that only reports its first paint.
class BareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    if (!reported) ReportPainted();
    reported = true;
  }

 private:
  bool reported = false;
};

// The bare window, or with `menus` a bare window with the board's menu titles in a menu bar:
// what Qt's own text costs before the first frame, fonts and their fallbacks included.
int RunBareChild(int argc, char** argv, bool menus) {
  QApplication app(argc, argv);
  QMainWindow window;
  if (menus) {
    for (const char* title : {"ファイル(&F)", "実行(&R)", "編集(&E)", "表示(&V)", "ヘルプ(&H)"})
      window.menuBar()->addMenu(QString::fromUtf8(title));
  }
  window.setCentralWidget(new BareWindow);
  window.setFixedSize(539, 385);
  window.show();
  return QApplication::exec();
}

// The program's start-up, catalogues included unless `plain`, with a report after the board's
// first completed paint.
int RunFirstPaintChild(int argc, char** argv, bool plain) {
  try {
    if (plain) {
      Application->Initialize(argc, argv);
    } else {
      StartBoard(argc, argv);
    }
    Application->CreateForm(&SgMainForm);
    TNotifyEvent paint = SgMainForm->Ban->OnPaint;
    SgMainForm->Ban->OnPaint = [paint](TObject* sender) {
      paint(sender);
      ReportPainted();
    };
    Application->Run();
  } catch (const Exception&) {
  }
  return 1;
}

// Starts this binary as a first-paint child of `kind` ("board", "plain", "bare" or "menus") in
// `language`
// and waits for its report; the seconds it took, or a negative value when the child failed. The
// child keeps its settings in a folder of its own, so the user's never choose its language.
double TimeFirstPaint(const char* kind, const char* language) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string variable = *e;
    if (variable.rfind("LANGUAGE=", 0) != 0 && variable.rfind("XDG_CONFIG_HOME=", 0) != 0)
      env.push_back(variable);
  }
  env.push_back(std::string(kChildFlag) + "=" + kind);
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back(std::string("LANGUAGE=") + language);
  env.push_back("XDG_CONFIG_HOME=" + SettingsFolder());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char self[] = "/proc/self/exe";
  char* args[] = {self, nullptr};

  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, args, envp.data());
  close(fds[1]);
  posix_spawn_file_actions_destroy(&actions);
  char buffer[16] = {};
  const ssize_t got = spawned == 0 ? read(fds[0], buffer, sizeof buffer - 1) : -1;
  const auto end = Clock::now();
  close(fds[0]);
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  if (got <= 0 || std::strncmp(buffer, "painted", 7) != 0) return -1;
  return std::chrono::duration<double>(end - start).count();
}

void RunFirstPaint(benchmark::State& state, const char* kind, const char* language) {
  for (auto _ : state) {
    const double seconds = TimeFirstPaint(kind, language);
    if (seconds < 0) {
      state.SkipWithError("the child did not report its first paint");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
void BM_FirstPaint(benchmark::State& state) {
  const bool english = state.range(0) == 1;
  state.SetLabel(english ? "en" : "ja");
  RunFirstPaint(state, "board", english ? "en" : "ja");
}
BENCHMARK(BM_FirstPaint)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_FirstPaintNoCatalogues(benchmark::State& state) { RunFirstPaint(state, "plain", "ja"); }
BENCHMARK(BM_FirstPaintNoCatalogues)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_FirstPaintBare(benchmark::State& state) { RunFirstPaint(state, "bare", "ja"); }
BENCHMARK(BM_FirstPaintBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FirstPaintBareMenuBar(benchmark::State& state) { RunFirstPaint(state, "menus", "ja"); }
BENCHMARK(BM_FirstPaintBareMenuBar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One shown main window for the click benchmarks. The Qt application is made here, not by
// Initialize, so that main can end both before static termination.
std::unique_ptr<QApplication> qtApp;
std::unique_ptr<TSgMainForm> form;

TSgMainForm* ClickForm() {
  if (!form) {
    static int argc = 1;
    static char name[] = "bench_app";
    static char* argv[] = {name, nullptr};
    qtApp = std::make_unique<QApplication>(argc, argv);
    StartBoard(argc, argv);
    form = std::make_unique<TSgMainForm>();
    // The designed window, as the click floors were measured on; the benchmarks of the review
    // show the move list themselves.
    form->ShowKifuPane(false);
    form->Show();
    if (!QTest::qWaitForWindowExposed(form->Window())) std::abort();
    QApplication::processEvents();
  }
  return form.get();
}

void LabelRatio(benchmark::State& state, TSgMainForm* form) {
  state.SetLabel("ratio " +
                 QString::number(form->Ban->Widget()->devicePixelRatioF()).toStdString());
}

double TimeClick(TSgMainForm* form, QPoint at) {
  const auto start = Clock::now();
  QTest::mousePress(form->Ban->Widget(), Qt::LeftButton, Qt::NoModifier, at);
  const auto end = Clock::now();
  QTest::mouseRelease(form->Ban->Widget(), Qt::LeftButton, Qt::NoModifier, at);
  return std::chrono::duration<double>(end - start).count();
}

constexpr QPoint kPawn{100, 260};   // Sente's pawn on file 6, rank 6
constexpr QPoint kAhead{100, 228};  // the square in front of it

// Selecting a piece: the first click of a move.
void BM_ClickSelect(benchmark::State& state) {
  TSgMainForm* form = ClickForm();
  LabelRatio(state, form);
  for (auto _ : state) {
    sgFlags.ClearBanSelected();
    state.SetIterationTime(TimeClick(form, kPawn));
  }
  QApplication::processEvents();
}
BENCHMARK(BM_ClickSelect)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Making a move: the second click; the move is taken back outside the timing.
void BM_ClickMove(benchmark::State& state) {
  TSgMainForm* form = ClickForm();
  LabelRatio(state, form);
  for (auto _ : state) {
    sgFlags.SelectBanSquare(MakeSquare(6, 6));
    state.SetIterationTime(TimeClick(form, kAhead));
    form->K1Click(nullptr);
  }
  QApplication::processEvents();
}
BENCHMARK(BM_ClickMove)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A 100,000-ply game, both rooks stepping aside and back, as a .kqv record and as the KIF the
// record library writes of it, in a folder of its own.
struct LongRecords {
  std::string folder;
  std::string kqv;
  std::string kif;
  ~LongRecords() {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
};

const LongRecords& MakeLongRecords() {
  static LongRecords records;
  if (!records.kqv.empty()) return records;
  static const char* const kCycle[] = {"1 7 2 7 0", "7 1 6 1 0", "2 7 1 7 0", "6 1 7 1 0"};
  constexpr int kPlies = 100000;
  std::string kqv = "# \r\n" + std::to_string(kPlies) + "\r\n";
  for (int i = 0; i < kPlies; ++i) kqv += std::string(kCycle[i % 4]) + "\r\n";
  std::string kif;
  KqvReport report;
  std::vector<Sashite> plies;
  KifuError error;
  if (!ExportKqv(kqv, Format::Kif, &kif, &report, &plies, &error)) std::abort();
  char folder[] = "/tmp/rezo-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) std::abort();
  records.folder = folder;
  records.kqv = records.folder + "/long.kqv";
  records.kif = records.folder + "/long.kif";
  std::ofstream(records.kqv, std::ios::binary) << kqv;
  std::ofstream(records.kif, std::ios::binary) << kif;
  return records;
}

// Opening the long game, as File > Open does once the file is chosen: argument 0 the .kqv,
// 1 the KIF.
void BM_OpenLongGame(benchmark::State& state) {
  TSgMainForm* form = ClickForm();
  const LongRecords& records = MakeLongRecords();
  const std::string& path = state.range(0) == 0 ? records.kqv : records.kif;
  state.SetLabel(state.range(0) == 0 ? "kqv" : "kif");
  for (auto _ : state) {
    form->OpenFile(path);
    if (form->Game().MoveCount() != 100000) {
      state.SkipWithError("the record did not open whole");
      break;
    }
  }
  QApplication::processEvents();
}
BENCHMARK(BM_OpenLongGame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// End or Home in the move list of the 100,000-move game: from the key to the frame flushed.
// Argument 0 is Home (from the end), 1 End (from the start).
void BM_StepToAnEnd(benchmark::State& state) {
  TSgMainForm* form = ClickForm();
  form->ShowKifuPane(true);
  form->OpenFile(MakeLongRecords().kqv);
  QWidget* list = form->KifuList->Widget();
  list->setFocus();
  const bool home = state.range(0) == 0;
  state.SetLabel(home ? "Home" : "End");
  for (auto _ : state) {
    QTest::keyClick(list, home ? Qt::Key_End : Qt::Key_Home);
    QApplication::processEvents();
    const auto start = Clock::now();
    QTest::keyClick(list, home ? Qt::Key_Home : Qt::Key_End);
    QApplication::processEvents();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (form->Game().MoveCount() != (home ? 0 : 100000)) {
      state.SkipWithError("the key did not step");
      break;
    }
  }
  form->ShowKifuPane(false);
  form->KN1Click(nullptr);
  QApplication::processEvents();
}
BENCHMARK(BM_StepToAnEnd)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// End or Home in the move list of the 100,000-move game, as BM_StepToAnEnd, with the moves in
// another notation: argument 0 Japanese, 1 Western (each row written on the position before
// its move, which the list's own board walks to), 2 USI; then 0 Home, 1 End.
void BM_StepToAnEndIn(benchmark::State& state) {
  TSgMainForm* form = ClickForm();
  // The notation is a setting: kept in a file of the benchmark's own.
  Settings().Load(SettingsFolder() + "/notation.conf");
  TMenuItem* const items[] = {form->VNJ1, form->VNW1, form->VNU1};
  items[state.range(0)]->Click();
  form->ShowKifuPane(true);
  form->OpenFile(MakeLongRecords().kqv);
  QWidget* list = form->KifuList->Widget();
  list->setFocus();
  const bool home = state.range(1) == 0;
  const char* const names[] = {"Japanese", "Western", "USI"};
  state.SetLabel(std::string(names[state.range(0)]) + (home ? " Home" : " End"));
  for (auto _ : state) {
    QTest::keyClick(list, home ? Qt::Key_End : Qt::Key_Home);
    QApplication::processEvents();
    const auto start = Clock::now();
    QTest::keyClick(list, home ? Qt::Key_Home : Qt::Key_End);
    QApplication::processEvents();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (form->Game().MoveCount() != (home ? 0 : 100000)) {
      state.SkipWithError("the key did not step");
      break;
    }
  }
  form->VNL1->Click();
  form->ShowKifuPane(false);
  form->KN1Click(nullptr);
  QApplication::processEvents();
}
BENCHMARK(BM_StepToAnEndIn)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Save as KIF of the long game once it is open: argument 0 the way Save went before the window
// kept a record (the game written as .kqv text, read back and replayed by the record tool, then
// written as KIF), 1 File > Save as it is (the review's record written).
// Both end in the same safe write of the same bytes.
void BM_SaveLongGameAsKif(benchmark::State& state) {
  TSgMainForm* form = ClickForm();
  const LongRecords& records = MakeLongRecords();
  form->OpenFile(records.kqv);
  if (form->Game().MoveCount() != 100000) {
    state.SkipWithError("the record did not open whole");
    return;
  }
  const std::string path = records.folder + "/saved.kif";
  const bool throughKqv = state.range(0) == 0;
  state.SetLabel(throughKqv ? "through .kqv text" : "from the record");
  for (auto _ : state) {
    bool saved = false;
    if (throughKqv) {
      std::string kqv, kif;
      KqvReport report;
      std::vector<Sashite> plies;
      KifuError error;
      saved = RecordText(form->Game(), &kqv) &&
              ExportKqv(kqv, Format::Kif, &kif, &report, &plies, &error) &&
              WriteFileSafely(path, kif);
    } else {
      saved = form->SaveAs(path);
    }
    if (!saved) {
      state.SkipWithError("the game was not saved");
      break;
    }
  }
  QApplication::processEvents();
}
BENCHMARK(BM_SaveLongGameAsKif)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A game of `entries` moves: both rooks step aside and back, again and again.
std::string ShuttleRecord(int entries) {
  static const char* const kSteps[] = {"1 7 2 7 0\r\n", "7 1 6 1 0\r\n", "2 7 1 7 0\r\n",
                                       "6 1 7 1 0\r\n"};
  std::string text = "# \r\n" + std::to_string(entries) + "\r\n";
  for (int i = 0; i < entries; ++i) text += kSteps[i % 4];
  return text;
}

// The kernel's peak resident set of this process, in kB; the peak is reset by ResetPeak.
long PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "VmHWM:") == 0) return std::stol(line.substr(6));
  }
  return -1;
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "VmRSS:") == 0) return std::stol(line.substr(6));
  }
  return -1;
}

bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

void BM_Open1M(benchmark::State& state) {
  constexpr int kEntries = 1000000;
  TSgMainForm* form = ClickForm();
  const std::string path = "/tmp/rezo_bench_open_" + std::to_string(getpid()) + ".kqv";
  {
    std::ofstream out(path, std::ios::binary);
    out << ShuttleRecord(kEntries);
  }
  double peakMb = 0;
  double listMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    form->KN1Click(nullptr);
    QApplication::processEvents();
    malloc_trim(0);  // what the last game freed is not counted as this Open's
    const long before = ResidentKb();
    const bool reset = ResetPeak();
    state.ResumeTiming();
    form->OpenFile(path);
    state.PauseTiming();
    if (form->Game().MoveCount() != kEntries) {
      state.SkipWithError("the record did not open whole");
      break;
    }
    if (reset) peakMb = std::max(peakMb, (PeakKb() - before) / 1024.0);
    // The move list of the record just read, made and shown.
    const auto start = Clock::now();
    form->ShowKifuPane(true);
    form->StepTo(kEntries);
    QApplication::processEvents();
    listMs =
        std::max(listMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    form->ShowKifuPane(false);
    state.ResumeTiming();
  }
  state.counters["list_ms"] = listMs;
  state.counters["peak_mb"] = peakMb;
  form->KN1Click(nullptr);
  std::remove(path.c_str());
}
BENCHMARK(BM_Open1M)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (const char* kind = std::getenv(kChildFlag)) {
    if (std::strcmp(kind, "bare") == 0) return RunBareChild(argc, argv, false);
    if (std::strcmp(kind, "menus") == 0) return RunBareChild(argc, argv, true);
    return RunFirstPaintChild(argc, argv, std::strcmp(kind, "plain") == 0);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  form.reset();
  Application->SetCatalogues({});
  qtApp.reset();
  return 0;
}
