#pragma once

// A match (対局) on the board: the players' names, their time controls and clocks, the time each
// move took, and how the game ended. The window tells it what happened on the board; it decides
// nothing about the moves themselves. No Qt.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/sg_clock.h"

// What the match dialog asks for.
struct MatchSettings {
  std::string names[2];     // Sente's and Gote's
  TimeControl controls[2];  // Gote's is Sente's unless eachSide
  bool eachSide = false;    // a control of Gote's own (handicap games, teaching)
  bool newGame = false;     // from the initial position, not from the position shown

  const TimeControl& Control(Side side) const { return controls[eachSide ? side : Sente]; }
};

enum class MatchState : std::uint8_t {
  Off,      // no match: the board as it always was
  Playing,  // the side on move's clock runs
  Paused,   // 中断: both clocks stopped
  Over,     // decided: no more moves until a move is taken back
};

enum class MatchEnd : std::uint8_t { None, Resigned, TimeUp };

class SgMatch {
 public:
  // `now` times the moves; `wallClock` dates the start and the end.
  explicit SgMatch(
      TimeSource now = SteadyNow,
      std::function<std::time_t()> wallClock = [] { return std::time(nullptr); });

  // The clocks read `now` from the next match on (a test's fake source).
  void UseTimeSource(TimeSource now) { clock.UseSource(std::move(now)); }
  // A match from a position with `moves` moves made and `side` on move; that side's clock runs.
  void Start(const MatchSettings& settings, int moves, Side side);
  // Leaves match play (New, Open).
  void Leave();
  // The side on move moved: the move's time is booked and the other side's clock runs.
  void Moved();
  // The last move of the game was taken back; a decided game is open again.
  void TakenBack();
  // The side on move resigns (投了).
  void Resign();
  // Ends the game when the side on move's time has run out; true then.
  bool CheckTime();
  void Pause();
  void Resume();

  MatchState State() const { return state; }
  bool InProgress() const { return state == MatchState::Playing || state == MatchState::Paused; }
  MatchEnd End() const { return end; }
  Side Loser() const { return clock.Turn(); }  // of a decided game
  const MatchSettings& Settings() const { return settings; }
  const SgClock& Clock() const { return clock; }
  // The time of each move of the game in milliseconds, -1 for those made before the match.
  const std::vector<Millis>& MoveTimes() const { return times; }
  std::time_t Began() const { return began; }
  std::time_t Ended() const { return ended; }  // of a decided game

 private:
  void Decide(MatchEnd how);

  SgClock clock;
  std::function<std::time_t()> wallClock;
  MatchSettings settings;
  MatchState state = MatchState::Off;
  MatchEnd end = MatchEnd::None;
  std::vector<Millis> times;
  std::time_t began = 0;
  std::time_t ended = 0;
};

// A clock face's main time as the panel shows it: "9:58", "1:00:00", or in its last ten
// seconds with tenths "0:09.3".
std::string MainTimeText(const ClockFace& face);
