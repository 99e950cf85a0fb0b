// The program: one main window, run until it closes. A record named on the command line is
// opened at start; the game is kept in an autosave while it runs.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "fileio/interrupt.h"
#include "tk/forms.h"
#include "ui/sg_app.h"
#include "ui/sg_args.h"
#include "ui/sg_main.h"

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Without a display Qt prints a hint to reinstall the program and aborts. Say what is missing
// instead. A platform named in QT_QPA_PLATFORM (offscreen, minimal, ...) may need no display,
// so it is Qt's to judge.
bool HasDisplay() {
  return IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

// SIGTERM, SIGHUP (a logout) and SIGINT end the board as they end rezo-kifu, with 128 plus the
// signal's number, once the temporary file of a save in progress is gone (the file saved over
// stays whole) and the game is in the autosave, for the next start to offer.
void KeepGameOnInterrupt() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    CatchInterrupts();
    return;
  }
  const int readFd = fds[0];
  Application->WatchDescriptor(readFd, [readFd] {
    unsigned char signal = 0;
    if (::read(readFd, &signal, 1) != 1) return;
    SgMainForm->FlushAutosave();
    ::_exit(128 + signal);
  });
  CatchInterrupts(fds[1]);
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  const int status = ParseCommandLine(argc, argv, std::cout, std::cerr, &file);
  if (status >= 0) return status;
  if (!HasDisplay()) {
    std::cerr << "rezo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); the board "
                 "needs a desktop session\n";
    return 1;
  }
  try {
    StartBoard(argc, argv);
    Application->CreateForm(&SgMainForm);
    SgMainForm->StartAutosave();
    KeepGameOnInterrupt();
    if (!file.empty()) SgMainForm->OpenAtStart(file);
    Application->Run();
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
