// Exit and the close box end the message loop, at once when nothing is unsaved and after the
// question when something is. The application's main form is created here as the program
// creates it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

// Runs the message loop with `step` queued; false when the loop had to be stopped by force.
bool RunUntilClosed(std::function<void()> step) {
  bool forced = false;
  QTimer::singleShot(50, step);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&forced] {
    forced = true;
    QApplication::exit(1);
  });
  guard.start(5000);
  Application->Run();
  return !forced;
}

QAction* ExitAction() {
  for (QAction* top : SgMainForm->Window()->menuBar()->actions()) {
    if (top->text() != QString("ファイル(&F)") || top->menu() == nullptr) continue;
    for (QAction* item : top->menu()->actions()) {
      if (item->text() == QString("終了(&X)")) return item;
    }
  }
  return nullptr;
}

QAction* RunAction(const char* name) {
  for (QAction* top : SgMainForm->Window()->menuBar()->actions()) {
    if (top->text() != QString("実行(&R)") || top->menu() == nullptr) continue;
    for (QAction* item : top->menu()->actions()) {
      if (item->text() == QString(name)) return item;
    }
  }
  return nullptr;
}

// The main form as the program makes it; every box is recorded and answered No.
class ExitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartApplication();
    Application->CreateForm(&SgMainForm);
    ASSERT_EQ(Application->MainForm(), SgMainForm);
    Application->SetMessageBoxHook([this](const std::string& text, const std::string&, int) {
      asked.push_back(text);
      return IDNO;
    });
  }
  void TearDown() override { Application->SetMessageBoxHook(nullptr); }

  std::vector<std::string> asked;
};

// A move by two clicks on the board.
void PlayAMove() {
  QTest::mouseClick(SgMainForm->Ban->Widget(), Qt::LeftButton, Qt::NoModifier, SquarePoint(6, 6));
  QTest::mouseClick(SgMainForm->Ban->Widget(), Qt::LeftButton, Qt::NoModifier, SquarePoint(6, 5));
}

// The loop shuts the application down when it ends, so each way out runs in a process of its
// own (see CMakeLists.txt).
TEST_F(ExitTest, ExitItemEndsTheLoop) {
  QAction* exit = ExitAction();
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(RunUntilClosed([exit] { exit->trigger(); }));
  EXPECT_TRUE(asked.empty());
}

TEST_F(ExitTest, CloseBoxEndsTheLoop) {
  EXPECT_TRUE(RunUntilClosed([] { SgMainForm->Window()->close(); }));
  EXPECT_TRUE(asked.empty());
}

// Answered No, the question lets the program end with the move unsaved.
TEST_F(ExitTest, UnsavedExitAnsweredNoEndsTheLoop) {
  QAction* exit = ExitAction();
  ASSERT_NE(exit, nullptr);
  int moves = -1;
  EXPECT_TRUE(RunUntilClosed([exit, &moves] {
    PlayAMove();
    moves = SgMainForm->Game().MoveCount();
    exit->trigger();
  }));
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(asked, std::vector<std::string>{"棋譜を保存しますか？"});
}

// A match in progress asks as unsaved moves do, even before its first move; its clocks stand
// still while the question is open.
TEST_F(ExitTest, ExitDuringAMatchAsks) {
  QAction* exit = ExitAction();
  QAction* match = RunAction("対局(&R)");
  ASSERT_NE(exit, nullptr);
  ASSERT_NE(match, nullptr);
  std::vector<MatchState> whileAsked;
  Application->SetMessageBoxHook([&](const std::string& text, const std::string&, int) {
    asked.push_back(text);
    whileAsked.push_back(SgMainForm->Match().State());
    return whileAsked.size() == 1 ? IDCANCEL : IDNO;
  });
  MatchState afterCancel = MatchState::Off;
  EXPECT_TRUE(RunUntilClosed([&] {
    AnswerMatchDialog();
    match->trigger();
    exit->trigger();  // cancelled: the match goes on
    afterCancel = SgMainForm->Match().State();
    exit->trigger();
  }));
  EXPECT_EQ(asked, (std::vector<std::string>{"棋譜を保存しますか？", "棋譜を保存しますか？"}));
  EXPECT_EQ(whileAsked, (std::vector<MatchState>{MatchState::Paused, MatchState::Paused}));
  EXPECT_EQ(afterCancel, MatchState::Playing);
}

}  // namespace
