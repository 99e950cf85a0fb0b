// A record of a million plies: the window stays painted, with the busy cursor, while it is read,
// input meanwhile is dropped, and the seven-digit move number shows whole.

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app_fixture.h"
#include "ui/sg_flags.h"

namespace {

using LongRecordTest = AppTest;

TEST_F(LongRecordTest, OpenKeepsTheWindowPaintedAndTheMoveNumberWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("long.kqv").toStdString();
  WriteLongRecord(path, 1000000);
  // Events that arrive while the record is read: the loop must run, under the busy cursor, with
  // the dialog gone.
  int whileBusy = 0;
  bool dialogShown = false;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const QCursor* cursor = QApplication::overrideCursor();
    if (cursor == nullptr || cursor->shape() != Qt::WaitCursor) return;
    ++whileBusy;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QFileDialog*>(w) != nullptr && w->isVisible()) dialogShown = true;
  });
  probe.start(5);
  AnswerFileDialog(path);
  ChooseMenu("ファイル(&F)", "開く(&O)");
  probe.stop();
  EXPECT_EQ(Status(), "棋譜を読み込みました");
  EXPECT_GT(whileBusy, 0) << "no event was handled while the record was read";
  EXPECT_FALSE(dialogShown);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(TurnCaption(), "先手:1000001手目");
  const int right = form->Bevel2->Left() + form->Bevel2->Width();
  EXPECT_LE(form->TurnLabel->Left() + form->TurnLabel->Width(), right);
  EXPECT_LE(form->TurnLabel->Widget()->sizeHint().width(), form->TurnLabel->Width());
  // A short number gets the designed font back.
  ChooseMenu("ファイル(&F)", "新規(&N)");
  EXPECT_EQ(form->TurnLabel->Font()->Height(), kTurnFontHeight);
}

// Input made while the record is read is dropped, not played once it has opened, and the
// status bar says why nothing happened.
TEST_F(LongRecordTest, InputWhileTheRecordIsReadIsDroppedAndSaidToBeBusy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("long.kqv").toStdString();
  WriteLongRecord(path, 1000000);
  bool sent = false;
  std::string statusAfterInput;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const QCursor* cursor = QApplication::overrideCursor();
    if (sent || cursor == nullptr || cursor->shape() != Qt::WaitCursor) return;
    sent = true;
    ShowStatusText(form->StatusBar1, "");
    Play(6, 6, 6, 5);  // 7g7f, Sente's move in the game that opens
    QTest::keyClick(form->Window(), Qt::Key_F, Qt::AltModifier);
    statusAfterInput = Status();
  });
  probe.start(5);
  AnswerFileDialog(path);
  ChooseMenu("ファイル(&F)", "開く(&O)");
  probe.stop();
  ASSERT_TRUE(sent);
  EXPECT_EQ(statusAfterInput, "棋譜を読み込み中のため操作できません");
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Alt+F opened the menu mid-read";
  EXPECT_EQ(Game().MoveCount(), 1000000);
  EXPECT_NE(At(6, 6), nullptr);
  EXPECT_EQ(sgFlags.BanSelected(), 0);
  // Input works again once the record is open.
  Play(6, 6, 6, 5);
  EXPECT_EQ(Game().MoveCount(), 1000001);
}

TEST_F(LongRecordTest, CloseWhileTheRecordIsReadKeepsTheWindow) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("long.kqv").toStdString();
  WriteLongRecord(path, 1000000);
  // The window manager's close button is not user input, so it reaches the window mid-read.
  bool closeSent = false;
  std::string statusAfterClose;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const QCursor* cursor = QApplication::overrideCursor();
    if (closeSent || cursor == nullptr || cursor->shape() != Qt::WaitCursor) return;
    closeSent = true;
    ShowStatusText(form->StatusBar1, "");
    form->Close();
    statusAfterClose = Status();
  });
  probe.start(5);
  AnswerFileDialog(path);
  ChooseMenu("ファイル(&F)", "開く(&O)");
  probe.stop();
  ASSERT_TRUE(closeSent);
  EXPECT_EQ(statusAfterClose, "棋譜を読み込み中のため操作できません");
  EXPECT_TRUE(form->Window()->isVisible());
  EXPECT_EQ(Status(), "棋譜を読み込みました");
  EXPECT_EQ(TurnCaption(), "先手:1000001手目");
}

TEST_F(LongRecordTest, RecordDroppedWhileOneIsReadIsIgnored) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("long.kqv").toStdString();
  WriteLongRecord(path, 1000000);
  const std::string other = dir.filePath("short.kqv").toStdString();
  WriteLongRecord(other, 3);
  // A file manager's drop is not user input either: it arrives mid-read.
  bool dropped = false;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const QCursor* cursor = QApplication::overrideCursor();
    if (dropped || cursor == nullptr || cursor->shape() != Qt::WaitCursor) return;
    dropped = true;
    Drop(form->Window(), {QUrl::fromLocalFile(QString::fromStdString(other))});
  });
  probe.start(5);
  AnswerFileDialog(path);
  ChooseMenu("ファイル(&F)", "開く(&O)");
  probe.stop();
  ASSERT_TRUE(dropped);
  EXPECT_EQ(Game().MoveCount(), 1000000);
  EXPECT_EQ(form->Caption(), path);
  EXPECT_EQ(Status(), "棋譜を読み込みました");
}

}  // namespace
