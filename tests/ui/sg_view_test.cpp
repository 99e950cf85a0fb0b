// The board turned round and the last move marked: both change only what they say they change.

#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "ui/sg_draw.h"
#include "ui/sg_flags.h"

namespace {

const QRect kBoardRect(4, 40, 320, 320);
const QRect kDaiStrip(0, 0, 32, 360);

// The same game seen from the other side: every piece on the square opposite, with the other
// owner, and the hands exchanged.
Kyokumen Rotated(const Kyokumen& k) {
  Kyokumen r;
  for (int code = 0; code < kSquareCount; ++code) {
    Masu m = k.squares[code];
    m.owner = OtherSide(m.owner);
    r.squares[kSquareCount - 1 - code] = m;
  }
  for (int kind = 0; kind < 8; ++kind) {
    r.hands[0][kind] = k.hands[1][kind];
    r.hands[1][kind] = k.hands[0][kind];
  }
  r.turn = OtherSide(k.turn);
  return r;
}

class ViewTest : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override { sgFlags.Bitmap()->SetPixelRatio(GetParam()); }
  void TearDown() override {
    sgFlags.SetFlipped(false);
    sgFlags.SetMarksLastMove(false);
    sgFlags.Bitmap()->SetPixelRatio(1);
  }
  QRect Device(const QRect& r) const {
    const double s = GetParam();
    return QRect(QPoint(DevicePixel(r.left(), s), DevicePixel(r.top(), s)),
                 QPoint(DevicePixel(r.right() + 1, s) - 1, DevicePixel(r.bottom() + 1, s) - 1));
  }
  QImage Board(SgBan& ban) const {
    DrawBan();
    DrawBanKoma(ban);
    return BitmapImage().copy(Device(kBoardRect));
  }
  QImage Stand(SgBan& ban, Side side) const {
    ClearDai();
    DrawMochiKoma(ban, side);
    return BitmapImage().copy(Device(kDaiStrip));
  }
};

// Turned round, the board shows what the unturned board shows for the rotated game, pixel for
// pixel: Gote's pieces upright at the bottom, each on the square drawn opposite, and Gote's
// hand upright as Sente's is.
TEST_P(ViewTest, FlippedBoardIsTheRotatedGameSeenUnflipped) {
  SgBan game;
  ASSERT_TRUE(PlayMiddleGame(&game));
  SgBan rotated;
  rotated.SetUp(Rotated(game.Position()));
  const QImage expectedBoard = Board(rotated);
  const QImage expectedUpright = Stand(rotated, Sente);
  const QImage expectedTurned = Stand(rotated, Gote);
  sgFlags.SetFlipped(true);
  EXPECT_EQ(Board(game), expectedBoard);
  EXPECT_EQ(Stand(game, Gote), expectedUpright);
  EXPECT_EQ(Stand(game, Sente), expectedTurned);
  sgFlags.SetFlipped(false);
  EXPECT_NE(Board(game), expectedBoard);
}

// The labels run the other way: "１" over the leftmost file, "九" beside the top rank.
TEST_P(ViewTest, FlippedLabelsRunTheOtherWay) {
  const auto fileLabel = [this](int column) {
    return BitmapImage().copy(Device(QRect(292 - 32 * column, 24, 16, 14)));
  };
  const auto rankLabel = [this](int row) {
    return BitmapImage().copy(Device(QRect(334, 72 + 32 * row, 16, 14)));
  };
  DrawBan();
  std::vector<QImage> files, ranks;
  for (int i = 0; i < 9; ++i) files.push_back(fileLabel(i));
  for (int i = 0; i < 9; ++i) ranks.push_back(rankLabel(i));
  sgFlags.SetFlipped(true);
  DrawBan();
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(fileLabel(i), files[8 - i]) << "column " << i;
    EXPECT_EQ(rankLabel(i), ranks[8 - i]) << "row " << i;
  }
  EXPECT_NE(files[0], files[8]);
}

// Marking tints the one square the last move went to and leaves every piece's ink as it was.
TEST_P(ViewTest, LastMoveMarkTintsOnlyItsSquare) {
  SgBan ban;
  ASSERT_TRUE(ban.Move(MakeSquare(6, 6), MakeSquare(6, 5), false));  // ▲７六歩
  const QImage plain = Board(ban);
  sgFlags.SetMarksLastMove(true);
  const QImage marked = Board(ban);
  const QRect square = Device(QRect(276 - 32 * 6 - 4, 56 + 32 * 5 - 40, 32, 32));
  int changedInside = 0;
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x) {
      if (plain.pixel(x, y) == marked.pixel(x, y)) continue;
      ASSERT_TRUE(square.contains(x, y)) << x << "," << y;
      // The piece itself keeps its black.
      ASSERT_NE(plain.pixel(x, y), Rgb(clBlack)) << x << "," << y;
      ++changedInside;
    }
  }
  EXPECT_GT(changedInside, square.width() * square.height() / 2);
  SgBan fresh;  // no move yet: nothing to mark
  sgFlags.SetMarksLastMove(false);
  const QImage start = Board(fresh);
  sgFlags.SetMarksLastMove(true);
  EXPECT_EQ(Board(fresh), start);
}

INSTANTIATE_TEST_SUITE_P(Ratios, ViewTest, ::testing::Values(1.0, 2.0));

// A click means the square drawn under it, whichever way the board is turned.
TEST(ViewMapping, FlippedClicksMeanTheOppositeSquare) {
  for (int x = 20; x < 308; ++x) {
    const int file = BanXToFile(x);
    sgFlags.SetFlipped(true);
    EXPECT_EQ(BanXToFile(x), 8 - file) << x;
    sgFlags.SetFlipped(false);
  }
  for (int y = 56; y < 344; ++y) {
    const int rank = BanYToRank(y);
    sgFlags.SetFlipped(true);
    EXPECT_EQ(BanYToRank(y), 8 - rank) << y;
    sgFlags.SetFlipped(false);
  }
  sgFlags.SetFlipped(true);
  EXPECT_EQ(BanXToFile(21), 0);  // "１" is the left file
  EXPECT_EQ(BanYToRank(57), 8);  // "九" is the top rank
  sgFlags.SetFlipped(false);
}

}  // namespace
