// Exit and the close box end the message loop. The application's main form is created here
// as the program creates it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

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

// The loop shuts the application down when it ends, so each way out runs in a process of its
// own (see CMakeLists.txt).
TEST(ExitTest, ExitItemEndsTheLoop) {
  StartApplication();
  Application->CreateForm(&SgMainForm);
  ASSERT_EQ(Application->MainForm(), SgMainForm);
  QAction* exit = ExitAction();
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(RunUntilClosed([exit] { exit->trigger(); }));
}

TEST(ExitTest, CloseBoxEndsTheLoop) {
  StartApplication();
  Application->CreateForm(&SgMainForm);
  EXPECT_TRUE(RunUntilClosed([] { SgMainForm->Window()->close(); }));
}

}  // namespace
