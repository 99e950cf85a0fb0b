/*
 * Checks the selection state and the bitmap that SgFlags holds, and the helper that writes to the
 * status bar. A selection is on the board or in a hand: a flag says which, and the square or index
 * beside it outlives that flag, so it counts only while the flag is set. The sequence test builds
 * a new SgFlags for each case, so no case depends on another.
 */
#include "ui/sg_flags.h"

#include <gtest/gtest.h>

#include <QImage>

#include "tk/forms.h"

namespace {

// Masks off the alpha byte, so that a named colour and an image pixel compare by red, green and
// blue only.
QRgb Rgb(TColor color) { return ColorToRgb(color) & 0xFFFFFF; }
QRgb PixelAt(const TBitmap& bitmap, int x, int y) { return bitmap.Image().pixel(x, y) & 0xFFFFFF; }

TEST(SgFlags, StartsWithoutSelectionAndAMenuColouredBitmap) {
  SgFlags flags;
  EXPECT_EQ(flags.BanSelected(), 0);
  EXPECT_EQ(flags.SelectedSquare(), SquareIndex(0));
  EXPECT_EQ(flags.DaiSelected(), 0);
  EXPECT_EQ(flags.DaiIndex(), 0);
  ASSERT_NE(flags.Bitmap(), nullptr);
  EXPECT_EQ(flags.Bitmap()->Width(), 352);
  EXPECT_EQ(flags.Bitmap()->Height(), 362);
  for (auto [x, y] : {std::pair{0, 0}, {351, 0}, {0, 361}, {351, 361}, {176, 181}}) {
    EXPECT_EQ(PixelAt(*flags.Bitmap(), x, y), Rgb(clMenu)) << x << "," << y;
  }
}

TEST(SgFlags, TheGlobalInstanceExistsBeforeMainWithItsBitmap) {
  EXPECT_EQ(sgFlags.Bitmap()->Width(), kBitmapWidth);
  EXPECT_EQ(sgFlags.Bitmap()->Height(), kBitmapHeight);
}

// Includes the values whose flag is off: after SelectDaiIndex(2) and then square 40 the state is
// {1, 40, 0, 2}, with the index still 2.
struct Selection {
  int banSelected;
  int selectedSquare;
  int daiSelected;
  int daiIndex;
};

void ExpectSelection(const SgFlags& flags, const Selection& want) {
  EXPECT_EQ(flags.BanSelected(), want.banSelected);
  EXPECT_EQ(flags.SelectedSquare().Code(), want.selectedSquare);
  EXPECT_EQ(flags.DaiSelected(), want.daiSelected);
  EXPECT_EQ(flags.DaiIndex(), want.daiIndex);
}

// Each select operation sets its own flag, clears the other and leaves the other's value.
TEST(SgFlags, SelectionSequences) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas capture nothing and get the flags to
    // change as an argument.
    void (*steps)(SgFlags&);
    Selection want;
  };
  const Case cases[] = {
      {"hand then board keeps the index",
       [](SgFlags& f) {
         f.SelectDaiIndex(2);
         f.SelectBanSquare(SquareIndex(40));
       },
       {1, 40, 0, 2}},
      {"board then hand keeps the square",
       [](SgFlags& f) {
         f.SelectBanSquare(SquareIndex(40));
         f.SelectDaiIndex(0);
       },
       {0, 40, 1, 0}},
      {"clearing the board leaves a hand selection",
       [](SgFlags& f) {
         f.SelectDaiIndex(3);
         f.ClearBanSelected();
       },
       {0, 0, 1, 3}},
      {"clearing the hand keeps its index",
       [](SgFlags& f) {
         f.SelectDaiIndex(5);
         f.ClearDaiSelected();
       },
       {0, 0, 0, 5}},
      {"clearing the board keeps its square",
       [](SgFlags& f) {
         f.SelectBanSquare(SquareIndex(80));
         f.ClearBanSelected();
       },
       {0, 80, 0, 0}},
      {"the same square twice is one selection",
       [](SgFlags& f) {
         f.SelectBanSquare(SquareIndex(76));
         f.SelectBanSquare(SquareIndex(76));
       },
       {1, 76, 0, 0}},
      {"another square replaces the first",
       [](SgFlags& f) {
         f.SelectBanSquare(SquareIndex(76));
         f.SelectBanSquare(SquareIndex(4));
       },
       {1, 4, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SgFlags flags;
    c.steps(flags);
    ExpectSelection(flags, c.want);
  }
}

TEST(ShowStatusText, SetsTheTextAndSimpleMode) {
  TForm form;
  TStatusBar* bar = form.Make<TStatusBar>(&form);
  // Turns simple mode off first, so that the true found below has to come from ShowStatusText.
  bar->SetSimplePanel(false);
  ShowStatusText(bar, "後手番です");
  EXPECT_EQ(bar->SimpleText(), "後手番です");
  EXPECT_TRUE(bar->SimplePanel());
  ShowStatusText(bar, "");
  EXPECT_EQ(bar->SimpleText(), "");
}

}  // namespace
