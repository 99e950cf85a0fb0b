// The match clock against a fake time source: what it books for each move and shows at each
// instant, with no application and no real time passing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/sg_clock.h"

namespace {

constexpr Millis kMinute = 60000;

TimeControl Main(Millis main, Millis byoyomi = 0, Millis increment = 0) {
  return {main, byoyomi, increment};
}

// A clock whose time source is `at`, which the test moves by hand.
struct FakeClock {
  Millis at = 5000000;  // anywhere: only differences count
  SgClock clock{[this] { return at; }};

  void Wait(Millis ms) { at += ms; }
  // The side on move thinks `ms` and moves.
  Millis Move(Millis ms) {
    Wait(ms);
    return clock.Switch();
  }
};

// A fixed, uneven stream of move times, 1 ms to 7.3 s, so no sum lands on a round number.
std::vector<Millis> MoveTimes(Millis total) {
  std::vector<Millis> times;
  std::uint32_t state = 12345;
  for (Millis sum = 0; sum < total;) {
    state = state * 1103515245u + 12345u;
    const Millis ms = 1 + (state >> 8) % 7300;
    times.push_back(ms);
    sum += ms;
  }
  return times;
}

TEST(SgClock, TenMinutesOfMovesAreBookedToTheMillisecond) {
  struct Row {
    const char* name;
    TimeControl control;
  };
  const Row rows[] = {
      {"main time", Main(10 * kMinute)},
      {"main time and byoyomi", Main(10 * kMinute, 30000)},
      {"increment", Main(10 * kMinute, 0, 2000)},
      {"no limit", Main(0)},
  };
  for (const Row& row : rows) {
    FakeClock f;
    f.clock.Reset(row.control, row.control);
    f.clock.Start(Sente);
    Millis used[2] = {0, 0};
    int moves[2] = {0, 0};
    const std::vector<Millis> times = MoveTimes(10 * kMinute);
    for (std::size_t i = 0; i < times.size(); ++i) {
      const Side mover = f.clock.Turn();
      // A pause in every seventh move counts for nothing.
      if (i % 7 == 3) {
        f.Wait(times[i] / 2);
        f.clock.Pause();
        f.Wait(90000);
        f.clock.Resume();
        f.Wait(times[i] - times[i] / 2);
        ASSERT_EQ(f.clock.Switch(), times[i]) << row.name << " move " << i;
      } else {
        ASSERT_EQ(f.Move(times[i]), times[i]) << row.name << " move " << i;
      }
      used[mover] += times[i];
      ++moves[mover];
      for (Side side : {Sente, Gote}) {
        ASSERT_EQ(f.clock.Used(side), used[side]) << row.name << " move " << i;
        const Millis left = row.control.Unlimited() ? 0
                                                    : row.control.mainMs - used[side] +
                                                          moves[side] * row.control.incrementMs;
        ASSERT_EQ(f.clock.MainLeft(side), left) << row.name << " move " << i;
      }
    }
    EXPECT_GE(used[Sente] + used[Gote], 10 * kMinute) << row.name;
    EXPECT_FALSE(f.clock.TimeUp()) << row.name;
  }
}

// One side's moves under one control, then a look in the middle of its next move.
TEST(SgClock, ByoyomiAndIncrement) {
  struct Row {
    const char* name;
    TimeControl control;
    std::vector<Millis> before;  // its earlier moves (the other side moves at once)
    Millis into;                 // this move's time so far
    Millis mainLeft;
    Millis byoyomiLeft;
    bool timeUp;
  };
  const Row rows[] = {
      {"main time covers the move", Main(kMinute, 10000), {59000}, 500, 500, 10000, false},
      {"the move runs into byoyomi", Main(kMinute, 10000), {}, 65000, 0, 5000, false},
      {"byoyomi renewed after a move in it", Main(kMinute, 10000), {65000}, 3000, 0, 7000, false},
      {"last millisecond of byoyomi", Main(kMinute, 10000), {}, 69999, 0, 1, false},
      {"byoyomi spent", Main(kMinute, 10000), {}, 70000, 0, 0, true},
      {"byoyomi only", Main(0, 30000), {29999, 12000}, 29999, 0, 1, false},
      {"byoyomi only, spent", Main(0, 30000), {29999}, 30000, 0, 0, true},
      {"increment after each move",
       Main(3 * kMinute, 0, 2000),
       {10000, 5000},
       1000,
       168000,
       0,
       false},
      {"increment may pass the start", Main(3 * kMinute, 0, 2000), {500, 500}, 0, 183000, 0, false},
      {"sudden death spent", Main(3000), {}, 3000, 0, 0, true},
      {"sudden death, one millisecond left", Main(3000), {2000}, 999, 1, 0, false},
      {"no limit never runs out", Main(0), {kMinute}, 100 * kMinute, 0, 0, false},
  };
  for (const Row& row : rows) {
    FakeClock f;
    f.clock.Reset(row.control, Main(0));
    f.clock.Start(Sente);
    for (Millis ms : row.before) {
      f.Move(ms);
      f.Move(0);
    }
    f.Wait(row.into);
    EXPECT_EQ(f.clock.MainLeft(Sente), row.mainLeft) << row.name;
    EXPECT_EQ(f.clock.ByoyomiLeft(Sente), row.byoyomiLeft) << row.name;
    EXPECT_EQ(f.clock.TimeUp(), row.timeUp) << row.name;
  }
}

// The mover's clock stops and the other's starts at the instant of the move, from one reading.
TEST(SgClock, SwitchAtTheMomentOfTheMove) {
  struct Row {
    const char* name;
    bool pausedAtTheMove;
  };
  for (const Row& row : {Row{"running", false}, Row{"paused", true}}) {
    FakeClock f;
    f.clock.Reset(Main(kMinute, 0, 1000), Main(kMinute));
    f.clock.Start(Sente);
    f.Wait(4321);
    if (row.pausedAtTheMove) f.clock.Pause();
    EXPECT_EQ(f.clock.Switch(), 4321) << row.name;
    EXPECT_EQ(f.clock.Turn(), Gote) << row.name;
    EXPECT_EQ(f.clock.ThisMove(), 0) << row.name;
    f.Wait(250);
    EXPECT_EQ(f.clock.MainLeft(Sente), kMinute - 4321 + 1000) << row.name;
    EXPECT_EQ(f.clock.ThisMove(), row.pausedAtTheMove ? 0 : 250) << row.name;
    EXPECT_EQ(f.clock.Running(), !row.pausedAtTheMove) << row.name;
  }
}

TEST(SgClock, ASourceReadOnceForEachSwitch) {
  Millis at = 0;
  int reads = 0;
  SgClock clock([&] {
    ++reads;
    return at += 7;  // time moves on between any two readings
  });
  clock.Reset(Main(kMinute), Main(kMinute));
  clock.Start(Sente);
  const int before = reads;
  const Millis elapsed = clock.Switch();
  EXPECT_EQ(reads, before + 1);
  EXPECT_EQ(elapsed, 7);
  // Gote's move started at the very reading that ended Sente's.
  EXPECT_EQ(clock.ThisMove(), 7);
}

TEST(SgClock, UndoPutsTheMoverBackOnMoveAsItStoodAtTheMove) {
  FakeClock f;
  f.clock.Reset(Main(kMinute, 10000, 0), Main(kMinute, 10000, 0));
  f.clock.Start(Sente);
  f.Move(62000);  // 2 s into byoyomi
  f.Wait(5000);
  f.clock.Undo();
  EXPECT_EQ(f.clock.Turn(), Sente);
  EXPECT_EQ(f.clock.ThisMove(), 62000);
  EXPECT_EQ(f.clock.MainLeft(Sente), 0);
  EXPECT_EQ(f.clock.ByoyomiLeft(Sente), 8000);
  EXPECT_EQ(f.clock.Used(Gote), 0);
  f.Wait(1000);
  EXPECT_EQ(f.clock.Switch(), 63000);
  EXPECT_EQ(f.clock.Used(Sente), 63000);
  // Nothing left to take back: only the turn goes back.
  f.clock.Undo();
  f.clock.Undo();
  EXPECT_EQ(f.clock.Turn(), Gote);
  EXPECT_EQ(f.clock.MainLeft(Sente), kMinute);
  EXPECT_EQ(f.clock.ThisMove(), 0);
}

// What the face shows for the side on move, and how long until it shows something else.
TEST(SgClock, FaceAndItsNextChange) {
  struct Row {
    const char* name;
    TimeControl control;
    Millis into;
    ClockFace face;
    Millis untilChange;
  };
  const Row rows[] = {
      {"whole minutes", Main(10 * kMinute, 30000), 0, {600, -1, 30, false}, 1000},
      {"seconds round up", Main(10 * kMinute, 30000), 400, {600, -1, 30, false}, 600},
      {"into byoyomi", Main(kMinute, 30000), kMinute + 1, {0, -1, 30, true}, 999},
      {"byoyomi's last seconds", Main(kMinute, 30000), kMinute + 25500, {0, -1, 5, true}, 500},
      {"byoyomi only", Main(0, 30000), 0, {0, -1, 30, true}, 1000},
      {"sudden death above ten seconds", Main(kMinute), 49999, {11, -1, -1, false}, 1},
      {"sudden death in tenths", Main(kMinute), 50050, {10, 100, -1, false}, 50},
      {"increment in tenths", Main(kMinute, 0, 2000), 59901, {1, 1, -1, false}, 99},
      {"time up", Main(kMinute), kMinute, {0, 0, -1, false}, 0},
      {"no limit counts up", Main(0), 1500, {1, -1, -1, false}, 500},
  };
  for (const Row& row : rows) {
    FakeClock f;
    f.clock.Reset(row.control, row.control);
    f.clock.Start(Sente);
    f.Wait(row.into);
    EXPECT_EQ(f.clock.Face(Sente), row.face) << row.name;
    EXPECT_EQ(f.clock.UntilFaceChanges(), row.untilChange) << row.name;
    // The side waiting shows its whole time and does not change.
    FakeClock idle;
    idle.clock.Reset(row.control, row.control);
    EXPECT_EQ(f.clock.Face(Gote), idle.clock.Face(Gote)) << row.name;
  }
  FakeClock f;
  f.clock.Reset(Main(kMinute), Main(kMinute));
  EXPECT_EQ(f.clock.UntilFaceChanges(), -1) << "not started";
}

}  // namespace
