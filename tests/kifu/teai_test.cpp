#include <gtest/gtest.h>

#include <string>

#include "kifu/usi.h"
#include "record/teai.h"
#include "rules/sg_ban.h"

namespace {

// The handicaps' starts as SFEN, as other programs list them.
struct Known {
  const char* name;
  const char* sfen;
};

constexpr Known kKnown[] = {
    {"平手", "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1"},
    {"香落ち", "lnsgkgsn1/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    {"右香落ち", "1nsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    {"角落ち", "lnsgkgsnl/1r7/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    {"飛車落ち", "lnsgkgsnl/7b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    {"飛香落ち", "lnsgkgsn1/7b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    {"二枚落ち", "lnsgkgsnl/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    {"三枚落ち", "lnsgkgsn1/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    {"四枚落ち", "1nsgkgsn1/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    {"五枚落ち", "2sgkgsn1/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    {"左五枚落ち", "1nsgkgs2/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    {"六枚落ち", "2sgkgs2/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    {"左七枚落ち", "2sgkg3/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    {"右七枚落ち", "3gkgs2/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    {"八枚落ち", "3gkg3/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    {"十枚落ち", "4k4/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
};

TEST(Teai, EveryHandicapStartsAsOtherProgramsSetItUp) {
  ASSERT_EQ(std::size(kKnown), std::size(kTeai));
  for (const Known& known : kKnown) {
    const Teai* teai = TeaiByName(known.name);
    ASSERT_NE(teai, nullptr) << known.name;
    SgBan ban;
    ban.SetUp(TeaiPosition(*teai));
    std::string sfen, why;
    ASSERT_TRUE(SfenOf(ban.Position(), &sfen, &why)) << known.name;
    EXPECT_EQ(sfen, known.sfen) << known.name;
    // And the position names its handicap back, at any move number.
    Kyokumen later = TeaiPosition(*teai);
    later.ply = 7;
    EXPECT_EQ(TeaiOf(later), teai) << known.name;
  }
}

TEST(Teai, OtherPositionsAndNamesAreNone) {
  Kyokumen gote = Kyokumen::Even();
  gote.turn = Gote;  // the even placement with Gote to move is no handicap
  EXPECT_EQ(TeaiOf(gote), nullptr);
  Kyokumen lance = TeaiPosition(*TeaiByName("香落ち"));
  lance.turn = Sente;
  EXPECT_EQ(TeaiOf(lance), nullptr);
  EXPECT_EQ(TeaiByName("その他"), nullptr);
  EXPECT_EQ(TeaiByName(""), nullptr);
}

}  // namespace
