#pragma once

// A timer: while enabled, OnTimer runs from the message loop every Interval milliseconds.
// Setting the interval of a running timer starts its wait anew, so a handler can choose the
// delay until its next call. It keeps time precisely (to the millisecond), not coarsely.

#include <memory>

#include "controls.h"

class QTimer;

class TTimer : public TObject {
 public:
  TTimer();
  ~TTimer() override;
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  int Interval() const { return interval; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled; }
  void SetEnabled(bool on);
  TNotifyEvent OnTimer;

 private:
  void Apply();

  std::unique_ptr<QTimer> timer;
  int interval = 1000;
  bool enabled = false;
};
