#include "ui/sg_clock.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

Millis CeilDiv(Millis value, Millis unit) { return value <= 0 ? 0 : (value + unit - 1) / unit; }

// Time until a value counting down in `unit`s, shown rounded up, shows the next one.
Millis UntilStep(Millis left, Millis unit) {
  const Millis rest = left % unit;
  return rest == 0 ? unit : rest;
}

constexpr Millis kTenthsFrom = 10000;

}  // namespace

Millis SteadyNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

SgClock::SgClock(TimeSource source) : now(std::move(source)) {}

void SgClock::Reset(const TimeControl& sente, const TimeControl& gote) {
  sides[Sente] = {sente, sente.mainMs, 0};
  sides[Gote] = {gote, gote.mainMs, 0};
  turn = Sente;
  running = false;
  banked = 0;
  history.clear();
}

void SgClock::Start(Side side) {
  turn = side;
  banked = 0;
  since = now();
  running = true;
}

// One reading of the source serves both the stop and the start, so no instant falls between.
Millis SgClock::Switch() {
  const Millis at = now();
  const Millis elapsed = banked + (running ? at - since : 0);
  history.push_back({{sides[Sente], sides[Gote]}, turn, elapsed});
  SideTime& mover = sides[turn];
  if (!mover.control.Unlimited()) {
    mover.mainLeft = std::max<Millis>(mover.mainLeft - elapsed, 0) + mover.control.incrementMs;
  }
  mover.used += elapsed;
  turn = OtherSide(turn);
  banked = 0;
  since = at;
  return elapsed;
}

void SgClock::Undo() {
  banked = 0;
  since = now();
  if (history.empty()) {
    turn = OtherSide(turn);
    return;
  }
  const Switched& last = history.back();
  sides[Sente] = last.before[Sente];
  sides[Gote] = last.before[Gote];
  turn = last.mover;
  banked = last.elapsed;
  history.pop_back();
}

void SgClock::Pause() {
  if (!running) return;
  banked += now() - since;
  running = false;
}

void SgClock::Resume() {
  if (running) return;
  since = now();
  running = true;
}

Millis SgClock::ThisMove() const { return banked + (running ? now() - since : 0); }

Millis SgClock::MainLeft(Side side) const {
  const SideTime& s = sides[side];
  if (s.control.Unlimited()) return 0;
  return std::max<Millis>(s.mainLeft - TurnMs(side), 0);
}

Millis SgClock::ByoyomiLeft(Side side) const {
  const SideTime& s = sides[side];
  const Millis overrun = TurnMs(side) - s.mainLeft;
  if (overrun <= 0) return s.control.byoyomiMs;
  return std::max<Millis>(s.control.byoyomiMs - overrun, 0);
}

Millis SgClock::Used(Side side) const { return sides[side].used + TurnMs(side); }

bool SgClock::TimeUp() const {
  const SideTime& s = sides[turn];
  return !s.control.Unlimited() && ThisMove() >= s.mainLeft + s.control.byoyomiMs;
}

ClockFace SgClock::Face(Side side) const {
  const TimeControl& control = sides[side].control;
  ClockFace face;
  if (control.Unlimited()) {
    face.mainSeconds = Used(side) / 1000;
    return face;
  }
  const Millis main = MainLeft(side);
  face.mainSeconds = CeilDiv(main, 1000);
  if (control.byoyomiMs <= 0) {
    if (main <= kTenthsFrom) face.tenths = static_cast<int>(CeilDiv(main, 100));
    return face;
  }
  face.byoyomiSeconds = static_cast<int>(CeilDiv(ByoyomiLeft(side), 1000));
  face.inByoyomi = main == 0;
  return face;
}

Millis SgClock::UntilFaceChanges() const {
  if (!running) return -1;
  const SideTime& s = sides[turn];
  const Millis moveMs = ThisMove();
  if (s.control.Unlimited()) return 1000 - (s.used + moveMs) % 1000;
  if (TimeUp()) return 0;
  const Millis main = s.mainLeft - moveMs;
  if (main <= 0) return UntilStep(main + s.control.byoyomiMs, 1000);
  const bool tenths = s.control.byoyomiMs <= 0 && main <= kTenthsFrom;
  return UntilStep(main, tenths ? 100 : 1000);
}
