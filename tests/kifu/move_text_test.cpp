// A typed move read on a position: the notations players write, the ambiguities KI2's words
// resolve, and the refusals, each a row.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kifu/formats.h"
#include "kifu/move_text.h"

namespace {

// The position after the USI moves, and the last move's destination.
void PlayUsi(const std::string& moves, SgBan* ban, SquareIndex* lastTo) {
  KifuError error;
  ASSERT_TRUE(Import(Format::Usi, "position startpos moves " + moves, ban, &error)) << error.reason;
  *lastTo = ban->History().empty() ? kInHand : ban->History().back().To();
}

// Squares as two digits, shogi's own file and rank: "77" is ７七, "00" a drop.
SquareIndex Sq(const char* fr) {
  return fr[0] == '0' ? kInHand : MakeSquare(fr[0] - '1', fr[1] - '1');
}

struct Row {
  const char* name;
  const char* moves;  // USI, from the even start
  const char* text;
  MoveTextError error;
  const char* from;  // "00" for a drop
  const char* to;
  Promotion promotion;
  Refusal refusal;
  std::vector<std::string> choices;
};

constexpr auto kNone = MoveTextError::None;
constexpr auto kNo = Promotion::Decline;
constexpr auto kYes = Promotion::Promote;
constexpr auto kAsk = Promotion::Unsaid;
constexpr auto kOk = Refusal::None;
// Bishops traded: each side holds one, Sente to move.
constexpr char kTraded[] = "7g7f 3c3d 8h2b+ 3a2b";
// Sente's pawn on １二, the lance beyond it; Gote's rook shuttled meanwhile.
constexpr char kPawnOn12[] = "1g1f 8b7b 1f1e 7b8b 1e1d 8b7b 1d1c 7b8b 1c1b 8b7b";
// Sente's silvers on ６八 and ４八, Gote's pawn just took on ５七.
constexpr char kPawnTook57[] = "7i6h 5c5d 3i4h 5d5e 1g1f 5e5f 9g9f 5f5g";

const Row kRows[] = {
    {"KIF's full-width square", "", "７六歩", kNone, "77", "76", kNo, kOk, {}},
    {"half-width file", "", "7六歩", kNone, "77", "76", kNo, kOk, {}},
    {"both half-width", "", "76歩", kNone, "77", "76", kNo, kOk, {}},
    {"with the mover's mark", "", "▲7六歩", kNone, "77", "76", kNo, kOk, {}},
    {"with KIF's origin", "", "７六歩(77)", kNone, "77", "76", kNo, kOk, {}},
    {"blanks round it", "", "  ７六歩　", kNone, "77", "76", kNo, kOk, {}},
    {"USI", "", "7g7f", kNone, "77", "76", kNo, kOk, {}},
    {"CSA", "", "7776FU", kNone, "77", "76", kNo, kOk, {}},
    {"CSA with its sign", "", "+7776FU", kNone, "77", "76", kNo, kOk, {}},
    {"Gote's mark on Sente's turn",
     "",
     "△３四歩",
     MoveTextError::OtherSide,
     "00",
     "00",
     kNo,
     kOk,
     {}},
    {"Gote's sign on Sente's turn",
     "",
     "-3334FU",
     MoveTextError::OtherSide,
     "00",
     "00",
     kNo,
     kOk,
     {}},
    {"同", "7g7f 3c3d 8h2b+", "同銀", kNone, "31", "22", kNo, kOk, {}},
    {"同 with a full-width blank", "7g7f 3c3d 8h2b+", "△同　銀", kNone, "31", "22", kNo, kOk, {}},
    {"同 before any move", "", "同歩", MoveTextError::NoPrevious, "00", "00", kNo, kOk, {}},
    {"two golds could go",
     "",
     "５八金",
     MoveTextError::Ambiguous,
     "00",
     "58",
     kNo,
     kOk,
     {"５八金右", "５八金左"}},
    {"右 names one", "", "５八金右", kNone, "49", "58", kNo, kOk, {}},
    {"左 names the other", "", "５八金左", kNone, "69", "58", kNo, kOk, {}},
    {"寄 and 上 tell apart", "6i5h 4a4b", "４八金寄", kNone, "58", "48", kNo, kOk, {}},
    {"上", "6i5h 4a4b", "４八金上", kNone, "49", "48", kNo, kOk, {}},
    {"how they move names them",
     "6i5h 4a4b",
     "４八金",
     MoveTextError::Ambiguous,
     "00",
     "48",
     kNo,
     kOk,
     {"４八金上", "４八金寄"}},
    {"同 and a word", kPawnTook57, "同銀右", kNone, "48", "57", kNo, kOk, {}},
    {"同 without one",
     kPawnTook57,
     "同銀",
     MoveTextError::Ambiguous,
     "00",
     "57",
     kNo,
     kOk,
     {"５七銀右", "５七銀左"}},
    {"a word that leaves none", "", "５八金引", MoveTextError::NoPiece, "00", "58", kNo, kOk, {}},
    {"打", kTraded, "４五角打", kNone, "00", "45", kNo, kOk, {}},
    {"a drop no board piece could make", kTraded, "４五角", kNone, "00", "45", kNo, kOk, {}},
    {"USI drop", kTraded, "B*4e", kNone, "00", "45", kNo, kOk, {}},
    {"CSA drop", kTraded, "0045KA", kNone, "00", "45", kNo, kOk, {}},
    {"a drop of a piece not in hand",
     "",
     "P*5e",
     MoveTextError::Refused,
     "00",
     "55",
     kNo,
     Refusal::DropNotInHand,
     {}},
    {"a drop on a piece",
     kTraded,
     "６九角打",
     MoveTextError::Refused,
     "00",
     "69",
     kNo,
     Refusal::DropOccupied,
     {}},
    {"成", "7g7f 3c3d", "２二角成", kNone, "88", "22", kYes, kOk, {}},
    {"不成", "7g7f 3c3d", "２二角不成", kNone, "88", "22", kNo, kOk, {}},
    {"promotion unsaid is asked", "7g7f 3c3d", "２二角", kNone, "88", "22", kAsk, kOk, {}},
    {"USI's +", "7g7f 3c3d", "8h2b+", kNone, "88", "22", kYes, kOk, {}},
    {"USI without + declines", "7g7f 3c3d", "8h2b", kNone, "88", "22", kNo, kOk, {}},
    {"CSA names the promoted piece", "7g7f 3c3d", "8822UM", kNone, "88", "22", kYes, kOk, {}},
    {"CSA names the piece unpromoted", "7g7f 3c3d", "8822KA", kNone, "88", "22", kNo, kOk, {}},
    {"forced promotion unsaid", kPawnOn12, "１一歩", kNone, "12", "11", kYes, kOk, {}},
    {"forced promotion declined",
     kPawnOn12,
     "１一歩不成",
     MoveTextError::Refused,
     "12",
     "11",
     kNo,
     Refusal::PromotionNotAsked,
     {}},
    {"forced promotion left out in USI",
     kPawnOn12,
     "1b1a",
     MoveTextError::Refused,
     "12",
     "11",
     kNo,
     Refusal::PromotionNotAsked,
     {}},
    {"promotion where there is none",
     "",
     "７六歩成",
     MoveTextError::Refused,
     "77",
     "76",
     kYes,
     Refusal::PromotionImpossible,
     {}},
    {"no piece of the kind goes there",
     "",
     "７五歩",
     MoveTextError::NoPiece,
     "00",
     "75",
     kNo,
     kOk,
     {}},
    {"a blocked bishop is no candidate",
     "",
     "５五角",
     MoveTextError::NoPiece,
     "00",
     "55",
     kNo,
     kOk,
     {}},
    {"USI: not the piece's movement",
     "",
     "7g7e",
     MoveTextError::Refused,
     "77",
     "75",
     kNo,
     Refusal::NotItsMovement,
     {}},
    {"USI: blocked", "", "8h4d", MoveTextError::Refused, "88", "44", kNo, Refusal::PathBlocked, {}},
    {"USI: nothing on the origin",
     "",
     "5e5d",
     MoveTextError::Refused,
     "55",
     "54",
     kNo,
     Refusal::NoTurnKoma,
     {}},
    {"own piece on the square",
     "",
     "７九金",
     MoveTextError::Refused,
     "69",
     "79",
     kNo,
     Refusal::OwnKomaOnTarget,
     {}},
    {"CSA: another piece on the origin",
     "",
     "7776KA",
     MoveTextError::NoPiece,
     "00",
     "00",
     kNo,
     kOk,
     {}},
    {"KIF: another piece on the origin",
     "",
     "７六角(77)",
     MoveTextError::NoPiece,
     "00",
     "00",
     kNo,
     kOk,
     {}},
    {"words", "", "hello", MoveTextError::Unreadable, "00", "00", kNo, kOk, {}},
    {"a square alone", "", "７六", MoveTextError::Unreadable, "00", "00", kNo, kOk, {}},
    {"half a USI move", "", "7g7", MoveTextError::Unreadable, "00", "00", kNo, kOk, {}},
    {"text after the move", "", "７六歩です", MoveTextError::Unreadable, "00", "00", kNo, kOk, {}},
    {"nothing", "", "", MoveTextError::Unreadable, "00", "00", kNo, kOk, {}},
};

TEST(MoveText, ReadsWhatPlayersTypeOnThePosition) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    SgBan ban;
    SquareIndex lastTo;
    PlayUsi(row.moves, &ban, &lastTo);
    const TypedMove move = ReadMoveText(ban, row.text, lastTo);
    EXPECT_EQ(move.error, row.error);
    EXPECT_EQ(move.refusal, row.refusal);
    std::vector<std::string> choices = move.choices;
    std::sort(choices.begin(), choices.end());
    std::vector<std::string> expected = row.choices;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(choices, expected);
    if (row.error != kNone && row.error != MoveTextError::Refused) {
      if (row.to[0] != '0') {
        EXPECT_EQ(move.to, Sq(row.to));
      }
      continue;
    }
    EXPECT_EQ(move.from, Sq(row.from));
    EXPECT_EQ(move.to, Sq(row.to));
    EXPECT_EQ(move.promotion, row.promotion);
  }
}

// What the reading says is what the board makes: each move read without an error plays.
TEST(MoveText, EveryMoveReadIsOneTheBoardMakes) {
  for (const Row& row : kRows) {
    if (row.error != kNone) continue;
    SCOPED_TRACE(row.name);
    SgBan ban;
    SquareIndex lastTo;
    PlayUsi(row.moves, &ban, &lastTo);
    const TypedMove move = ReadMoveText(ban, row.text, lastTo);
    const bool made = move.from == kInHand ? ban.Drop(ban.MochiIndexOfKind(move.kind), move.to)
                                           : ban.Move(move.from, move.to, move.promotion == kYes);
    EXPECT_TRUE(made);
  }
}

}  // namespace
