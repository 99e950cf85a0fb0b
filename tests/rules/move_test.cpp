/*
 * Checks moving pieces on a full board: whether a move is legal, whether it may or must promote,
 * and what it changes. CheckMove answers without touching the board, and Move accepts or refuses
 * according to that answer and the promote flag. The table tests reach their positions by playing
 * scripts and run each row for both sides, while the later tests follow single pieces through
 * capture, hand and drop. After a move, the board, the hands, the turn and the history record must
 * all agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "play.h"
#include "rules/sg_ban.h"
#include "tests/support/ban_check.h"

namespace {

// Gives failures a readable name in place of a number. With no default label, a compiler can warn
// when an enumerator is added and not handled here.
const char* CodeName(MoveCheck code) {
  switch (code) {
    case MoveCheck::Illegal:
      return "Illegal";
    case MoveCheck::NoPromotion:
      return "NoPromotion";
    case MoveCheck::PromotionOptional:
      return "PromotionOptional";
    case MoveCheck::PromotionForced:
      return "PromotionForced";
  }
  return "?";
}

// The four answers determine what Move accepts: Illegal refuses both values of the promote flag,
// NoPromotion takes only false, PromotionOptional takes either, and PromotionForced takes only
// true.
constexpr MoveCheck kIllegal = MoveCheck::Illegal;
constexpr MoveCheck kNo = MoveCheck::NoPromotion;
constexpr MoveCheck kOptional = MoveCheck::PromotionOptional;
constexpr MoveCheck kForced = MoveCheck::PromotionForced;

// A position reached by a script in the mover's view, and one move to ask about. Every row is
// asked for both sides: Gote's rows are the same squares rotated.
struct CheckCase {
  const char* name;
  // Lists the mover's own moves alone, which is why one pawn can step several times in a row; the
  // mover is to move again at the end.
  std::string script;
  const char* from;
  const char* to;
  MoveCheck expected;
};

// Each row starts from a new board for each side, so rows cannot affect one another. A script that
// fails to play ends the whole table, because ASSERT_EQ returns from this function; that is also
// why it must return void.
void RunCheckTable(const CheckCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const CheckCase& c = cases[i];
    for (Side mover : {Sente, Gote}) {
      const View v{mover};
      SgBan ban;
      ASSERT_EQ(PlayAs(ban, mover, c.script), "") << c.name << ", side " << mover;
      const std::string before = DescribeBan(ban);
      const MoveCheck got = ban.CheckMove(v(c.from), v(c.to));
      EXPECT_STREQ(CodeName(got), CodeName(c.expected)) << c.name << ", side " << mover;
      EXPECT_EQ(DescribeBan(ban), before) << c.name << ": CheckMove changed the board";
    }
  }
}

// Blocking covers the squares between origin and destination, and the destination itself has its
// own rules. With the pawn gone from "66", the bishop on "77" may take on "22" but not go on to
// "11". The rows that stay on their own square matter most for rook and bishop, whose movement
// pattern includes it.
const CheckCase kLegality[] = {
    {"pawn step", "", "66", "65", kNo},
    {"pawn two steps", "", "66", "64", kIllegal},
    {"empty origin", "", "44", "43", kIllegal},
    {"opponent's king", "", "40", "41", kIllegal},
    {"opponent's pawn", "", "62", "63", kIllegal},
    {"bishop onto own silver", "", "77", "68", kIllegal},
    {"rook to its own square", "", "17", "17", kIllegal},
    {"bishop to its own square", "", "77", "77", kIllegal},
    {"pawn to its own square", "", "66", "66", kIllegal},
    {"bishop blocked by own pawn", "", "77", "55", kIllegal},
    {"rook blocked by own pawn", "", "17", "13", kIllegal},
    {"rook along the open rank", "", "17", "67", kNo},
    {"rook onto own bishop", "", "17", "77", kIllegal},
    {"lance blocked by own pawn", "", "08", "04", kIllegal},
    {"king step", "", "48", "37", kNo},
    {"knight onto own pawn", "", "18", "26", kIllegal},
    {"knight over a piece", "26-25 17-27", "18", "26", kNo},
    {"bishop to the end of an open diagonal", "66-65", "77", "33", kNo},
    {"bishop takes the first opposing piece", "66-65", "77", "22", kOptional},
    {"bishop blocked by an opposing pawn", "66-65", "77", "11", kIllegal},
    {"lance blocked by own rook", kFile0Raid + " 17-07", "08", "03", kIllegal},
    {"rook down an open file", kFile0Raid + " 17-07", "07", "00", kOptional},
    {"gold takes the king", kBackRankRaid + " KI*41", "41", "40", kNo},
};

TEST(CheckMove, LegalityAndBlocking) { RunCheckTable(kLegality, std::size(kLegality)); }

// Brings the pawn from "06" to "03", one step short of the promotion zone. It must stay defined
// above the tables that use it, since objects at namespace scope in one file are initialised in
// order of definition.
const std::string kPawnTo3 = "06-05 05-04 04-03";

// The zone is ranks 0 to 2 in the mover's view, and starting in it counts as much as ending in it:
// the silver may promote on "33" to "32" and also on "32" to "43". Promotion is forced where the
// piece could not stand unpromoted. For the knight's edge files this holds inside the zone alone:
// "18" to "06" is a plain move, though a knight may not be dropped on such a file. Gold, king and
// pieces already promoted get NoPromotion.
const CheckCase kPromotion[] = {
    {"pawn takes into rank 2", kPawnTo3, "03", "02", kOptional},
    {"pawn takes on the zone's last square", "86-85 85-84 84-83", "83", "82", kOptional},
    {"pawn onto rank 1", kPawnTo3 + " 03-02", "02", "01", kOptional},
    {"pawn onto the last rank", kPawnTo3 + " 03-02 02-01", "01", "00", kForced},
    {"promoted pawn within the zone", kPawnTo3 + " 03-02 02-01 01-00+", "00", "10", kNo},
    {"lance onto the last rank", kFile0Raid, "08", "00", kForced},
    {"lance onto rank 1", kFile0Raid, "08", "01", kOptional},
    {"lance onto rank 2", kFile0Raid, "08", "02", kOptional},
    {"lance stopping short of the zone", kFile0Raid, "08", "03", kNo},
    {"knight to an edge file outside the zone", "06-05", "18", "06", kNo},
    {"knight to an edge file in the zone", "06-05 18-06 06-14", "14", "02", kForced},
    {"knight into rank 2 off the edges", "06-05 18-06 06-14", "14", "22", kOptional},
    {"knight onto rank 1", kFile0Raid + " KE*43", "43", "31", kForced},
    {"silver entering the zone", kSilverUp, "33", "32", kOptional},
    {"silver leaving the zone", kSilverUp + " 33-32", "32", "43", kOptional},
    {"silver below the zone", "26-25 28-27 27-26 26-35 35-34", "34", "33", kNo},
    {"silver within the zone", kBackRankRaid + " GI*41", "41", "50", kOptional},
    {"gold entering the zone", kBackRankRaid + " KI*43", "43", "42", kNo},
    {"king entering the zone", kBackRankRaid + " 30-40 OU*43", "43", "42", kNo},
    {"rook entering the zone", kFile0Raid + " 17-07", "07", "01", kOptional},
    {"dragon within the zone", kFile0Raid + " 17-07 07-01+", "01", "12", kNo},
    {"bishop staying outside the zone", "66-65", "77", "44", kNo},
    {"bishop leaving the zone", "66-65 77-22", "22", "44", kOptional},
    {"horse leaving the zone", "66-65 77-22+", "22", "44", kNo},
};

TEST(CheckMove, Promotion) { RunCheckTable(kPromotion, std::size(kPromotion)); }

// Here promote is what the caller asks for, and made is whether Move accepts the request.
struct MoveCase {
  const char* name;
  std::string script;
  const char* from;
  const char* to;
  bool promote;
  bool made;
};

const MoveCase kMoves[] = {
    {"no promotion, not promoting", "", "66", "65", false, true},
    {"no promotion, promoting", "", "66", "65", true, false},
    {"optional, not promoting", kPawnTo3, "03", "02", false, true},
    {"optional, promoting", kPawnTo3, "03", "02", true, true},
    {"forced, not promoting", kPawnTo3 + " 03-02 02-01", "01", "00", false, false},
    {"forced, promoting", kPawnTo3 + " 03-02 02-01", "01", "00", true, true},
    {"illegal, not promoting", "", "77", "55", false, false},
    {"illegal, promoting", "", "77", "55", true, false},
    {"gold promoting", kBackRankRaid + " KI*43", "43", "42", true, false},
    {"dragon promoting again", kFile0Raid + " 17-07 07-01+", "01", "12", true, false},
    {"dragon moving on", kFile0Raid + " 17-07 07-01+", "01", "12", false, true},
};

TEST(Move, AcceptanceTable) {
  for (const auto& c : kMoves) {
    for (Side mover : {Sente, Gote}) {
      const View v{mover};
      const std::string label = std::string(c.name) + ", side " + std::to_string(mover);
      SgBan ban;
      ASSERT_EQ(PlayAs(ban, mover, c.script), "") << label;
      const SquareIndex from = v(c.from), to = v(c.to);
      // Both pieces are looked up before the move, since afterwards the origin is empty and the
      // destination holds the mover. On an ordinary move captured is null, hence the null tests
      // below.
      Koma* koma = ban.KomaAt(from);
      Koma* captured = ban.KomaAt(to);
      const bool wasPromoted = koma && koma->IsPromoted();
      // This has to be read now, because capture clears the flag when the piece goes into the
      // hand.
      const bool capturedWasPromoted = captured && captured->IsPromoted();
      const int count = ban.MoveCount();
      const std::string before = DescribeBan(ban);

      ASSERT_EQ(ban.Move(from, to, c.promote), c.made) << label;
      EXPECT_EQ(BanInvariantError(ban), "") << label;
      if (!c.made) {
        EXPECT_EQ(DescribeBan(ban), before) << label;
        continue;
      }
      EXPECT_EQ(ban.MoveCount(), count + 1) << label;
      EXPECT_EQ(ban.Turn(), OtherSide(mover)) << label;
      EXPECT_EQ(ban.KomaAt(from), nullptr) << label;
      EXPECT_EQ(ban.KomaAt(to), koma) << label;
      EXPECT_EQ(koma->Square(), to) << label;
      // A promoted piece that moves on with promote false stays promoted, as in the row "dragon
      // moving on".
      EXPECT_EQ(koma->IsPromoted(), c.promote || wasPromoted) << label;
      // Must hold before back() is called, which is undefined on an empty history.
      ASSERT_EQ(ban.History().size(), static_cast<size_t>(count + 1)) << label;
      const MoveKoma& rec = ban.History().back();
      EXPECT_EQ(rec.From(), from) << label;
      EXPECT_EQ(rec.To(), to) << label;
      EXPECT_EQ(ban.MovedKoma(rec), koma) << label;
      // The record tells whether this move promoted the piece, not whether the piece is promoted:
      // a dragon moving on is recorded as false.
      EXPECT_EQ(rec.Promote(), c.promote) << label;
      EXPECT_EQ(ban.CapturedKoma(rec), captured) << label;
      if (captured) {
        // Once the captured piece lies unpromoted in the hand, the record is what still tells that
        // it was promoted on the board.
        EXPECT_EQ(rec.CapturedPromoted(), capturedWasPromoted) << label;
        EXPECT_EQ(ban.Mochi(mover)->back(), captured) << label;
      }
    }
  }
}

// Reach once the silver on "28" has stepped to "27", beside Sente's rook on "17" and in front
// of the knight on "18".
TEST(CanReach, KnightJumpsOthersNeedAClearPathAndTheDestinationIsNotAsked) {
  const struct {
    const char* from;
    const char* to;
    bool reach;
  } cases[] = {
      {"18", "26", true},   // the knight jumps the silver, onto its own pawn
      {"18", "17", false},  // not a knight's move
      {"17", "16", true},   // one step, onto its own pawn
      {"17", "27", true},   // onto the silver: only the squares between count
      {"17", "37", false},  // past the silver
      {"17", "13", false},  // through its own pawn
      {"08", "07", true},   // the lance's step
      {"08", "05", false},  // the lance through its own pawn
      {"77", "55", false},  // the bishop through its own pawn
  };
  SgBan ban;
  // After this ply Gote is to move, yet the rows ask about Sente's pieces, so CanReach must not
  // depend on the turn.
  ASSERT_EQ(PlayPlies(ban, "28-27"), "");
  for (const auto& c : cases) {
    EXPECT_EQ(ban.CanReach(ban.KomaAt(Sq(c.from)), Sq(c.to)), c.reach) << c.from << "-" << c.to;
  }
}

// Code 60 is file 6, rank 6 and code 51 is file 6, rank 5, so this is a single step forward for
// Sente.
TEST(Move, FirstPawnMoveRecord) {
  SgBan ban;
  Koma* pawn = ban.KomaAt(SquareIndex(60));
  ASSERT_TRUE(ban.Move(SquareIndex(60), SquareIndex(51), false));
  EXPECT_FALSE(ban.IsOccupied(SquareIndex(60)));
  EXPECT_EQ(ban.KomaAt(SquareIndex(51)), pawn);
  EXPECT_EQ(pawn->Square().Code(), 51);
  EXPECT_EQ(ban.MoveCount(), 1);
  EXPECT_EQ(ban.Turn(), Gote);
  ASSERT_EQ(ban.History().size(), 1u);
  const MoveKoma& rec = ban.History().front();
  EXPECT_EQ(rec.From().Code(), 60);
  EXPECT_EQ(rec.To().Code(), 51);
  EXPECT_EQ(ban.MovedKoma(rec), pawn);
  EXPECT_FALSE(rec.Promote());
  EXPECT_EQ(ban.CapturedKoma(rec), nullptr);
}

TEST(Move, CapturedDragonGoesUnpromotedIntoHandAndCanBeDropped) {
  SgBan ban;
  // PlayPlies takes the moves of both sides in turn. The pawns meet on "04", where Gote takes
  // Sente's; the rook then takes that pawn and goes on to "01", where it promotes in front of
  // Gote's lance. Gote's rook steps aside and back to pass its turns.
  ASSERT_EQ(PlayPlies(ban, "06-05 02-03 05-04 03-04 17-07 71-61 07-04 61-71 04-01+"), "");
  Koma* dragon = ban.KomaAt(Sq("01"));
  Koma* lance = ban.KomaAt(Sq("00"));
  ASSERT_NE(dragon, nullptr);
  ASSERT_TRUE(dragon->IsPromoted());
  ASSERT_TRUE(ban.Move(Sq("00"), Sq("01"), false));
  EXPECT_EQ(BanInvariantError(ban), "");
  EXPECT_EQ(ban.KomaAt(Sq("01")), lance);
  EXPECT_EQ(dragon->Owner(), Gote);
  EXPECT_EQ(dragon->Square(), kInHand);
  EXPECT_FALSE(dragon->IsPromoted());
  // The pawn taken on "04" came first, so the dragon is the second piece and lies at the end.
  EXPECT_EQ(ban.Mochi(Gote)->size(), 2u);
  EXPECT_EQ(ban.Mochi(Gote)->back(), dragon);
  EXPECT_EQ(std::count(ban.BanKoma(Sente).begin(), ban.BanKoma(Sente).end(), dragon), 0);
  const MoveKoma& rec = ban.History().back();
  EXPECT_EQ(ban.MovedKoma(rec), lance);
  EXPECT_EQ(ban.CapturedKoma(rec), dragon);
  EXPECT_TRUE(rec.CapturedPromoted());
  EXPECT_FALSE(rec.Promote());

  // Gote drops the rook it took; it lands unpromoted.
  ASSERT_EQ(PlayPlies(ban, "48-47 HI*44"), "");
  EXPECT_EQ(ban.KomaAt(Sq("44")), dragon);
  EXPECT_EQ(dragon->Owner(), Gote);
  EXPECT_FALSE(dragon->IsPromoted());
  EXPECT_EQ(BanInvariantError(ban), "");
}

TEST(Move, CapturedKingLiesInHandAndCanBeDropped) {
  SgBan ban;
  // The bishop takes the pawn on "22" without promoting, which leaves it in the zone with a clear
  // diagonal over "31" to the king on "40". The moves of Gote's rook only pass the turn.
  ASSERT_EQ(PlayPlies(ban, "66-65 71-61 77-22 61-71"), "");
  Koma* king = ban.KomaAt(Sq("40"));
  Koma* bishop = ban.KomaAt(Sq("22"));
  // Taking a king is judged like any other capture; the answer depends on the bishop's squares and
  // not on the piece taken.
  ASSERT_EQ(ban.CheckMove(Sq("22"), Sq("40")), MoveCheck::PromotionOptional);
  ASSERT_TRUE(ban.Move(Sq("22"), Sq("40"), true));
  EXPECT_EQ(BanInvariantError(ban), "");
  EXPECT_EQ(ban.KomaAt(Sq("40")), bishop);
  EXPECT_TRUE(bishop->IsPromoted());
  EXPECT_EQ(king->Owner(), Sente);
  EXPECT_EQ(king->Square(), kInHand);
  EXPECT_EQ(ban.Mochi(Sente)->back(), king);
  // Gote began with 20 pieces and has lost the pawn on "22" and the king.
  EXPECT_EQ(ban.BanKoma(Gote).size(), 18u);
  const MoveKoma& rec = ban.History().back();
  EXPECT_TRUE(rec.Promote());
  EXPECT_EQ(ban.CapturedKoma(rec), king);
  EXPECT_FALSE(rec.CapturedPromoted());

  // Gote plays on without its king; Sente drops it.
  ASSERT_EQ(PlayPlies(ban, "71-61"), "");
  EXPECT_EQ(ban.MochiIndexOfKind(OU), 1);
  ASSERT_EQ(PlayPlies(ban, "OU*44"), "");
  EXPECT_EQ(ban.KomaAt(Sq("44")), king);
  // The king keeps its new owner after the drop, so Sente now has two kings on the board and the
  // invariants must still hold.
  EXPECT_EQ(king->Owner(), Sente);
  EXPECT_EQ(BanInvariantError(ban), "");
}

}  // namespace
