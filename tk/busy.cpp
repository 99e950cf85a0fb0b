#include "tk/busy.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMetaObject>
#include <exception>
#include <thread>

namespace {

// The busy cursor, shown for the object's life: every way out of RunBusy restores it, a thread
// that cannot start and an exception out of the loop included.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Waits for the worker on every way out, so no running thread is left holding this frame.
class Joined {
 public:
  explicit Joined(std::thread* worker) : worker(worker) {}
  ~Joined() { worker->join(); }
  Joined(const Joined&) = delete;
  Joined& operator=(const Joined&) = delete;

 private:
  std::thread* worker;
};

}  // namespace

void RunBusy(const std::function<void()>& work) {
  const WaitCursor cursor;
  QEventLoop loop;
  std::exception_ptr thrown;
  {
    std::thread worker([&] {
      try {
        work();
      } catch (...) {
        thrown = std::current_exception();
      }
      // Queued, so the loop ends even when the work is done before it starts.
      QMetaObject::invokeMethod(
          &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    const Joined joined(&worker);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (thrown) std::rethrow_exception(thrown);
}
