// Opens a record in the board as File > Open does once the file is chosen, on the offscreen
// platform, then prints the moves the game holds and the peak resident set of the process. For
// bench/memory.sh, which runs it under /usr/bin/time beside the record tool. With `move`, the
// board keeps an autosave (in $XDG_STATE_HOME) and, once the record is open, a rook steps aside
// or back by a click, as in the records bench/memory.sh writes, and that move's autosave is
// written: the whole record again, while the record and the board are held.
// Usage: open_record FILE [move]

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "ui/sg_app.h"
#include "ui/sg_main.h"

namespace {

// The kernel's peak resident set of this process, in kB.
long PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "VmHWM:") == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// The rook's step after `made` moves of the records bench/memory.sh writes (28-38, 82-72,
// 38-28, 72-82), as squares from the board's right and top, and their points on the board.
constexpr int kRookSteps[4][4] = {{1, 7, 2, 7}, {7, 1, 6, 1}, {2, 7, 1, 7}, {6, 1, 7, 1}};
QPoint Square(int file, int rank) { return {276 - 32 * file + 16, 56 + 32 * rank + 16}; }

bool StepARook(TSgMainForm* form) {
  const int made = form->Game().MoveCount();
  const int* step = kRookSteps[made % 4];
  QWidget* ban = form->Ban->Widget();
  QTest::mouseClick(ban, Qt::LeftButton, Qt::NoModifier, Square(step[0], step[1]));
  QTest::mouseClick(ban, Qt::LeftButton, Qt::NoModifier, Square(step[2], step[3]));
  form->FlushAutosave();
  return form->Game().MoveCount() == made + 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool move = argc == 3 && std::string(argv[2]) == "move";
  if (argc != 2 && !move) {
    std::fprintf(stderr, "usage: open_record FILE [move]\n");
    return 2;
  }
  const std::string path = argv[1];
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  StartBoard(argc, argv);
  auto form = std::make_unique<TSgMainForm>();
  if (move) form->StartAutosave();
  form->Show();
  if (!QTest::qWaitForWindowExposed(form->Window())) return 1;
  const long before = PeakKb();
  form->OpenFile(path);
  QApplication::processEvents();
  if (move && !StepARook(form.get())) {
    std::fprintf(stderr, "open_record: the click made no move\n");
    return 1;
  }
  std::printf("%d moves; peak %ld kB, %ld kB before the open\n", form->Game().MoveCount(), PeakKb(),
              before);
  return 0;
}
