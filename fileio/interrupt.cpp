#include "fileio/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include "fileio/safe_file.h"

namespace {

volatile sig_atomic_t notifyFd = -1;
volatile sig_atomic_t interrupted = 0;

void OnInterrupt(int signal) {
  RemovePendingWrite();
  if (notifyFd < 0 || interrupted) ::_exit(128 + signal);
  interrupted = signal;
  const unsigned char number = static_cast<unsigned char>(signal);
  if (::write(notifyFd, &number, 1) != 1) ::_exit(128 + signal);
}

void Catch() {
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // A write the board's loop is in resumes: its file is gone, so it fails cleanly.
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old;
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace

void CatchInterrupts() {
  notifyFd = -1;
  Catch();
}

void CatchInterrupts(int notify) {
  notifyFd = notify;
  Catch();
}
