#include <gtest/gtest.h>

#include <string>

#include "kifu/encoding.h"
#include "kifu/notation.h"
#include "record/sashite.h"

namespace {

Sashite Te(KomaKind kind, bool promoted, bool promote, bool couldPromote, SquareIndex from,
           SquareIndex to, Side side = Sente, bool dou = false) {
  Sashite te;
  te.side = side;
  te.kind = kind;
  te.promoted = promoted;
  te.promote = promote;
  te.couldPromote = couldPromote;
  te.from = from;
  te.to = to;
  te.dou = dou;
  return te;
}

struct NameCase {
  KomaKind kind;
  bool promoted;
  const char* name;
};

TEST(Notation, EveryKindPromotedAndNot) {
  const NameCase cases[] = {
      {OU, false, "玉"}, {HI, false, "飛"},  {HI, true, "龍"},  {KA, false, "角"},
      {KA, true, "馬"},  {KI, false, "金"},  {GI, false, "銀"}, {GI, true, "成銀"},
      {KE, false, "桂"}, {KE, true, "成桂"}, {KY, false, "香"}, {KY, true, "成香"},
      {FU, false, "歩"}, {FU, true, "と"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(KifKomaName(c.kind, c.promoted), std::string(c.name)) << c.name;
    // A piece that is already promoted moves without a promotion mark.
    const Sashite te = Te(c.kind, c.promoted, false, false, MakeSquare(4, 4), MakeSquare(4, 3));
    EXPECT_EQ(KifMoveText(te), std::string("５四") + c.name + "(55)") << c.name;
  }
}

struct MoveCase {
  const char* what;
  Sashite te;
  const char* kif;
  const char* marked;
};

TEST(Notation, PromotionSameSquareAndDrops) {
  const SquareIndex s77 = MakeSquare(6, 6), s76 = MakeSquare(6, 5), s88 = MakeSquare(7, 7),
                    s22 = MakeSquare(1, 1), s31 = MakeSquare(2, 0), s45 = MakeSquare(3, 4),
                    s23 = MakeSquare(1, 2);
  const MoveCase cases[] = {
      {"plain move", Te(FU, false, false, false, s77, s76), "７六歩(77)", "▲７六歩(77)"},
      {"promotes", Te(KA, false, true, true, s88, s22), "２二角成(88)", "▲２二角成(88)"},
      {"declines", Te(KA, false, false, true, s88, s22), "２二角(88)", "▲２二角不成(88)"},
      {"same square", Te(GI, false, false, false, s31, s22, Gote, true), "同　銀(31)",
       "△同　銀(31)"},
      {"same square, two-kanji name", Te(GI, true, false, false, s23, s22, Gote, true),
       "同　成銀(23)", "△同　成銀(23)"},
      {"same square, promoting", Te(FU, false, true, true, s23, s22, Sente, true), "同　歩成(23)",
       "▲同　歩成(23)"},
      {"drop", Te(KA, false, false, false, kInHand, s45), "４五角打", "▲４五角打"},
      {"king drop", Te(OU, false, false, false, kInHand, s45, Gote), "４五玉打", "△４五玉打"},
      {"corner squares", Te(KY, false, false, false, MakeSquare(0, 8), MakeSquare(0, 1)),
       "１二香(19)", "▲１二香(19)"},
      {"far corner", Te(KY, false, false, false, MakeSquare(8, 0), MakeSquare(8, 7), Gote),
       "９八香(91)", "△９八香(91)"},
  };
  for (const MoveCase& c : cases) {
    EXPECT_EQ(KifMoveText(c.te), c.kif) << c.what;
    EXPECT_EQ(MarkedMoveText(c.te), c.marked) << c.what;
  }
}

TEST(Notation, RefusedPlyWithoutPieceHasNoName) {
  Sashite te = Te(FU, false, false, false, MakeSquare(4, 4), MakeSquare(4, 3));
  te.known = false;
  EXPECT_EQ(KifMoveText(te), "５四(55)");
}

// Every character the KIF writer can produce goes to Shift_JIS and back unchanged, as the
// two-byte codes code page 932 gives them.
TEST(Encoding, ShiftJisRoundTripOfEveryCharacterWritten) {
  std::string all = "手合割：平手\r\n手数----指手---------消費時間--\r\n0123456789()同　成不打▲△";
  for (int i = 0; i < 9; ++i) all += std::string(FileKanji(i)) + RankKanji(i);
  for (int k = 0; k < kKomaKindCount; ++k) {
    all += KifKomaName(static_cast<KomaKind>(k), false);
    all += KifKomaName(static_cast<KomaKind>(k), true);
  }
  std::string sjis, back;
  std::size_t bad = 0;
  ASSERT_TRUE(Utf8ToCp932(all, &sjis, &bad)) << bad;
  ASSERT_TRUE(Cp932ToUtf8(sjis, &back, &bad)) << bad;
  EXPECT_EQ(back, all);
  std::string pieces;
  ASSERT_TRUE(Utf8ToCp932("７六歩同　", &pieces, &bad));
  EXPECT_EQ(pieces, "\x82\x56\x98\x5A\x95\xE0\x93\xAF\x81\x40");
}

TEST(Encoding, RefusesWhatIsNotText) {
  std::string out;
  std::size_t bad = 0;
  EXPECT_FALSE(Cp932ToUtf8("\x82\x56\x82", &out, &bad));  // cut inside a character
  EXPECT_EQ(bad, 2u);
  EXPECT_FALSE(Utf8ToCp932("\xF0\x9F\x98\x80", &out, &bad));  // no Shift_JIS form
  EXPECT_TRUE(IsValidUtf8("手合割 abc"));
  EXPECT_FALSE(IsValidUtf8("\x82\x56"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // a surrogate
  EXPECT_FALSE(IsValidUtf8("\xE6\x89"));      // cut
}

// The first byte that is not UTF-8 is found wherever it lies among runs of ASCII, which the
// check passes over several bytes at a time.
TEST(Encoding, FindsTheFirstBadByteAmongAscii) {
  for (std::size_t before = 0; before <= 17; ++before) {
    for (const char* bad : {"\x80", "\xFF", "\xE6\x89", "\xC0\xAF"}) {
      const std::string text = std::string(before, 'a') + "歩" + bad + std::string(9, 'b');
      EXPECT_EQ(Utf8ErrorOffset(text), before + 3) << before << " " << bad;
      EXPECT_EQ(Utf8ErrorOffset(std::string(before, 'a') + bad), before) << before;
    }
    EXPECT_EQ(Utf8ErrorOffset(std::string(before, 'a') + "歩" + std::string(before, 'b')),
              std::string::npos);
  }
}

}  // namespace
