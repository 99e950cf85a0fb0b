// Western notation, each row a position, the move made on it in USI and what the books write.

#include <gtest/gtest.h>

#include <string>

#include "kifu/formats.h"
#include "kifu/move_text.h"
#include "kifu/western.h"

namespace {

struct Row {
  const char* name;
  std::string position;  // USI: "startpos moves ..." or "sfen ..."
  const char* move;      // USI
  const char* western;
};

// Sente's silvers on ６六 and ４六 both reach ５五, and one more is in hand.
constexpr char kTwoSilvers[] = "sfen 4k4/9/9/9/9/3S1S3/9/9/4K4 b S 1";
// Sente's knights on ８五 and ６五 both reach ７三, where Gote has a pawn.
constexpr char kTwoKnights[] = "sfen 4k4/9/2p6/9/1N1N5/9/9/9/4K4 b - 1";
// Sente's dragons on ９五 and １五 both reach ５五 along the rank.
constexpr char kTwoDragons[] = "sfen 4k4/9/9/9/+R7+R/9/9/9/4K4 b - 1";
// A gold on ６八 and a tokin on ４八 both reach ５八: their letters differ.
constexpr char kGoldAndTokin[] = "sfen 4k4/9/9/9/9/9/9/3G1+P3/4K4 b - 1";
// Sente's pawn on １二 before Gote's lance; Gote's rook shuttled meanwhile.
constexpr char kPawnOn12[] = "startpos moves 1g1f 8b7b 1f1e 7b8b 1e1d 8b7b 1d1c 7b8b 1c1b 8b7b";

const Row kRows[] = {
    {"a pawn's step", "startpos", "7g7f", "P-7f"},
    {"Gote's pawn", "startpos moves 7g7f", "3c3d", "P-3d"},
    {"a capture that promotes", "startpos moves 7g7f 3c3d", "8h2b+", "Bx2b+"},
    {"a capture that declines", "startpos moves 7g7f 3c3d", "8h2b", "Bx2b="},
    {"a recapture out of the zone", "startpos moves 7g7f 3c3d 8h2b+", "3a2b", "Sx2b"},
    {"a promoted piece captures", "startpos moves 7g7f 3c3d 8h2b+ 4a3b", "2b1a", "+Bx1a"},
    {"a drop", "startpos moves 7g7f 3c3d 8h2b+ 3a2b", "B*4e", "B*4e"},
    {"two golds reach ５八: the left one", "startpos", "6i5h", "G6i-5h"},
    {"two golds reach ５八: the right one", "startpos", "4i5h", "G4i-5h"},
    {"only one gold reaches ４八", "startpos", "4i4h", "G-4h"},
    {"the king", "startpos", "5i4h", "K-4h"},
    {"a forced promotion", kPawnOn12, "1b1a+", "Px1a+"},
    {"a tokin", std::string(kPawnOn12) + " 1b1a+ 7b8b", "1a2a", "+Px2a"},
    {"two silvers: one moves", kTwoSilvers, "6f5e", "S6f-5e"},
    {"two silvers on the board: a drop needs no origin", kTwoSilvers, "S*5e", "S*5e"},
    {"two knights: one takes and declines", kTwoKnights, "8e7c", "N8ex7c="},
    {"two knights: the other takes and promotes", kTwoKnights, "6e7c+", "N6ex7c+"},
    {"two dragons", kTwoDragons, "9e5e", "+R9e-5e"},
    {"a gold beside a tokin needs no origin", kGoldAndTokin, "6h5h", "G-5h"},
};

TEST(Western, EachMoveAsTheBooksWriteIt) {
  for (const Row& row : kRows) {
    SgBan ban;
    KifuError error;
    ASSERT_TRUE(Import(Format::Usi, "position " + row.position, &ban, &error))
        << row.name << ": " << error.reason;
    const SquareIndex lastTo = ban.History().empty() ? kInHand : ban.History().back().To();
    const TypedMove typed = ReadMoveText(ban, row.move, lastTo);
    ASSERT_EQ(typed.error, MoveTextError::None) << row.name;
    const Sashite te = MakeSashite(ban, typed.from, typed.to, typed.promotion == Promotion::Promote,
                                   typed.kind, lastTo);
    EXPECT_EQ(WesternMoveText(ban, te), row.western) << row.name;
  }
}

}  // namespace
