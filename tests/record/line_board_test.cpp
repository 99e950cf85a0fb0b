// The line's own board stands where it is asked to, whichever way it walked there, and keeps
// nothing of a line that changed.

#include "record/line_board.h"

#include <gtest/gtest.h>

#include <vector>

#include "record/game_kifu.h"
#include "tests/record/random_game.h"

namespace {

// A random line of `plies` moves from the even start, and its position after each ply.
struct Line {
  Kifu kifu;
  std::vector<KifuStep> steps;
  std::vector<Kyokumen> after;  // after[i]: after i moves
};

void MakeLine(int plies, unsigned seed, Line* line) {
  SgBan ban;
  ban.Init();
  ASSERT_TRUE(random_game::Play(&ban, plies, seed));
  line->kifu = GameKifu(Kifu(), ban);
  line->steps = LineSteps(line->kifu, {});
  ASSERT_EQ(line->steps.size(), static_cast<std::size_t>(plies));
  SgBan replay;
  replay.SetUp(line->kifu.start.position);
  line->after.push_back(replay.Position());
  for (const KifuStep& step : line->steps) {
    ASSERT_TRUE(ApplySashite(&replay, step.Move().te));
    line->after.push_back(replay.Position());
  }
}

void ExpectBefore(LineBoard* board, const Line& line, std::size_t i) {
  const SgBan& ban = board->Before(line.steps, line.kifu.start.position, i);
  EXPECT_TRUE(ban.Position().SamePlacement(line.after[i])) << "before move " << i;
}

TEST(LineBoard, StandsBeforeEachMoveAskedForInAnyOrder) {
  Line line;
  MakeLine(700, 7, &line);
  // Placed in the middle: on from there, back before it, a long way back, then to the end.
  LineBoard board;
  board.Place(line.after[400], 400);
  for (std::size_t i : {400u, 401u, 450u, 420u, 399u, 10u, 0u, 600u, 5u, 699u, 698u}) {
    ExpectBefore(&board, line, i);
  }
}

TEST(LineBoard, ForgetsTheMovesOfALineThatChanged) {
  Line first;
  Line second;
  MakeLine(300, 1, &first);
  MakeLine(300, 2, &second);
  // The first line's board, taken over by the second line from its start (a change before
  // the board's place), then by the first again from a few moves before where it stands.
  LineBoard board;
  board.Place(first.after[200], 200);
  ExpectBefore(&board, first, 250);
  board.Forget(0);
  EXPECT_FALSE(board.Placed());
  ExpectBefore(&board, second, 120);
  board.Forget(0);
  ExpectBefore(&board, first, 290);
  board.Forget(280);
  EXPECT_TRUE(board.Placed());
  ExpectBefore(&board, first, 280);
  ExpectBefore(&board, first, 299);
}

}  // namespace
