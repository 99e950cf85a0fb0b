#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "play.h"
#include "rules/sg_ban.h"
#include "tests/support/ban_check.h"

namespace {

struct Placement {
  KomaKind kind;
  Side owner;
  int code;
};

// The initial position in the order the pieces are set up.
const Placement kInitial[40] = {
    {OU, Sente, 76}, {KI, Sente, 75}, {KI, Sente, 77}, {GI, Sente, 74}, {GI, Sente, 78},
    {KE, Sente, 73}, {KE, Sente, 79}, {KY, Sente, 72}, {KY, Sente, 80}, {HI, Sente, 64},
    {KA, Sente, 70}, {FU, Sente, 54}, {FU, Sente, 55}, {FU, Sente, 56}, {FU, Sente, 57},
    {FU, Sente, 58}, {FU, Sente, 59}, {FU, Sente, 60}, {FU, Sente, 61}, {FU, Sente, 62},
    {OU, Gote, 4},   {KI, Gote, 3},   {KI, Gote, 5},   {GI, Gote, 2},   {GI, Gote, 6},
    {KE, Gote, 1},   {KE, Gote, 7},   {KY, Gote, 0},   {KY, Gote, 8},   {HI, Gote, 16},
    {KA, Gote, 10},  {FU, Gote, 18},  {FU, Gote, 19},  {FU, Gote, 20},  {FU, Gote, 21},
    {FU, Gote, 22},  {FU, Gote, 23},  {FU, Gote, 24},  {FU, Gote, 25},  {FU, Gote, 26},
};

TEST(SgBan, InitialPosition) {
  SgBan ban;
  EXPECT_EQ(ban.MoveCount(), 0);
  EXPECT_EQ(ban.Turn(), Sente);
  EXPECT_TRUE(ban.Mochi(Sente)->empty());
  EXPECT_TRUE(ban.Mochi(Gote)->empty());
  EXPECT_TRUE(ban.History().empty());
  EXPECT_EQ(BanInvariantError(ban), "");

  std::vector<const Placement*> at(kSquareCount, nullptr);
  for (const auto& p : kInitial) at[p.code] = &p;
  for (int code = 0; code < kSquareCount; ++code) {
    const Koma* koma = ban.KomaAt(SquareIndex(code));
    const Placement* p = at[code];
    ASSERT_EQ(koma != nullptr, p != nullptr) << "square " << code;
    EXPECT_EQ(ban.IsOccupied(SquareIndex(code)), p != nullptr) << "square " << code;
    if (!p) continue;
    EXPECT_EQ(koma->Kind(), p->kind) << "square " << code;
    EXPECT_EQ(koma->Owner(), p->owner) << "square " << code;
    EXPECT_EQ(koma->Square().Code(), code);
    EXPECT_FALSE(koma->IsPromoted()) << "square " << code;
  }

  // Each side's list holds its pieces in set-up order.
  for (Side side : {Sente, Gote}) {
    std::vector<int> listed;
    for (const Koma* koma : ban.BanKoma(side)) listed.push_back(koma->Square().Code());
    std::vector<int> expected;
    for (const auto& p : kInitial) {
      if (p.owner == side) expected.push_back(p.code);
    }
    EXPECT_EQ(listed, expected) << "side " << side;
  }
}

TEST(SgBan, IsTurnKoma) {
  SgBan ban;
  EXPECT_TRUE(ban.IsTurnKoma(SquareIndex(76)));
  EXPECT_FALSE(ban.IsTurnKoma(SquareIndex(4)));
  EXPECT_FALSE(ban.IsTurnKoma(SquareIndex(40)));
  EXPECT_FALSE(ban.IsTurnKoma(static_cast<const Koma*>(nullptr)));
  EXPECT_TRUE(ban.IsTurnKoma(ban.KomaAt(SquareIndex(76))));
  ASSERT_TRUE(ban.Move(SquareIndex(60), SquareIndex(51), false));
  EXPECT_EQ(ban.Turn(), Gote);
  EXPECT_FALSE(ban.IsTurnKoma(SquareIndex(76)));
  EXPECT_TRUE(ban.IsTurnKoma(SquareIndex(4)));
  EXPECT_FALSE(ban.IsTurnKoma(SquareIndex(60)));
}

TEST(SgBan, MochiTakesAnyNonZeroSideAsGote) {
  SgBan ban;
  ASSERT_EQ(PlayAs(ban, Sente, kFile0Raid), "");
  const SgBan& view = ban;
  EXPECT_NE(ban.Mochi(Sente), ban.Mochi(Gote));
  EXPECT_EQ(ban.Mochi(Sente)->size(), 3u);
  EXPECT_EQ(ban.Mochi(Gote)->size(), 0u);
  for (int side : {1, 2, 7, 255}) {
    EXPECT_EQ(ban.Mochi(static_cast<Side>(side)), ban.Mochi(Gote)) << side;
    EXPECT_EQ(view.Mochi(static_cast<Side>(side)), view.Mochi(Gote)) << side;
  }
  EXPECT_EQ(view.Mochi(Sente), ban.Mochi(Sente));
}

struct SortCase {
  const char* name;
  std::vector<KomaKind> hand;
  std::vector<KomaKind> sorted;
};

TEST(SortMochiKoma, OrdersByKind) {
  const SortCase cases[] = {
      {"empty", {}, {}},
      {"one piece", {KY}, {KY}},
      {"pawns around bishop and rook", {FU, KA, FU, HI}, {HI, KA, FU, FU}},
      {"every kind reversed", {FU, KY, KE, GI, KI, KA, HI, OU}, {OU, HI, KA, KI, GI, KE, KY, FU}},
      {"already sorted", {HI, KI, KI, FU}, {HI, KI, KI, FU}},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<Koma>> pieces;
    MochiKoma hand;
    for (KomaKind kind : c.hand) {
      pieces.emplace_back(NewKoma(kind, kInHand, Gote));
      hand.push_back(pieces.back().get());
    }
    SortMochiKoma(&hand);
    std::vector<KomaKind> kinds;
    for (const Koma* koma : hand) kinds.push_back(koma->Kind());
    EXPECT_EQ(kinds, c.sorted) << c.name;
    for (const auto& piece : pieces) {
      EXPECT_EQ(std::count(hand.begin(), hand.end(), piece.get()), 1) << c.name;
    }
  }
}

TEST(SgBan, UndoOnNewBoardChangesNothing) {
  SgBan ban;
  const std::string before = DescribeBan(ban);
  EXPECT_FALSE(ban.Undo());
  EXPECT_EQ(ban.MoveCount(), 0);
  EXPECT_EQ(DescribeBan(ban), before);
}

// A board that keeps no history plays and counts as one that does, through a new start too,
// but has nothing to take back.
TEST(SgBan, ABoardWithoutHistoryPlaysOnAndTakesNothingBack) {
  // The board, the hands and the move count; not the history.
  const auto position = [](const SgBan& ban) {
    const std::string d = DescribeBan(ban);
    return d.substr(0, d.rfind(" history"));
  };
  SgBan kept;
  SgBan dropped;
  for (SgBan* ban : {&kept, &dropped}) ASSERT_EQ(PlayAs(*ban, Sente, kBackRankRaid), "");
  dropped.DropHistory();
  EXPECT_TRUE(dropped.History().empty());
  EXPECT_FALSE(dropped.Undo());
  // A king taken and dropped again, a capture and a drop, as on the board that keeps its moves.
  for (SgBan* ban : {&kept, &dropped}) ASSERT_EQ(PlayPlies(*ban, "30-40 12-13 OU*44"), "");
  EXPECT_EQ(position(dropped), position(kept));
  EXPECT_TRUE(dropped.History().empty());
  EXPECT_EQ(BanInvariantError(dropped), "");
  dropped.SetUp(Kyokumen::Even());
  ASSERT_EQ(PlayPlies(dropped, "66-65"), "");
  EXPECT_TRUE(dropped.History().empty());
  EXPECT_FALSE(dropped.Undo());
  EXPECT_EQ(dropped.MoveCount(), 1);
}

TEST(SgBan, ClearAndInitAfterPlayGiveNewBoard) {
  SgBan fresh;
  SgBan ban;
  // Captures, promotions, a king taken and dropped, and a drop of every other kind in hand.
  ASSERT_EQ(PlayAs(ban, Sente, kBackRankRaid + " 30-40 OU*44 GI*53 KE*43 KY*01"), "");
  ASSERT_EQ(BanInvariantError(ban), "");
  ban.Clear();
  ban.Init();
  EXPECT_EQ(BanInvariantError(ban), "");
  EXPECT_EQ(DescribeBan(ban), DescribeBan(fresh));
  EXPECT_TRUE(ban.History().empty());
  EXPECT_FALSE(ban.Undo());
  // The reset board plays like a new one.
  EXPECT_TRUE(ban.Move(SquareIndex(60), SquareIndex(51), false));
}

// Codes 81..255 are not board squares: a record can carry them, and they must be refused
// without reading or writing outside the board.
TEST(SgBan, OutOfRangeSquaresAreRefused) {
  for (Side mover : {Sente, Gote}) {
    SgBan ban;
    ASSERT_EQ(PlayAs(ban, mover, kBackRankRaid), "");
    ASSERT_EQ(ban.Turn(), mover);
    const int handSize = static_cast<int>(ban.Mochi(mover)->size());
    ASSERT_EQ(handSize, 5);
    const std::string before = DescribeBan(ban);
    for (int bad = kSquareCount; bad <= 255; ++bad) {
      const SquareIndex out(bad);
      EXPECT_EQ(ban.KomaAt(out), nullptr) << bad;
      EXPECT_FALSE(ban.IsOccupied(out)) << bad;
      EXPECT_FALSE(ban.IsTurnKoma(out)) << bad;
      for (int code = 0; code < kSquareCount; ++code) {
        const SquareIndex in(code);
        EXPECT_EQ(ban.CheckMove(in, out), MoveCheck::Illegal) << code << " to " << bad;
        EXPECT_EQ(ban.CheckMove(out, in), MoveCheck::Illegal) << bad << " to " << code;
        for (bool promote : {false, true}) {
          EXPECT_FALSE(ban.Move(in, out, promote)) << code << " to " << bad;
          EXPECT_FALSE(ban.Move(out, in, promote)) << bad << " to " << code;
        }
      }
      for (int index = 0; index < handSize; ++index) {
        EXPECT_FALSE(ban.Drop(index, out)) << "index " << index << " to " << bad;
      }
    }
    EXPECT_EQ(DescribeBan(ban), before);
    EXPECT_EQ(BanInvariantError(ban), "");
  }
}

}  // namespace

// The history names pieces by a byte: a board full of pieces refuses one more, and the last
// piece it took is still the one its records name.
TEST(SgBan, AFullBoardRefusesAPieceAndItsLastPieceMovesAndComesBack) {
  SgBan ban;
  ban.SetUp(Kyokumen{});  // nothing on the board nor in hand
  for (int n = 1; n < SgBan::kMostKoma; ++n) ASSERT_TRUE(ban.AddKoma(NewKoma(FU, kInHand, Gote)));
  Koma* last = NewKoma(HI, Sq("44"), Sente);
  ASSERT_TRUE(ban.AddKoma(last));
  EXPECT_FALSE(ban.AddKoma(NewKoma(FU, kInHand, Sente)));
  EXPECT_TRUE(ban.Mochi(Sente)->empty());
  ASSERT_TRUE(ban.Move(Sq("44"), Sq("40"), false));
  EXPECT_EQ(ban.MovedKoma(ban.History().back()), last);
  ASSERT_TRUE(ban.Undo());
  EXPECT_EQ(ban.KomaAt(Sq("44")), last);
  EXPECT_EQ(ban.KomaAt(Sq("40")), nullptr);
}
