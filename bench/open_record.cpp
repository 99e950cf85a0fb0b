// Opens a record in the board as File > Open does once the file is chosen, on the offscreen
// platform, then prints the moves the game holds and the peak resident set of the process. For
// bench/memory.sh, which runs it under /usr/bin/time beside the record tool.
// Usage: open_record FILE

#include <QApplication>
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: open_record FILE\n");
    return 2;
  }
  const std::string path = argv[1];
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  StartBoard(argc, argv);
  auto form = std::make_unique<TSgMainForm>();
  form->Show();
  QApplication::processEvents();
  const long before = PeakKb();
  form->OpenFile(path);
  QApplication::processEvents();
  std::printf("%d moves; peak %ld kB, %ld kB before the open\n", form->Game().MoveCount(), PeakKb(),
              before);
  return 0;
}
