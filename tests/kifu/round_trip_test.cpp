#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "kifu/formats.h"
#include "kifu/kqv.h"
#include "tests/record/random_game.h"
#include "tests/support/save_text.h"

namespace {

struct Mix {
  bool capture = false, promote = false, drop = false, kingCapture = false, kingDrop = false;
};

// Random games on this board's rules, king captures and king drops included, exported to
// each format with moves and read back, give the same record byte for byte.
TEST(RoundTrip, RandomGamesThroughEveryFormatGiveTheSameRecord) {
  Mix seen;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SgBan game;
    ASSERT_TRUE(random_game::Play(&game, 150 + static_cast<int>(seed) * 5, seed));
    const std::string record = SaveText(game);
    SgBan replayed;
    KqvReport report;
    std::vector<Sashite> plies;
    ReplayKqv(record, &replayed, &report, &plies, false);
    ASSERT_EQ(plies.size(), game.History().size());
    bool kingDrop = false;
    for (const Sashite& te : plies) {
      seen.promote |= te.promote;
      seen.drop |= te.IsDrop();
      seen.kingCapture |= te.capturesKing;
      kingDrop |= te.IsDrop() && te.kind == OU;
    }
    seen.kingDrop |= kingDrop;
    for (const MoveKoma& m : game.History()) seen.capture |= m.Captures();
    for (Format format :
         {Format::Kif, Format::Kifu, Format::Ki2, Format::Ki2u, Format::Csa, Format::Usi}) {
      std::string exported;
      KifuError error;
      const bool written = Export(format, plies, replayed, &exported, &error);
      if (format == Format::Usi && kingDrop) {
        EXPECT_FALSE(written) << "seed " << seed;
        continue;
      }
      ASSERT_TRUE(written) << "seed " << seed << ": " << error.reason;
      // CSA and USI write bare plies without a record: every export is what a record of them
      // writes.
      Kifu kifu;
      for (const Sashite& te : plies) kifu.main.moves.push_back({te, -1});
      std::string fromRecord;
      ASSERT_TRUE(WriteKifu(format, kifu, &fromRecord, &error, nullptr));
      EXPECT_EQ(fromRecord, exported) << "seed " << seed;
      SgBan imported;
      ASSERT_TRUE(Import(format, exported, &imported, &error))
          << "seed " << seed << " format " << static_cast<int>(format) << " line " << error.line
          << ": " << error.reason << ": " << error.text;
      EXPECT_EQ(SaveText(imported), record) << "seed " << seed;
    }
  }
  // The games cover what the formats must carry.
  EXPECT_TRUE(seen.capture && seen.promote && seen.drop && seen.kingCapture && seen.kingDrop);
}

}  // namespace
