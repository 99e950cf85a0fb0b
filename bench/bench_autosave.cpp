// What the autosave costs the player: a move made by its second click, from the press to the end
// of the work it causes (drawing, and with the autosave the record built and handed to the
// writer thread), in a game of 300 and of 100,000 moves, with the autosave (autosave:1) and,
// as the reference from the same run, without it (autosave:0). The writer thread's write is
// waited for between moves, outside the timing, as a player's pause between moves would.
// BM_AutosaveWrite is that write alone: the whole record written beside and renamed, synced.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "fileio/safe_file.h"
#include "record/game_kifu.h"
#include "tk/forms.h"
#include "ui/sg_autosave.h"
#include "ui/sg_main.h"

namespace {

using Clock = std::chrono::steady_clock;

// Both rooks step aside and back; a multiple of four entries leaves them at home.
constexpr const char* kCycle[] = {"1 7 2 7 0", "7 1 6 1 0", "2 7 1 7 0", "6 1 7 1 0"};
constexpr int kCycleSquares[4][4] = {{1, 7, 2, 7}, {7, 1, 6, 1}, {2, 7, 1, 7}, {6, 1, 7, 1}};

std::string ShuttleRecord(int entries) {
  std::string kqv = "# \r\n" + std::to_string(entries) + "\r\n";
  for (int i = 0; i < entries; ++i) kqv += std::string(kCycle[i % 4]) + "\r\n";
  return kqv;
}

QPoint Square(int file, int rank) { return {276 - 32 * file + 16, 56 + 32 * rank + 16}; }

std::unique_ptr<QApplication> qtApp;

// A folder of the benchmark's own for the records and the state, never the real home's.
const std::string& Folder() {
  static std::string folder;
  if (folder.empty()) {
    char name[] = "/tmp/rezo-bench-autosave-XXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    folder = name;
    setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
  }
  return folder;
}

// A shown window with the game of `moves` opened, its autosave on or off.
std::unique_ptr<TSgMainForm> Board(int moves, bool autosave) {
  if (!qtApp) {
    static int argc = 1;
    static char name[] = "bench_autosave";
    static char* argv[] = {name, nullptr};
    qtApp = std::make_unique<QApplication>(argc, argv);
    Application->Initialize(argc, argv);
    Application->SetMessageBoxHook([](const std::string&, const std::string&, int) {
      return IDNO;  // no restore, no saving: the benchmark's boards end abnormally
    });
  }
  std::filesystem::remove_all(Folder() + "/state");
  const std::string path = Folder() + "/game.kqv";
  std::ofstream(path, std::ios::binary) << ShuttleRecord(moves);
  auto form = std::make_unique<TSgMainForm>();
  if (autosave) form->StartAutosave();
  form->Show();
  if (!QTest::qWaitForWindowExposed(form->Window())) std::abort();
  QTest::qWait(20);
  form->OpenFile(path);
  if (form->Game().MoveCount() != moves) std::abort();
  return form;
}

void BM_MoveWithAutosave(benchmark::State& state) {
  const int moves = static_cast<int>(state.range(0));
  std::unique_ptr<TSgMainForm> form = Board(moves, state.range(1) != 0);
  QWidget* ban = form->Ban->Widget();
  int next = 0;
  for (auto _ : state) {
    const int* squares = kCycleSquares[next++ % 4];
    QTest::mouseClick(ban, Qt::LeftButton, Qt::NoModifier, Square(squares[0], squares[1]));
    const QPoint to = Square(squares[2], squares[3]);
    const auto start = Clock::now();
    QTest::mousePress(ban, Qt::LeftButton, Qt::NoModifier, to);
    const auto end = Clock::now();
    QTest::mouseRelease(ban, Qt::LeftButton, Qt::NoModifier, to);
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    form->FlushAutosave();
  }
  if (form->Game().MoveCount() != moves + next) state.SkipWithError("a click made no move");
  form.reset();
  QApplication::processEvents();
}
BENCHMARK(BM_MoveWithAutosave)
    ->ArgNames({"moves", "autosave"})
    ->ArgsProduct({{300, 100000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_AutosaveWrite(benchmark::State& state) {
  const int moves = static_cast<int>(state.range(0));
  SgBan ban;
  std::istringstream in(ShuttleRecord(moves));
  if (!ban.Load(in)) std::abort();
  std::string text;
  if (!AutosaveText(GameKifu(Kifu(), ban), {"", "REzo", {}, 0}, &text)) std::abort();
  const std::string path = Folder() + "/write.autosave";
  for (auto _ : state) {
    if (!WriteFileSafely(path, text)) state.SkipWithError("not written");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_AutosaveWrite)->ArgName("moves")->Arg(300)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  qtApp.reset();
  std::filesystem::remove_all(Folder());
  return 0;
}
