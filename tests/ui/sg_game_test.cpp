// The game the window shows, moved through its record in jumps and steps: whatever way the
// board reached a position (set up at the start, exchanged with the board a jump left, moves
// made or taken back), it is the board that plays the line's moves from the start, history
// and all, and stays so after the record changes under it.

#include "ui/sg_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/sg_record.h"
#include "tests/support/ban_check.h"

namespace {

// ▲７六歩 △３四歩 ▲２二角成 △同銀 ▲４五角打 △５二金右 ▲６三角成 △同金 (x, y as the
// board numbers them: file - 1, rank - 1): captures both ways and a drop, so the hands change.
struct Ply {
  int fromX, fromY, toX, toY;
  bool promote;
  KomaKind kind;  // for a drop
};
constexpr Ply kGame[] = {
    {6, 6, 6, 5, false, FU}, {2, 2, 2, 3, false, FU},   {7, 7, 1, 1, true, FU},
    {2, 0, 1, 1, false, FU}, {-1, -1, 3, 4, false, KA}, {3, 0, 4, 1, false, FU},
    {3, 4, 5, 2, true, FU},  {4, 1, 5, 2, false, FU},
};
constexpr std::size_t kPlies = sizeof kGame / sizeof kGame[0];

bool PlayPly(SgGame* game, SgBan* ban, const Ply& p) {
  if (p.fromX < 0) return game->Play(ban, kInHand, MakeSquare(p.toX, p.toY), false, p.kind);
  return game->Play(ban, MakeSquare(p.fromX, p.fromY), MakeSquare(p.toX, p.toY), p.promote);
}

// The board that plays the first `ply` moves of the line followed, from the start, one by one.
std::string Replayed(const SgGame& game, std::size_t ply) {
  SgBan ban;
  ban.SetUp(game.Record().start.position);
  for (std::size_t i = 0; i < ply; ++i) ApplySashite(&ban, game.Steps()[i].Move().te);
  std::string record;
  RecordText(ban, &record);
  return DescribeBan(ban) + record;
}

// The board as the game left it, with the record its history writes.
std::string Shown(const SgBan& ban) {
  std::string record;
  RecordText(ban, &record);
  return DescribeBan(ban) + record;
}

class SgGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Open(Kifu(), &ban);
    for (const Ply& p : kGame) ASSERT_TRUE(PlayPly(&game, &ban, p));
  }
  // Steps to `ply` and checks the board against the one replayed.
  void ExpectStep(std::size_t ply, const std::string& what) {
    game.StepTo(ply, &ban);
    ASSERT_EQ(game.Shown(), ply) << what;
    EXPECT_EQ(BanInvariantError(ban), "") << what;
    EXPECT_EQ(Shown(ban), Replayed(game, ply)) << what;
  }

  SgGame game;
  SgBan ban;
};

TEST_F(SgGameTest, JumpsAndStepsLandOnTheReplayedBoard) {
  const std::size_t route[] = {0, kPlies, 0, 3, kPlies, 5, 0, 1, kPlies - 1, kPlies, 2, 0, kPlies};
  std::string what = "from the end";
  for (const std::size_t ply : route) {
    what += " to " + std::to_string(ply);
    ExpectStep(ply, what);
  }
}

// After a jump the board's history is whole: its moves are taken back one by one, as 一手戻す
// and stepping back do.
TEST_F(SgGameTest, MovesAreTakenBackAfterAJump) {
  game.StepTo(0, &ban);
  EXPECT_FALSE(ban.Undo());
  game.StepTo(kPlies, &ban);
  for (std::size_t ply = kPlies; ply-- > 0;) {
    ASSERT_TRUE(ban.Undo()) << ply;
    EXPECT_EQ(Shown(ban), Replayed(game, ply)) << ply;
  }
  EXPECT_FALSE(ban.Undo());
}

// After ▲７六歩 △３四歩, another way on as long as the game's: ▲２六歩 △８四歩 ▲２五歩 △８五歩
// ▲２四歩 △同歩.
void PlayOther(SgGame* game, SgBan* ban) {
  constexpr Ply kOther[] = {{1, 6, 1, 5, false, FU}, {7, 2, 7, 3, false, FU},
                            {1, 5, 1, 4, false, FU}, {7, 3, 7, 4, false, FU},
                            {1, 4, 1, 3, false, FU}, {1, 2, 1, 3, false, FU}};
  game->StepTo(2, ban);
  for (const Ply& p : kOther) ASSERT_TRUE(PlayPly(game, ban, p));
}

// A change of the record leaves a line whose moves differ from those of the board a jump left
// aside: the next jumps must show the new line's positions, never the old one's.
TEST_F(SgGameTest, JumpsAfterTheRecordChangedShowTheNewLine) {
  const struct {
    const char* name;
    void (*change)(SgGame* game, SgBan* ban);
  } cases[] = {
      {"a variation played at move 3", PlayOther},
      {"the line's own move played again",
       [](SgGame* g, SgBan* b) {
         ASSERT_TRUE(g->Play(b, MakeSquare(6, 6), MakeSquare(6, 5), false));
       }},
      {"the moves after move 2 cut and others played",
       [](SgGame* g, SgBan* b) {
         g->StepTo(2, b);
         g->CutAfterShown();
         PlayOther(g, b);
       }},
      {"the last move taken back", [](SgGame* g, SgBan* b) { ASSERT_TRUE(g->TakeBackLast(b)); }},
      {"a variation followed, then deleted",
       [](SgGame* g, SgBan* b) {
         PlayOther(g, b);
         g->StepTo(0, b);
         g->StepTo(3, b);
         ASSERT_TRUE(g->DeleteFollowed(b));
       }},
      {"the main line followed from a variation",
       [](SgGame* g, SgBan* b) {
         PlayOther(g, b);
         g->StepTo(0, b);
         g->StepTo(2, b);
         for (const KifuChoice& choice : ChoicesAt(g->Record(), g->Path(), 2)) {
           if (choice.path != g->Path()) return g->Follow(choice.path, b);
         }
       }},
      {"a variation made the main line",
       [](SgGame* g, SgBan* b) {
         PlayOther(g, b);
         g->StepTo(0, b);
         ASSERT_TRUE(g->PromoteFollowed());
       }},
  };
  for (const auto& c : cases) {
    SetUp();
    // The end's board is left aside by the jump to the start.
    game.StepTo(0, &ban);
    game.StepTo(kPlies, &ban);
    game.StepTo(0, &ban);
    c.change(&game, &ban);
    EXPECT_EQ(Shown(ban), Replayed(game, game.Shown())) << c.name;
    const std::size_t end = game.Steps().size();
    ExpectStep(end, std::string(c.name) + ", then to the end");
    ExpectStep(0, std::string(c.name) + ", then to the start");
    ExpectStep(end, std::string(c.name) + ", then to the end again");
  }
}

}  // namespace
