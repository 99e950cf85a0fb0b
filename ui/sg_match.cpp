#include "ui/sg_match.h"

#include <cstdio>
#include <utility>

SgMatch::SgMatch(TimeSource now, std::function<std::time_t()> wallClock)
    : clock(std::move(now)), wallClock(std::move(wallClock)) {}

void SgMatch::Start(const MatchSettings& chosen, int moves, Side side) {
  settings = chosen;
  clock.Reset(settings.Control(Sente), settings.Control(Gote));
  times.assign(moves < 0 ? 0 : moves, -1);
  state = MatchState::Playing;
  end = MatchEnd::None;
  began = wallClock();
  ended = 0;
  clock.Start(side);
}

void SgMatch::Leave() {
  clock.Pause();
  state = MatchState::Off;
  end = MatchEnd::None;
  times.clear();
}

void SgMatch::Moved() {
  if (state == MatchState::Off) return;
  times.push_back(clock.Switch());
}

// Taking back the move that decided nothing (a resignation or a fall of the flag came after
// it) removes the decision with it: the game goes on from the position before the move.
void SgMatch::TakenBack() {
  if (state == MatchState::Off) return;
  if (!times.empty()) times.pop_back();
  clock.Undo();
  if (state != MatchState::Over) return;
  state = MatchState::Playing;
  end = MatchEnd::None;
  ended = 0;
  clock.Resume();
}

void SgMatch::Resign() {
  if (InProgress()) Decide(MatchEnd::Resigned);
}

bool SgMatch::CheckTime() {
  if (state != MatchState::Playing || !clock.TimeUp()) return false;
  Decide(MatchEnd::TimeUp);
  return true;
}

void SgMatch::Pause() {
  if (state != MatchState::Playing) return;
  clock.Pause();
  state = MatchState::Paused;
}

void SgMatch::Resume() {
  if (state != MatchState::Paused) return;
  clock.Resume();
  state = MatchState::Playing;
}

void SgMatch::Decide(MatchEnd how) {
  clock.Pause();
  state = MatchState::Over;
  end = how;
  ended = wallClock();
}

std::string MainTimeText(const ClockFace& face) {
  char text[32];
  const long long seconds = face.mainSeconds;
  if (face.tenths >= 0 && face.tenths < 100) {
    std::snprintf(text, sizeof text, "0:%02d.%d", face.tenths / 10, face.tenths % 10);
  } else if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  }
  return text;
}
