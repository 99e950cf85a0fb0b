#include "kifu/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include "fileio/safe_file.h"

namespace {

void OnInterrupt(int signal) {
  RemovePendingWrite();
  ::_exit(128 + signal);
}

}  // namespace

void CatchInterrupts() {
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old;
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}
