/*
 * Checks dropping a piece from the hand onto the board through SgBan, covering both accepted and
 * refused drops. Cases are written from the mover's side and converted by View, so one table
 * serves Sente and Gote. Each case plays a script that leaves the mover with a hand, takes a
 * snapshot of hand and board, then calls Drop with a position in that hand. A refused drop must
 * leave the snapshot unchanged, while an accepted one must update square, lists, turn and history
 * together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "play.h"
#include "rules/sg_ban.h"
#include "tests/support/ban_check.h"

namespace {

// Copies the pointers in hand order, so the copy still shows the old hand after Drop has taken a
// piece out of the live one.
std::vector<Koma*> HandOf(const SgBan& ban, Side side) {
  return std::vector<Koma*>(ban.Mochi(side)->begin(), ban.Mochi(side)->end());
}

struct DropCase {
  const char* name;
  KomaKind kind;
  const char* to;
  bool made;
};

// In the mover's view of kDropPosition; every row is run for both sides.
const DropCase kDrops[] = {
    {"pawn on the last rank", FU, "00", false},
    {"pawn on rank 1", FU, "01", true},
    {"pawn on a file with an own pawn", FU, "45", true},
    {"pawn on the edge file", FU, "85", true},
    {"lance on the last rank", KY, "00", false},
    {"lance on rank 1", KY, "01", true},
    {"knight on the last rank", KE, "00", false},
    {"knight on rank 1", KE, "11", false},
    {"knight on rank 1, edge file", KE, "01", false},
    {"knight on rank 2", KE, "12", true},
    {"knight on rank 2, edge file", KE, "02", false},
    {"knight on file 0", KE, "05", false},
    {"knight on file 8", KE, "85", false},
    {"knight in the middle", KE, "43", true},
    {"bishop into the zone stays unpromoted", KA, "11", true},
    {"onto own pawn", FU, "66", false},
    {"onto own promoted pawn", KA, "13", false},
    {"onto own lance", FU, "08", false},
    {"onto opponent's pawn", FU, "42", false},
    {"onto opponent's king", KA, "40", false},
};

TEST(Drop, Table) {
  for (const auto& c : kDrops) {
    for (Side mover : {Sente, Gote}) {
      const View v{mover};
      const std::string label = std::string(c.name) + ", side " + std::to_string(mover);
      SgBan ban;
      ASSERT_EQ(PlayAs(ban, mover, kDropPosition), "") << label;
      const SquareIndex to = v(c.to);
      // A kind that is not held yields the hand's size, so the bound check below must pass before
      // hand[index] is read.
      const int index = ban.MochiIndexOfKind(c.kind);
      const std::vector<Koma*> hand = HandOf(ban, mover);
      ASSERT_LT(index, static_cast<int>(hand.size())) << label;
      Koma* koma = hand[index];
      const std::string before = DescribeBan(ban);
      const int count = ban.MoveCount();

      ASSERT_EQ(ban.Drop(index, to), c.made) << label;
      EXPECT_EQ(BanInvariantError(ban), "") << label;
      if (!c.made) {
        EXPECT_EQ(DescribeBan(ban), before) << label;
        // Comparing pointers also catches a change of order between the two pawns, which are of
        // the same kind.
        EXPECT_EQ(HandOf(ban, mover), hand) << label;
        continue;
      }
      EXPECT_EQ(ban.KomaAt(to), koma) << label;
      EXPECT_EQ(koma->Square(), to) << label;
      EXPECT_EQ(koma->Owner(), mover) << label;
      EXPECT_FALSE(koma->IsPromoted()) << label;
      // A dropped piece joins the end of its owner's board list, whatever square it lands on.
      EXPECT_EQ(ban.BanKoma(mover).back(), koma) << label;
      EXPECT_EQ(ban.Mochi(mover)->size(), hand.size() - 1) << label;
      EXPECT_EQ(std::count(ban.Mochi(mover)->begin(), ban.Mochi(mover)->end(), koma), 0) << label;
      EXPECT_EQ(ban.MoveCount(), count + 1) << label;
      EXPECT_EQ(ban.Turn(), OtherSide(mover)) << label;
      const MoveKoma& rec = ban.History().back();
      // The hand square as origin is what marks a record as a drop; such a record never names a
      // captured piece, since occupied squares are refused.
      EXPECT_EQ(rec.From(), kInHand) << label;
      EXPECT_EQ(rec.To(), to) << label;
      EXPECT_EQ(ban.MovedKoma(rec), koma) << label;
      EXPECT_FALSE(rec.Promote()) << label;
      EXPECT_EQ(ban.CapturedKoma(rec), nullptr) << label;
    }
  }
}

TEST(Drop, IndexIsAPositionInTheMoversHand) {
  for (Side mover : {Sente, Gote}) {
    const View v{mover};
    SgBan ban;
    ASSERT_EQ(PlayAs(ban, mover, kDropPosition), "");
    const std::vector<Koma*> hand = HandOf(ban, mover);
    ASSERT_EQ(hand.size(), 5u);
    EXPECT_FALSE(ban.HasMochiIndex(-1));
    EXPECT_TRUE(ban.HasMochiIndex(0));
    EXPECT_TRUE(ban.HasMochiIndex(4));
    EXPECT_FALSE(ban.HasMochiIndex(5));
    EXPECT_FALSE(ban.HasMochiIndex(INT_MAX));
    EXPECT_FALSE(ban.HasMochiIndex(INT_MIN));

    const std::string before = DescribeBan(ban);
    // With five pieces the valid positions are 0 to 4, so 5 is the first one past the end.
    for (int index : {-1, 5, 6, INT_MAX, INT_MIN}) {
      EXPECT_FALSE(ban.Drop(index, v("44"))) << "index " << index;
    }
    EXPECT_EQ(DescribeBan(ban), before);

    // Kinds: FU, KY, KE, KA, FU.
    EXPECT_EQ(ban.MochiIndexOfKind(FU), 0);
    EXPECT_EQ(ban.MochiIndexOfKind(KY), 1);
    EXPECT_EQ(ban.MochiIndexOfKind(KE), 2);
    EXPECT_EQ(ban.MochiIndexOfKind(KA), 3);
    // An absent kind gives 5, the size of the hand, which HasMochiIndex and Drop both refuse.
    for (KomaKind absent : {OU, HI, KI, GI}) EXPECT_EQ(ban.MochiIndexOfKind(absent), 5);

    // The last position drops the second pawn, not the first.
    ASSERT_TRUE(ban.Drop(4, v("44")));
    EXPECT_EQ(ban.KomaAt(v("44")), hand[4]);
    EXPECT_EQ(HandOf(ban, mover), std::vector<Koma*>(hand.begin(), hand.begin() + 4));
  }
}

TEST(Drop, OnlyTheMoversHandCounts) {
  for (Side holder : {Sente, Gote}) {
    SgBan ban;
    ASSERT_EQ(PlayAs(ban, holder, kDropPosition), "");
    // The holder moves its rook; the other side, whose hand is empty, is to move.
    ASSERT_EQ(PlayPlies(ban, "17-27", holder == Gote), "");
    ASSERT_EQ(ban.Mochi(holder)->size(), 5u);
    const std::string before = DescribeBan(ban);
    EXPECT_FALSE(ban.HasMochiIndex(0));
    // Zero here is the size of the empty hand of the side to move. The bishop shows it best: in
    // the holder's hand it lies at position 3, so a lookup in the wrong hand would return 3.
    EXPECT_EQ(ban.MochiIndexOfKind(FU), 0);
    EXPECT_EQ(ban.MochiIndexOfKind(KA), 0);
    for (int code = 0; code < kSquareCount; ++code) {
      EXPECT_FALSE(ban.Drop(0, SquareIndex(code))) << code;
    }
    EXPECT_EQ(DescribeBan(ban), before);
  }
}

TEST(Drop, EmptyHandOnNewBoard) {
  SgBan ban;
  EXPECT_FALSE(ban.HasMochiIndex(0));
  // The answer 0 does not mean that a pawn is held; it must be checked with HasMochiIndex before
  // use.
  EXPECT_EQ(ban.MochiIndexOfKind(FU), 0);
  for (int code = 0; code < kSquareCount; ++code) {
    EXPECT_FALSE(ban.Drop(0, SquareIndex(code))) << code;
  }
  EXPECT_EQ(ban.MoveCount(), 0);
}

}  // namespace
