#pragma once

// The match clock (対局時計): each side's main time (持ち時間), then a byoyomi (秒読み) for every
// move once that is spent, or an increment (加算) after each move, the Fischer clock. Time is read
// from a monotonic source at the moments that matter (a move, a pause, a look at the face), never
// counted in timer ticks, so a slow frame or a busy machine gives no one time. No Qt: the window
// drives it, and tests drive it with a fake source.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "rules/square.h"

using Millis = std::int64_t;

// A monotonic time source in milliseconds.
using TimeSource = std::function<Millis()>;

// The system's monotonic clock (std::chrono::steady_clock).
Millis SteadyNow();

// How much time a side has. Neither main time nor byoyomi: no limit, the clock only measures.
struct TimeControl {
  Millis mainMs = 0;       // 持ち時間
  Millis byoyomiMs = 0;    // 秒読み, per move once the main time is spent
  Millis incrementMs = 0;  // 加算, added to the main time after each move

  bool Unlimited() const { return mainMs <= 0 && byoyomiMs <= 0; }
  bool operator==(const TimeControl& o) const {
    return mainMs == o.mainMs && byoyomiMs == o.byoyomiMs && incrementMs == o.incrementMs;
  }
  bool operator!=(const TimeControl& o) const { return !(*this == o); }
};

// What a side's clock shows, in the units shown.
struct ClockFace {
  // Main time left in whole seconds, rounded up (so 0 only when it is spent); for an unlimited
  // clock the time used, rounded down.
  Millis mainSeconds = 0;
  // The main time's last ten seconds in tenths, rounded up, when no byoyomi follows; else -1.
  int tenths = -1;
  // Byoyomi left on this move in whole seconds, rounded up; -1 without byoyomi.
  int byoyomiSeconds = -1;
  bool inByoyomi = false;  // the main time is spent and the byoyomi is running down

  bool operator==(const ClockFace& o) const {
    return mainSeconds == o.mainSeconds && tenths == o.tenths &&
           byoyomiSeconds == o.byoyomiSeconds && inByoyomi == o.inByoyomi;
  }
  bool operator!=(const ClockFace& o) const { return !(*this == o); }
};

// Two sides' clocks, of which at most the side on move's runs. A side's time is up at the moment
// its time left reaches zero: a move made then is late.
class SgClock {
 public:
  explicit SgClock(TimeSource now);
  // Reads time from `source` from now on; only while stopped between matches.
  void UseSource(TimeSource source) { now = std::move(source); }

  // Both sides get their controls and their whole main time; stopped, Sente on move, no moves.
  void Reset(const TimeControl& sente, const TimeControl& gote);
  // `side` is on move and its clock runs from now.
  void Start(Side side);
  // The side on move has moved: its clock stops, the move's time is booked, the increment is
  // added and the byoyomi renewed, and the other side's clock runs from the same instant (or
  // waits, while paused). Returns the move's time.
  Millis Switch();
  // Takes back the last Switch: its mover is on move again with the clocks as they stood the
  // instant it moved, the move's time so far counting on. Without one, only the turn goes back.
  void Undo();
  // Stops the running clock, keeping what it has used; Resume runs it on from there.
  void Pause();
  void Resume();

  bool Running() const { return running; }
  Side Turn() const { return turn; }
  const TimeControl& Control(Side side) const { return sides[side].control; }

  // At this moment:
  Millis ThisMove() const;  // the side on move's time on this move
  Millis MainLeft(Side side) const;
  Millis ByoyomiLeft(Side side) const;  // full for the side not on move
  Millis Used(Side side) const;         // all its moves' time, this one's included
  bool TimeUp() const;                  // the side on move has no time left
  ClockFace Face(Side side) const;
  // Milliseconds until the face of the side on move next changes or its time is up; -1 when
  // nothing runs.
  Millis UntilFaceChanges() const;

 private:
  struct SideTime {
    TimeControl control;
    Millis mainLeft = 0;  // at the start of its turn
    Millis used = 0;      // by its moves before this one
  };
  struct Switched {
    SideTime before[2];
    Side mover = Sente;
    Millis elapsed = 0;
  };

  Millis TurnMs(Side side) const { return side == turn ? ThisMove() : 0; }

  TimeSource now;
  SideTime sides[2];
  Side turn = Sente;
  bool running = false;
  Millis banked = 0;  // this move's time up to the last pause
  Millis since = 0;   // when the clock last started running
  std::vector<Switched> history;
};
