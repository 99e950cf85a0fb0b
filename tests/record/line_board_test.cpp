// The line's own board stands where it is asked to, whichever way it walked there, and keeps
// nothing of a line that changed.

#include "record/line_board.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "record/game_kifu.h"
#include "tests/record/random_game.h"

namespace {

// A random line of `plies` moves from the even start, and its position after each ply.
struct Line {
  Kifu kifu;
  KifuSteps steps;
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

// A board that stands after the line's first `ply` moves, played from its start.
std::unique_ptr<SgBan> ShownAt(const Line& line, std::size_t ply) {
  auto ban = std::make_unique<SgBan>();
  ban->SetUp(line.kifu.start.position);
  for (std::size_t i = 0; i < ply; ++i) ApplySashite(ban.get(), line.steps[i].Move().te);
  return ban;
}

void ExpectBefore(LineBoard* board, const Line& line, std::size_t i, std::size_t shownPly) {
  const auto shown = ShownAt(line, shownPly);
  const SgBan& ban = board->Before(line.steps, line.kifu.start.position, i, *shown, shownPly);
  EXPECT_TRUE(ban.Position().SamePlacement(line.after[i]))
      << "before move " << i << ", the board shown after " << shownPly;
}

// Near the board shown and far from it, on from there and back, from the start, to the end.
TEST(LineBoard, StandsBeforeEachMoveAskedForInAnyOrder) {
  Line line;
  MakeLine(700, 7, &line);
  LineBoard board;
  for (std::size_t i : {399u, 400u, 401u, 450u, 360u, 336u, 10u, 0u, 600u, 5u, 699u, 698u}) {
    ExpectBefore(&board, line, i, 400);
  }
  ExpectBefore(&board, line, 30, 40);
  ExpectBefore(&board, line, 1, 0);
}

TEST(LineBoard, ForgetsTheMovesOfALineThatChanged) {
  Line first;
  Line second;
  MakeLine(300, 1, &first);
  MakeLine(300, 2, &second);
  // The first line's board, taken over by another line, then by the first again after a
  // change from its start: each time a few steps from where it stands.
  LineBoard board;
  ExpectBefore(&board, first, 250, 250);
  board.Clear();
  ExpectBefore(&board, second, 240, 0);
  board.Forget(0);
  ExpectBefore(&board, first, 290, 0);
}

}  // namespace
