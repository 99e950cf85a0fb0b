#include "tk/timer.h"

#include <QTimer>

#include "tk/events.h"

TTimer::TTimer() : timer(std::make_unique<QTimer>()) {
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer.get(), &QTimer::timeout, [this] { CallHandler(OnTimer, this); });
}

TTimer::~TTimer() = default;

void TTimer::SetInterval(int ms) {
  interval = ms < 0 ? 0 : ms;
  Apply();
}

void TTimer::SetEnabled(bool on) {
  enabled = on;
  Apply();
}

void TTimer::Apply() {
  if (enabled) {
    timer->start(interval);
  } else {
    timer->stop();
  }
}
