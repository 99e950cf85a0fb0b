// The window among others on the desktop: the dialogs belong to the main window, the promotion
// box is wide enough for its title, and the fixed-size window cannot be maximised. These run on
// the offscreen platform and, in the Wayland check, on weston.

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include "app_fixture.h"

namespace {

class WindowTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Application->SetMessageBoxHook(nullptr);  // the real boxes
  }

  // Plays up to the bishop's optional promotion and answers the box with `act`.
  void AskPromotion(std::function<void(QMessageBox*)> act) {
    Play(6, 6, 6, 5);
    Play(8, 2, 8, 3);
    WhenModal("QMessageBox", [act](QWidget* w) {
      auto* box = static_cast<QMessageBox*>(w);
      act(box);
      box->button(QMessageBox::Yes)->click();
    });
    Play(7, 7, 2, 2);
  }

  QWindow* MainWindow() const { return form->Window()->windowHandle(); }
};

TEST_F(WindowTest, PromotionBoxBelongsToTheBoardAndShowsItsWholeTitle) {
  bool seen = false;
  AskPromotion([&](QMessageBox* box) {
    seen = true;
    ASSERT_NE(box->windowHandle(), nullptr);
    EXPECT_EQ(box->windowHandle()->transientParent(), MainWindow());
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("成/不成の選択"));
    // A title bar centres the title between its corners, which hold the icon on one side and
    // up to three buttons (77 pixels) on the other: the box leaves that room on both sides.
    QFont titleFont = QApplication::font();
    titleFont.setPixelSize(14);
    const int title = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle());
    EXPECT_GE(box->width(), title + 2 * 77) << title;
  });
  EXPECT_TRUE(seen);
  EXPECT_TRUE(At(2, 2) && At(2, 2)->IsPromoted());
}

TEST_F(WindowTest, FileDialogBelongsToTheBoard) {
  bool seen = false;
  WhenModal("QFileDialog", [&](QWidget* dialog) {
    seen = true;
    ASSERT_NE(dialog->windowHandle(), nullptr);
    EXPECT_EQ(dialog->windowHandle()->transientParent(), MainWindow());
    static_cast<QDialog*>(dialog)->reject();
  });
  ChooseMenu("ファイル(&F)", "開く(&O)");
  EXPECT_TRUE(seen);
}

// The window system may still offer maximising (a title bar drawn by the toolkit always shows
// the button); the fixed-size window stays as it is.
TEST_F(WindowTest, FixedSizeWindowRefusesToBeMaximised) {
  const QSize size = form->Window()->size();
  MainWindow()->setWindowStates(Qt::WindowMaximized);  // what the title bar's button does
  QTest::qWait(100);
  EXPECT_FALSE(form->Window()->windowState() & Qt::WindowMaximized);
  EXPECT_FALSE(MainWindow()->windowStates() & Qt::WindowMaximized);
  EXPECT_EQ(form->Window()->size(), size);
}

}  // namespace
