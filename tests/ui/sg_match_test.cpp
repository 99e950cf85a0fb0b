// A match's course against a fake time source: moves booked, a resignation, a fallen flag, a
// pause, and a decided game opened again by taking a move back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/sg_match.h"

namespace {

MatchSettings Settings(TimeControl control) {
  MatchSettings settings;
  settings.names[Sente] = "羽生";
  settings.names[Gote] = "藤井";
  settings.controls[Sente] = control;
  settings.controls[Gote] = {0, 0, 0};  // not used unless eachSide
  return settings;
}

struct FakeMatch {
  Millis at = 1000;
  std::time_t wall = 1767225600;
  SgMatch match{[this] { return at; }, [this] { return wall; }};
};

TEST(SgMatch, MovesAreBookedAfterThoseBeforeTheMatch) {
  FakeMatch f;
  f.match.Start(Settings({60000, 10000, 0}), 2, Sente);
  EXPECT_EQ(f.match.Clock().Control(Gote), (TimeControl{60000, 10000, 0})) << "one control";
  f.at += 1500;
  f.match.Moved();
  f.at += 61234;
  f.match.Moved();
  EXPECT_EQ(f.match.MoveTimes(), (std::vector<Millis>{-1, -1, 1500, 61234}));
  EXPECT_EQ(f.match.Clock().MainLeft(Gote), 0);
  EXPECT_EQ(f.match.Began(), 1767225600);
}

TEST(SgMatch, ResignationAndFallenFlagDecideTheGame) {
  struct Row {
    const char* name;
    Millis think;  // by Gote, after Sente's move
    bool resign;
    MatchEnd end;
  };
  const Row rows[] = {
      {"resigned in time", 5000, true, MatchEnd::Resigned},
      {"flag fell", 70000, false, MatchEnd::TimeUp},
      {"flag fell before the resignation", 70000, true, MatchEnd::TimeUp},
      {"still in time", 69999, false, MatchEnd::None},
  };
  for (const Row& row : rows) {
    FakeMatch f;
    f.match.Start(Settings({60000, 10000, 0}), 0, Sente);
    f.at += 3000;
    f.match.Moved();
    f.at += row.think;
    f.wall += 100;
    f.match.CheckTime();
    if (row.resign) f.match.Resign();
    EXPECT_EQ(f.match.End(), row.end) << row.name;
    const bool over = row.end != MatchEnd::None;
    EXPECT_EQ(f.match.State(), over ? MatchState::Over : MatchState::Playing) << row.name;
    if (!over) continue;
    EXPECT_EQ(f.match.Loser(), Gote) << row.name;
    EXPECT_EQ(f.match.Ended(), f.wall) << row.name;
    // The clocks stopped with the game.
    f.at += 5000;
    EXPECT_EQ(f.match.Clock().ThisMove(), row.think) << row.name;
    EXPECT_FALSE(f.match.CheckTime()) << row.name;
  }
}

TEST(SgMatch, TakingBackAMoveOpensADecidedGame) {
  FakeMatch f;
  f.match.Start(Settings({60000, 10000, 0}), 0, Sente);
  f.at += 3000;
  f.match.Moved();
  f.at += 2000;
  f.match.Resign();
  f.at += 60000;  // long after
  f.match.TakenBack();
  EXPECT_EQ(f.match.State(), MatchState::Playing);
  EXPECT_EQ(f.match.End(), MatchEnd::None);
  EXPECT_TRUE(f.match.MoveTimes().empty());
  EXPECT_EQ(f.match.Clock().Turn(), Sente);
  EXPECT_EQ(f.match.Clock().ThisMove(), 3000);
  f.at += 10;
  EXPECT_EQ(f.match.Clock().ThisMove(), 3010) << "running again";
}

TEST(SgMatch, PauseStopsBothClocksAndRefusesNothingElse) {
  FakeMatch f;
  f.match.Start(Settings({60000, 0, 2000}), 0, Sente);
  f.at += 1000;
  f.match.Pause();
  EXPECT_EQ(f.match.State(), MatchState::Paused);
  f.at += 3600000;
  EXPECT_FALSE(f.match.CheckTime());
  f.match.Resume();
  f.at += 500;
  EXPECT_EQ(f.match.Clock().ThisMove(), 1500);
  f.match.Pause();
  f.match.Resign();
  EXPECT_EQ(f.match.End(), MatchEnd::Resigned) << "a paused game can be resigned";
  f.match.Leave();
  EXPECT_EQ(f.match.State(), MatchState::Off);
  EXPECT_FALSE(f.match.InProgress());
}

TEST(SgMatch, MainTimeText) {
  struct Row {
    ClockFace face;
    const char* text;
  };
  const Row rows[] = {
      {{600, -1, 30, false}, "10:00"},    {{59, -1, -1, false}, "0:59"},
      {{3600, -1, -1, false}, "1:00:00"}, {{10, 100, -1, false}, "0:10"},
      {{10, 93, -1, false}, "0:09.3"},    {{0, 0, -1, false}, "0:00.0"},
      {{0, -1, 5, true}, "0:00"},
  };
  for (const Row& row : rows) EXPECT_EQ(MainTimeText(row.face), row.text);
}

}  // namespace
