// No application object exists in this executable: a bitmap made during static initialisation
// must still work, and system colours fall back to fixed values.
#include "tk/graphics.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

struct StaticPicture {
  StaticPicture() {
    bitmap.SetWidth(352);
    bitmap.SetHeight(362);
    bitmap.Canvas()->Brush()->SetColor(clMenu);
    bitmap.Canvas()->FillRect(Rect(0, 0, 352, 362));
  }
  TBitmap bitmap;
};

StaticPicture picture;

TEST(NoAppTest, BitmapMadeDuringStaticInitialisationIsFilled) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  EXPECT_EQ(picture.bitmap.Width(), 352);
  EXPECT_EQ(picture.bitmap.Height(), 362);
  EXPECT_EQ(picture.bitmap.Image().pixel(351, 361), ColorToRgb(clMenu));
  EXPECT_EQ(picture.bitmap.Image().format(), QImage::Format_RGB32);
}

TEST(NoAppTest, SystemColoursHaveFixedDefaults) {
  struct Case {
    const char* name;
    TColor color;
    std::uint32_t rgb;
  } const cases[] = {
      {"button face", clBtnFace, 0xFFF0F0F0},
      {"3-D light", cl3DLight, 0xFFE3E3E3},
      {"menu", clMenu, 0xFFF0F0F0},
      {"window text", clWindowText, 0xFF000000},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRgb(c.color), c.rgb) << c.name;
}

TEST(NoAppTest, RectanglesAndLinesNeedNoApplication) {
  TBitmap b;
  b.SetWidth(10);
  b.SetHeight(10);
  b.Canvas()->Brush()->SetColor(0x0000FF);
  b.Canvas()->Rectangle(0, 0, 5, 5);
  b.Canvas()->MoveTo(0, 8);
  b.Canvas()->LineTo(9, 8);
  EXPECT_EQ(b.Image().pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(b.Image().pixel(2, 2), 0xFFFF0000u);
  EXPECT_EQ(b.Image().pixel(8, 8), 0xFF000000u);
  EXPECT_EQ(b.Image().pixel(9, 8), 0xFFFFFFFFu);
}

TEST(NoAppTest, SavesPng) {
  const std::string path = ::testing::TempDir() + "tk_noapp.png";
  ASSERT_TRUE(picture.bitmap.SaveToPng(path));
  QImage loaded(QString::fromStdString(path));
  EXPECT_EQ(loaded.size(), picture.bitmap.Image().size());
  EXPECT_EQ(loaded.pixel(10, 10), picture.bitmap.Image().pixel(10, 10));
}

}  // namespace
