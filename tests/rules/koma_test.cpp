/*
 * Checks the square arithmetic and the rules a single piece knows without a board. Squares are
 * written as two digits, file then rank, and Sq turns them into the code that the functions take.
 * The movement and standing tables create one piece per row and ask it about squares, so blocking,
 * turns and captures play no part here. The hand square takes part in the arithmetic as an
 * ordinary point just off the board, and callers have to allow for that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "play.h"
#include "rules/koma.h"
#include "rules/square.h"

namespace {

using Piece = std::unique_ptr<Koma>;

// NewKoma hands over a raw pointer that the caller owns, and Piece deletes it. Passing false to
// Promote is harmless because it leaves the flag of a new piece unset.
Piece MakePiece(KomaKind kind, SquareIndex at, Side owner, bool promoted) {
  Piece koma(NewKoma(kind, at, owner));
  koma->Promote(promoted);
  return koma;
}

// A code is 9 * rank + file, so file 4, rank 4 gives 40 and file 0, rank 8 gives 72. The hand's
// code 81 is the first value past the board and splits into rank 9, file 0.
TEST(Square, CodesFilesAndRanks) {
  EXPECT_EQ(MakeSquare(0, 0).Code(), 0);
  EXPECT_EQ(MakeSquare(8, 0).Code(), 8);
  EXPECT_EQ(MakeSquare(4, 4).Code(), 40);
  EXPECT_EQ(MakeSquare(0, 8).Code(), 72);
  EXPECT_EQ(MakeSquare(8, 8).Code(), 80);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(FileOf(MakeSquare(x, y)), x);
      EXPECT_EQ(RankOf(MakeSquare(x, y)), y);
    }
  }
  EXPECT_EQ(kInHand.Code(), 81);
  EXPECT_EQ(FileOf(kInHand), 0);
  EXPECT_EQ(RankOf(kInHand), 9);
}

TEST(Square, DistanceAndStepOfHandSquare) {
  // The hand square counts as file 0, rank 9: just below the board's bottom-right corner.
  EXPECT_EQ(SquareDistance(kInHand, kInHand), 0);
  EXPECT_EQ(SquareDistance(Sq("08"), kInHand), 1);
  EXPECT_EQ(SquareDistance(Sq("88"), kInHand), 8);
  EXPECT_EQ(SquareDistance(Sq("00"), kInHand), 9);
  // Stepping toward the square one is already on stays there, so a loop that walks by StepToward
  // has to test for arrival itself.
  EXPECT_EQ(StepToward(kInHand, kInHand), kInHand);
  EXPECT_EQ(StepToward(Sq("06"), kInHand), Sq("07"));
}

struct DistanceCase {
  const char* name;
  const char* a;
  const char* b;
  int distance;
};

// The expected values are the straight-line length rounded down, not a count of king steps. Offset
// 3,3 gives 4.24 and so 4, and corner to corner gives 11.31 and so 11, where a king would need 3
// and 8 steps. The swapped call requires the same answer in both directions.
TEST(Square, Distance) {
  const DistanceCase cases[] = {
      {"same square", "44", "44", 0},
      {"orthogonal neighbour", "44", "43", 1},
      {"sideways neighbour", "44", "54", 1},
      {"diagonal neighbour", "44", "55", 1},
      {"other diagonal neighbour", "44", "33", 1},
      {"knight jump", "18", "26", 2},
      {"two ranks ahead", "46", "44", 2},
      {"two files", "00", "20", 2},
      {"offset 2,2", "44", "66", 2},
      {"offset 3,0", "00", "30", 3},
      {"offset 3,1", "00", "31", 3},
      {"offset 3,2", "00", "32", 3},
      {"offset 3,3", "00", "33", 4},
      {"offset 4,4", "00", "44", 5},
      {"corner to corner", "00", "88", 11},
      {"other corners", "08", "80", 11},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SquareDistance(Sq(c.a), Sq(c.b)), c.distance) << c.name;
    EXPECT_EQ(SquareDistance(Sq(c.b), Sq(c.a)), c.distance) << c.name << " (swapped)";
  }
}

struct StepCase {
  const char* name;
  const char* from;
  const char* to;
  const char* step;
};

// File and rank each move by at most one toward the target. Off a line the result is still defined
// but does not lie on a straight path: from "18" to "26" the file goes up by one and the rank down
// by one, giving "27". Code that walks a path therefore needs to know first that both squares
// share a line.
TEST(Square, StepToward) {
  const StepCase cases[] = {
      {"diagonal down-left", "00", "33", "11"}, {"up the file", "48", "42", "47"},
      {"along the rank", "62", "22", "52"},     {"same square", "44", "44", "44"},
      {"diagonal up-right", "44", "00", "33"},  {"long diagonal", "08", "80", "17"},
      {"long diagonal back", "80", "08", "71"}, {"down the file", "44", "46", "45"},
      {"toward file 8", "44", "84", "54"},      {"neighbour", "44", "55", "55"},
      {"off any line", "18", "26", "27"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepToward(Sq(c.from), Sq(c.to)).Code(), Sq(c.step).Code()) << c.name;
  }
}

// The loops run through code 81, so the hand square is included and counts as a neighbour of "08".
// Codes that follow each other need not be neighbours: 8 is file 8, rank 0 and 9 is file 0, rank
// 1, at distance 8. A square is not its own neighbour, as its distance is 0.
TEST(Square, NeighbourExactlyAtDistanceOne) {
  for (int a = 0; a <= kInHand.Code(); ++a) {
    for (int b = 0; b <= kInHand.Code(); ++b) {
      EXPECT_EQ(IsNeighbour(SquareIndex(a), SquareIndex(b)),
                SquareDistance(SquareIndex(a), SquareIndex(b)) == 1)
          << a << " " << b;
    }
  }
}

// Two squares share a line when file or rank is equal, or when both differ by the same amount:
// "62" and "35" differ by 3 and 3, while "00" and "87" differ by 8 and 7. A square is on one line
// with itself.
TEST(Square, OnOneLine) {
  const struct {
    const char* a;
    const char* b;
    bool line;
  } cases[] = {
      {"44", "44", true},  {"40", "48", true}, {"04", "84", true},  {"00", "88", true},
      {"80", "08", true},  {"62", "35", true}, {"18", "26", false}, {"00", "31", false},
      {"00", "87", false}, {"44", "53", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsOnOneLine(Sq(c.a), Sq(c.b)), c.line) << c.a << " " << c.b;
    EXPECT_EQ(IsOnOneLine(Sq(c.b), Sq(c.a)), c.line) << c.b << " " << c.a;
  }
}

// Promote can set the flag but not clear it, so passing false for a piece that moves on keeps an
// earlier promotion. Clearing takes Unpromote, which is a separate step from changing square and
// owner when a piece goes into a hand.
TEST(Koma, ConstructionAndFlags) {
  for (int k = 0; k < kKomaKindCount; ++k) {
    const KomaKind kind = static_cast<KomaKind>(k);
    Piece koma(NewKoma(kind, Sq("53"), Gote));
    EXPECT_EQ(koma->Kind(), kind);
    EXPECT_EQ(koma->Square(), Sq("53"));
    EXPECT_EQ(koma->Owner(), Gote);
    EXPECT_FALSE(koma->IsPromoted());
  }
  Piece fu = MakePiece(FU, Sq("44"), Sente, true);
  fu->Promote(false);
  EXPECT_TRUE(fu->IsPromoted()) << "Promote(false) must not clear the flag";
  fu->Unpromote();
  EXPECT_FALSE(fu->IsPromoted());
  fu->SetSquare(kInHand);
  fu->SetOwner(Gote);
  EXPECT_EQ(fu->Square(), kInHand);
  EXPECT_EQ(fu->Owner(), Gote);
}

// One piece alone, with its full set of destinations given as board squares and not from the
// mover's view; that is why Sente and Gote have separate rows.
struct PatternCase {
  const char* name;
  KomaKind kind;
  Side owner;
  bool promoted;
  const char* at;
  const char* reach;  // every board square CanMoveTo answers true for
};

// Gold steps from (4,4): Sente "33 43 53 34 54 45", Gote "35 45 55 34 54 43".
const PatternCase kPatterns[] = {
    {"king centre", OU, Sente, false, "44", "33 43 53 34 54 35 45 55"},
    {"king corner 00", OU, Gote, false, "00", "10 01 11"},
    {"king corner 88", OU, Sente, false, "88", "78 87 77"},
    {"gold Sente centre", KI, Sente, false, "44", "33 43 53 34 54 45"},
    {"gold Gote centre", KI, Gote, false, "44", "35 45 55 34 54 43"},
    {"gold Sente file 0", KI, Sente, false, "04", "03 13 14 05"},
    {"gold Sente rank 0", KI, Sente, false, "40", "30 50 41"},
    {"gold Gote corner 88", KI, Gote, false, "88", "78 87"},
    {"silver Sente centre", GI, Sente, false, "44", "33 43 53 35 55"},
    {"silver Gote centre", GI, Gote, false, "44", "35 45 55 33 53"},
    {"silver Sente corner 80", GI, Sente, false, "80", "71"},
    {"silver Gote corner 08", GI, Gote, false, "08", "17"},
    {"promoted silver Sente", GI, Sente, true, "44", "33 43 53 34 54 45"},
    {"promoted silver Gote", GI, Gote, true, "44", "35 45 55 34 54 43"},
    {"knight Sente home 18", KE, Sente, false, "18", "06 26"},
    {"knight Sente file 0", KE, Sente, false, "06", "14"},
    {"knight Sente file 8", KE, Sente, false, "86", "74"},
    {"knight Sente rank 2", KE, Sente, false, "42", "30 50"},
    {"knight Sente rank 1", KE, Sente, false, "41", ""},
    {"knight Gote file 8", KE, Gote, false, "82", "74"},
    {"knight Gote corner 00", KE, Gote, false, "00", "12"},
    {"knight Gote rank 6", KE, Gote, false, "46", "38 58"},
    {"knight Gote rank 7", KE, Gote, false, "47", ""},
    {"promoted knight Sente", KE, Sente, true, "44", "33 43 53 34 54 45"},
    {"promoted knight Gote corner 80", KE, Gote, true, "80", "71 81 70"},
    {"lance Sente file 0", KY, Sente, false, "08", "07 06 05 04 03 02 01 00"},
    {"lance Sente centre", KY, Sente, false, "44", "43 42 41 40"},
    {"lance Sente rank 0", KY, Sente, false, "80", ""},
    {"lance Gote centre", KY, Gote, false, "44", "45 46 47 48"},
    {"lance Gote rank 8", KY, Gote, false, "48", ""},
    {"promoted lance Sente corner 00", KY, Sente, true, "00", "10 01"},
    {"promoted lance Gote", KY, Gote, true, "44", "35 45 55 34 54 43"},
    {"pawn Sente", FU, Sente, false, "46", "45"},
    {"pawn Gote", FU, Gote, false, "42", "43"},
    {"pawn Sente rank 0", FU, Sente, false, "40", ""},
    {"pawn Gote rank 8", FU, Gote, false, "08", ""},
    {"promoted pawn Sente", FU, Sente, true, "44", "33 43 53 34 54 45"},
    {"promoted pawn Gote rank 8", FU, Gote, true, "48", "38 58 47"},
    {"rook centre", HI, Sente, false, "44", "40 41 42 43 44 45 46 47 48 04 14 24 34 54 64 74 84"},
    {"rook Gote corner", HI, Gote, false, "00",
     "00 01 02 03 04 05 06 07 08 10 20 30 40 50 60 70 80"},
    {"dragon centre", HI, Sente, true, "44",
     "40 41 42 43 44 45 46 47 48 04 14 24 34 54 64 74 84 33 53 35 55"},
    {"dragon Gote corner", HI, Gote, true, "88",
     "80 81 82 83 84 85 86 87 88 08 18 28 38 48 58 68 78 77"},
    {"bishop centre", KA, Sente, false, "44", "44 33 22 11 00 55 66 77 88 53 62 71 80 35 26 17 08"},
    {"bishop Gote corner", KA, Gote, false, "80", "80 71 62 53 44 35 26 17 08"},
    {"horse centre", KA, Sente, true, "44",
     "44 33 22 11 00 55 66 77 88 53 62 71 80 35 26 17 08 43 45 34 54"},
    {"horse Gote file 0", KA, Gote, true, "04", "04 13 22 31 40 15 26 37 48 03 05 14"},
    {"horse near corner", KA, Sente, true, "11", "11 00 22 33 44 55 66 77 88 20 02 10 01 21 12"},
};

// Asking about all 81 squares and comparing whole sets catches extra destinations as well as
// missing ones. Edge rows guard against wrapping: a Sente knight on "06" reaches "14", and the
// jump to the other side must not turn up on file 8 as "83". Rook and bishop, promoted or not,
// answer true for their own square, unlike the stepping pieces and the lance, so the board has to
// refuse a move that goes nowhere.
TEST(Koma, MovementPatterns) {
  for (const auto& c : kPatterns) {
    Piece koma = MakePiece(c.kind, Sq(c.at), c.owner, c.promoted);
    std::set<int> reach;
    for (int code = 0; code < kSquareCount; ++code) {
      if (koma->CanMoveTo(SquareIndex(code))) reach.insert(code);
    }
    EXPECT_EQ(reach, SquareSet(c.reach)) << c.name;
  }
}

// Whether an unpromoted piece of this kind and owner may remain on the square, in board
// coordinates.
struct StandCase {
  const char* name;
  KomaKind kind;
  Side owner;
  const char* at;
  bool mayStand;
};

// Pawn and lance may not stand on the last rank ahead of them, and the knight not on the last two.
// The knight is also barred from files 0 and 8 at any rank, even where its movement pattern still
// has a destination. King, gold, silver, rook and bishop rows show no limit on the last rank.
const StandCase kStanding[] = {
    {"knight Sente rank 2", KE, Sente, "12", true},
    {"knight Sente rank 1", KE, Sente, "11", false},
    {"knight Sente rank 0", KE, Sente, "40", false},
    {"knight Sente file 0", KE, Sente, "04", false},
    {"knight Sente file 8", KE, Sente, "85", false},
    {"knight Sente file 0 own back rank", KE, Sente, "08", false},
    {"knight Sente own back rank", KE, Sente, "48", true},
    {"knight Gote rank 6", KE, Gote, "16", true},
    {"knight Gote rank 7", KE, Gote, "17", false},
    {"knight Gote rank 8", KE, Gote, "48", false},
    {"knight Gote file 8", KE, Gote, "83", false},
    {"knight Gote file 0", KE, Gote, "04", false},
    {"knight Gote centre", KE, Gote, "46", true},
    {"knight Gote own back rank", KE, Gote, "40", true},
    {"pawn Sente rank 0 file 0", FU, Sente, "00", false},
    {"pawn Sente rank 0 file 4", FU, Sente, "40", false},
    {"pawn Sente rank 0 file 8", FU, Sente, "80", false},
    {"pawn Sente rank 1 file 0", FU, Sente, "01", true},
    {"pawn Sente rank 1 file 8", FU, Sente, "81", true},
    {"pawn Sente edge file", FU, Sente, "04", true},
    {"pawn Sente rank 8", FU, Sente, "88", true},
    {"pawn Gote rank 8 file 0", FU, Gote, "08", false},
    {"pawn Gote rank 8 file 8", FU, Gote, "88", false},
    {"pawn Gote rank 7", FU, Gote, "47", true},
    {"pawn Gote rank 0", FU, Gote, "00", true},
    {"lance Sente rank 0", KY, Sente, "40", false},
    {"lance Sente rank 1", KY, Sente, "41", true},
    {"lance Gote rank 8", KY, Gote, "48", false},
    {"lance Gote rank 7", KY, Gote, "87", true},
    {"king Sente rank 0", OU, Sente, "40", true},
    {"gold Sente rank 0", KI, Sente, "00", true},
    {"silver Gote rank 8", GI, Gote, "08", true},
    {"rook Sente rank 0", HI, Sente, "80", true},
    {"bishop Gote rank 8", KA, Gote, "88", true},
};

TEST(Koma, StandingRules) {
  for (const auto& c : kStanding) {
    // The piece stays on "44" while the question names another square, so the answer must come
    // from the argument and not from where the piece is.
    Piece koma = MakePiece(c.kind, Sq("44"), c.owner, false);
    EXPECT_EQ(koma->CanStayUnpromoted(Sq(c.at)), c.mayStand) << c.name;
  }
}

// The mark is separate from the name: it is expected where a promoted piece keeps its unpromoted
// name.
struct NameCase {
  KomaKind kind;
  bool promoted;
  const char* name;
  bool nariMark;
};

// Promoted rook, bishop and pawn change their name and carry no mark, while silver, knight and
// lance keep the name and set it. King and gold have no promoted name and give an empty string,
// not null. Promote itself does not refuse those two kinds, so refusing such a promotion is left
// to the board's move check.
TEST(Koma, NameAndNariMark) {
  const NameCase cases[] = {
      {OU, false, "玉", false}, {OU, true, "", false},    {HI, false, "飛", false},
      {HI, true, "龍", false},  {KA, false, "角", false}, {KA, true, "馬", false},
      {KI, false, "金", false}, {KI, true, "", false},    {GI, false, "銀", false},
      {GI, true, "銀", true},   {KE, false, "桂", false}, {KE, true, "桂", true},
      {KY, false, "香", false}, {KY, true, "香", true},   {FU, false, "歩", false},
      {FU, true, "と", false},
  };
  for (const auto& c : cases) {
    Piece koma = MakePiece(c.kind, Sq("44"), Sente, c.promoted);
    const std::string label = std::string(kKomaNames[c.kind]) + (c.promoted ? " promoted" : "");
    ASSERT_NE(koma->Name(), nullptr) << label;
    EXPECT_STREQ(koma->Name(), c.name) << label;
    EXPECT_EQ(koma->HasNariMark(), c.nariMark) << label;
  }
}

}  // namespace
