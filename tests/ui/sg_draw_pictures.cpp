// Writes what the board shows, as the window lays it out (Gote's stand, the board, Sente's
// stand), into PNG files of the build folder, so that a person can look at it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "draw_fixture.h"
#include "ui/sg_draw.h"
#include "ui/sg_flags.h"

namespace {

// Draws in Redraw's order and keeps each picture before the next one covers it.
QImage DrawScene(SgBan& ban) {
  DrawBan();
  DrawBanKoma(ban);
  const QImage board = BitmapImage().copy(0, 0, 352, 362);
  ClearDai();
  DrawMochiKoma(ban, Sente);
  const QImage dai0 = BitmapImage().copy(0, 0, 32, 360);
  ClearDai();
  DrawMochiKoma(ban, Gote);
  const QImage dai1 = BitmapImage().copy(0, 0, 32, 360);

  QImage scene(8 + 32 + 8 + 352 + 8 + 32 + 8, 362 + 16, QImage::Format_RGB32);
  scene.fill(QColor::fromRgb(ColorToRgb(clBtnFace)));
  QPainter painter(&scene);
  painter.drawImage(8, 8, dai1);
  painter.drawImage(48, 8, board);
  painter.drawImage(408, 8, dai0);
  return scene;
}

std::string PicturePath(const char* name) { return std::string(REZO_PICTURE_DIR) + "/" + name; }

TEST(DrawPictures, InitialPosition) {
  SgBan ban;
  EXPECT_TRUE(DrawScene(ban).save(QString::fromStdString(PicturePath("initial.png"))));
}

TEST(DrawPictures, MiddleGameWithSelection) {
  SgBan ban;
  ASSERT_TRUE(PlayMiddleGame(&ban));
  ASSERT_EQ(ban.Turn(), Sente);
  sgFlags.SelectBanSquare(MakeSquare(2, 2));
  const QImage board = DrawScene(ban);
  sgFlags.SelectDaiIndex(1);
  const QImage hand = DrawScene(ban);
  sgFlags.ClearDaiSelected();
  EXPECT_TRUE(board.save(QString::fromStdString(PicturePath("middle.png"))));
  EXPECT_TRUE(hand.save(QString::fromStdString(PicturePath("middle_hand.png"))));
}

}  // namespace
