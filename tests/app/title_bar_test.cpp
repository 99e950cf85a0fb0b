// The title bar that fixed-size windows carry on Wayland: no maximise button (maximising a window
// that keeps its size gets the program cut off by the compositor), the whole title, and buttons
// that do what the window system's would. Runs as a client of weston only.

#include <QAbstractButton>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "app_fixture.h"

namespace {

QWidget* Bar(QWidget* window) { return window->findChild<QWidget*>("titleBar"); }

// The names of the buttons the bar shows.
QStringList Buttons(QWidget* bar) {
  QStringList names;
  for (QToolButton* button : bar->findChildren<QToolButton*>()) {
    if (button->isVisible()) names << button->objectName();
  }
  return names;
}

QToolButton* Button(QWidget* window, const char* name) {
  QWidget* bar = Bar(window);
  return bar ? bar->findChild<QToolButton*>(name) : nullptr;
}

// No title bar of the toolkit's (it draws a maximise button) and ours across the top, with
// `buttons` and the whole title in it; the window's contents lie below it.
void ExpectOwnBar(QWidget* window, const QStringList& buttons) {
  ASSERT_NE(window->windowHandle(), nullptr);
  EXPECT_TRUE(window->windowHandle()->frameMargins().isNull())
      << window->windowHandle()->frameMargins().top();
  QWidget* bar = Bar(window);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->geometry(), QRect(0, 0, window->width(), bar->height()));
  EXPECT_EQ(window->contentsMargins().top(), bar->height());
  EXPECT_EQ(Buttons(bar), buttons);
  auto* title = bar->findChild<QLabel*>("title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), window->windowTitle());
  EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()));
  for (const QString& name : buttons) {
    const QRect button = Button(window, name.toLatin1().constData())->geometry();
    EXPECT_LE(title->geometry().right(), button.left()) << name.toStdString();
    EXPECT_LE(button.right(), bar->width()) << name.toStdString();
  }
}

class TitleBarTest : public AppTest {
 protected:
  QMainWindow* Window() const { return form->Window(); }
};

TEST_F(TitleBarTest, BoardOffersMinimiseAndCloseAndNoMaximise) {
  ASSERT_NO_FATAL_FAILURE(ExpectOwnBar(Window(), {"minimise", "close"}));
  EXPECT_GE(Window()->menuBar()->y(), Bar(Window())->height());
  EXPECT_EQ(form->ClientWidth(), 539);
}

TEST_F(TitleBarTest, PromotionBoxOffersCloseAloneWhichAnswersNo) {
  Application->SetMessageBoxHook(nullptr);
  Play(6, 6, 6, 5);
  Play(8, 2, 8, 3);
  bool seen = false;
  WhenModal("QMessageBox", [&](QWidget* box) {
    seen = true;
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("成/不成の選択"));
    ExpectOwnBar(box, {"close"});
    if (QToolButton* close = Button(box, "close")) QTest::mouseClick(close, Qt::LeftButton);
    // Where the bar failed to close it, the box is answered Yes, which the checks below catch.
    if (box->isVisible()) static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
  });
  Play(7, 7, 2, 2);
  EXPECT_TRUE(seen);
  ASSERT_NE(At(2, 2), nullptr);
  EXPECT_FALSE(At(2, 2)->IsPromoted());
}

// The close button goes through the question about unsaved moves, as the window system's does.
TEST_F(TitleBarTest, CloseButtonAsksBeforeTheBoardCloses) {
  Play(6, 6, 6, 5);
  QToolButton* close = Button(Window(), "close");
  ASSERT_NE(close, nullptr);
  answer = IDCANCEL;
  QTest::mouseClick(close, Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(Window()->isVisible());
  answer = IDNO;
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_FALSE(Window()->isVisible());
}

// A title longer than the room left of the buttons keeps its end, the file's name.
TEST_F(TitleBarTest, LongTitleKeepsItsEndAndTheButtons) {
  const std::string path = "/home/player/games/" + std::string(80, 'a') + "/game.kqv";
  form->SetCaption(path);
  QWidget* bar = Bar(Window());
  ASSERT_NE(bar, nullptr);
  auto* title = bar->findChild<QLabel*>("title");
  EXPECT_TRUE(title->text().endsWith("/game.kqv")) << title->text().toStdString();
  EXPECT_TRUE(title->text().startsWith(QChar(0x2026))) << title->text().toStdString();
  EXPECT_LE(title->geometry().right(), Button(Window(), "minimise")->x());
  EXPECT_LE(Button(Window(), "close")->geometry().right(), bar->width());
  EXPECT_EQ(form->ClientWidth(), 539);
}

// A drag on the bar hands the move to the compositor and minimising asks it to hide the window;
// neither changes the window's size, and the compositor keeps the program.
TEST_F(TitleBarTest, DragAndMinimiseKeepTheWindowAsItIs) {
  const QSize size = Window()->size();
  QWidget* bar = Bar(Window());
  QToolButton* minimise = Button(Window(), "minimise");
  ASSERT_NE(minimise, nullptr);
  const QPoint at(bar->width() / 3, bar->height() / 2);
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseMove(bar, at + QPoint(40, 30));
  QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, at + QPoint(40, 30));
  QTest::mouseClick(minimise, Qt::LeftButton);
  QTest::qWait(300);
  EXPECT_EQ(Window()->size(), size);
  EXPECT_FALSE(Window()->windowState() & Qt::WindowMaximized);
}

}  // namespace
