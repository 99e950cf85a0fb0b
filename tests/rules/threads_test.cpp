// Two boards on two threads share nothing: each plays, takes back and replays its own game at
// once with the other, and ends where the same game ends on one thread. The ThreadSanitizer
// build of this test reports any storage the boards still share.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "rules/sg_ban.h"
#include "tests/record/random_game.h"
#include "tests/support/ban_check.h"

namespace {

constexpr int kPlies = 3000;

// Plays the seeded game, takes it all back and plays it again, several times, so that records
// are freed and made again throughout; the position it ends in.
std::string PlayBackAndForth(unsigned seed) {
  SgBan ban;
  for (int round = 0; round < 2; ++round) {
    if (!random_game::Play(&ban, kPlies, seed)) return "refused a legal move";
    if (BanInvariantError(ban) != "") return BanInvariantError(ban);
    while (ban.Undo()) {
    }
  }
  if (!random_game::Play(&ban, kPlies, seed)) return "refused a legal move";
  return DescribeBan(ban);
}

TEST(TwoBoards, PlayOnTwoThreadsAsOnOne) {
  const std::string alone[2] = {PlayBackAndForth(1), PlayBackAndForth(2)};
  ASSERT_NE(alone[0], alone[1]);
  std::string together[2];
  std::thread first([&] { together[0] = PlayBackAndForth(1); });
  std::thread second([&] { together[1] = PlayBackAndForth(2); });
  first.join();
  second.join();
  EXPECT_EQ(together[0], alone[0]);
  EXPECT_EQ(together[1], alone[1]);
}

// A swapped game takes its records along: the board it left can go, and the game still takes
// every move back.
TEST(TwoBoards, SwappedGameKeepsItsRecords) {
  SgBan kept;
  {
    SgBan played;
    ASSERT_TRUE(random_game::Play(&played, 500, 7));
    kept.Swap(&played);
  }
  EXPECT_EQ(kept.MoveCount(), 500);
  while (kept.Undo()) {
  }
  EXPECT_EQ(kept.MoveCount(), 0);
  EXPECT_EQ(DescribeBan(kept), DescribeBan(SgBan()));
}

}  // namespace
