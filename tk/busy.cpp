#include "tk/busy.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <exception>
#include <thread>

namespace {

// Sits in front of every object of the program for its life. Holding input back
// (QEventLoop::ExcludeUserInputEvents) would deliver it once the work is done, onto whatever
// the work left, so it is dropped instead.
class InputDropper : public QObject {
 public:
  explicit InputDropper(const std::function<void()>& refused) : refused(refused) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~InputDropper() override { QCoreApplication::instance()->removeEventFilter(this); }
  InputDropper(const InputDropper&) = delete;
  InputDropper& operator=(const InputDropper&) = delete;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::Shortcut:
      case QEvent::Wheel:
      case QEvent::TouchBegin:
      case QEvent::TabletPress:
      case QEvent::ContextMenu:
      case QEvent::DragEnter:
      case QEvent::Drop:
        Refuse();
        return true;
      case QEvent::Close:
        event->ignore();  // a close event left accepted would close its window all the same
        Refuse();
        return true;
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TouchCancel:
      case QEvent::TabletMove:
      case QEvent::TabletRelease:
      case QEvent::DragMove:
      case QEvent::DragLeave:
        return true;
      default:
        return false;
    }
  }

 private:
  void Refuse() {
    if (refused) refused();
  }

  const std::function<void()>& refused;
};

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

void RunBusy(const std::function<void()>& work, const std::function<void()>& refused) {
  const WaitCursor cursor;
  InputDropper dropper(refused);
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
    loop.exec();
  }
  if (thrown) std::rethrow_exception(thrown);
}
