// The Edit menu: the record and the position to the clipboard, and a record or a position from
// it, opened as File > Open opens a file.

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <string>

#include "app_fixture.h"
#include "kifu/formats.h"
#include "tests/support/ban_check.h"

namespace {

constexpr char kEdit[] = "編集(&E)";
constexpr char kCopyRecord[] = "棋譜をコピー(&C)";
constexpr char kPaste[] = "貼り付け(&V)";

std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }
void SetClipboard(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

class EditTest : public AppTest {
 protected:
  void PlayGame() {
    Play(6, 6, 6, 5);
    Play(2, 2, 2, 3);
    Play(7, 7, 1, 1);  // promotes (the promotion question is answered Yes)
    Play(2, 0, 1, 1);
  }
  // Chooses an item of Edit > 局面をコピー.
  void CopyPosition(const std::string& item) {
    ASSERT_NE(form->KY1, nullptr);
    for (QAction* top : form->Window()->menuBar()->actions()) {
      if (top->text().toStdString() != kEdit) continue;
      for (QAction* sub : top->menu()->actions()) {
        if (sub->menu() == nullptr) continue;
        for (QAction* action : sub->menu()->actions()) {
          if (action->text().toStdString() == item) return action->trigger();
        }
      }
    }
    FAIL() << item;
  }
};

TEST_F(EditTest, EditMenuStandsBetweenRunAndHelp) {
  std::vector<std::string> items;
  for (int i = 0; i < form->EditE1->Count(); ++i)
    items.push_back(form->EditE1->Items(i)->Caption());
  EXPECT_EQ(items, (std::vector<std::string>{kCopyRecord, "局面をコピー(&P)", kPaste}));
}

// The record goes out as KIF in UTF-8 and comes back as the same game, its history included.
TEST_F(EditTest, CopiedRecordPastesAsTheSameGame) {
  PlayGame();
  const std::string played = DescribeBan(Game());
  ChooseMenu(kEdit, kCopyRecord);
  EXPECT_EQ(Status(), "棋譜をコピーしました");
  const std::string kif = Clipboard();
  EXPECT_NE(kif.find("手数----指手"), std::string::npos) << kif;
  EXPECT_NE(kif.find("２二角成(88)"), std::string::npos) << kif;
  ChooseMenu("ファイル(&F)", "新規(&N)");
  ChooseMenu(kEdit, kPaste);
  EXPECT_EQ(Status(), "棋譜を読み込みました");
  EXPECT_EQ(DescribeBan(Game()), played);
  EXPECT_EQ(form->Caption(), "REzo");
  ChooseMenu("実行(&R)", "一手戻す(&B)");
  EXPECT_EQ(Game().MoveCount(), 3);
  ASSERT_EQ(asked.size(), 2u) << "the promotion, then New's question about the unsaved game";
  EXPECT_EQ(asked[1].caption, kLeaveQuestionTitle);
}

// The platform's standard keys: Ctrl+C copies the record, Ctrl+V pastes.
TEST_F(EditTest, StandardKeysCopyAndPaste) {
  PlayGame();
  const std::string played = DescribeBan(Game());
  form->Window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window()));
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Status(), "棋譜をコピーしました");
  ChooseMenu("ファイル(&F)", "新規(&N)");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(DescribeBan(Game()), played);
}

TEST_F(EditTest, PositionIsCopiedAsSfen) {
  PlayGame();
  CopyPosition("SFEN(&S)");
  EXPECT_EQ(Status(), "局面をコピーしました");
  EXPECT_EQ(Clipboard(), "lnsgkg1nl/1r5s1/pppppp1pp/6p2/9/2P6/PP1PPPPPP/7R1/LNSGKGSNL b Bb 5\n");
}

// Each format the library reads pastes, told from the text alone.
TEST_F(EditTest, EveryFormatPastes) {
  PlayGame();
  const std::string played = DescribeBan(Game());
  const struct {
    const char* name;
    const char* text;
  } rows[] = {
      {"kqv", "# \r\n4\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n7 7 1 1 1\r\n2 0 1 1 0\r\n"},
      {"kif", "   1 ７六歩(77)\n   2 ３四歩(33)\n   3 ２二角成(88)\n   4 同　銀(31)\n"},
      {"ki2", "▲７六歩 △３四歩 ▲２二角成 △同銀\n"},
      {"csa", "V2.2\nPI\n+\n+7776FU\n-3334FU\n+8822UM\n-3122GI\n"},
      {"usi", "position startpos moves 7g7f 3c3d 8h2b+ 3a2b\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ChooseMenu("ファイル(&F)", "新規(&N)");
    SetClipboard(row.text);
    ChooseMenu(kEdit, kPaste);
    EXPECT_EQ(Status(), "棋譜を読み込みました");
    EXPECT_EQ(DescribeBan(Game()), played);
  }
}

// Pasted text is outside input: what does not read is refused with the reason, and the game in
// progress stays, a paste of many megabytes included.
TEST_F(EditTest, RefusedPasteSaysWhyAndKeepsTheGame) {
  Play(6, 6, 6, 5);
  leaveAnswer = IDNO;  // the game is not saved first
  const std::string before = DescribeBan(Game());
  std::string ninetyRows;
  for (int i = 0; i < 90; ++i) ninetyRows += "| ・ ・ ・ ・ ・ ・ ・ ・ ・|\n";
  const struct {
    const char* name;
    std::string text;
  } rows[] = {
      {"nothing", ""},
      {"blanks", " \r\n\t\n"},
      {"words", "hello, world\n"},
      {"a broken move", "   1 ７六歩(77)\n   2 ３四猫(33)\n"},
      {"a huge text", std::string(64 << 20, 'x')},
      {"a huge line of moves", "   1 ７六歩(77)\n" + std::string(32 << 20, '7')},
      {"a program's bytes", std::string("\177ELF\2\1\1\0\0\0\n", 11)},
      {"a .kqv count of a billion moves and none", "# \r\n1000000000\r\n"},
      {"a diagram of ninety rows", "後手の持駒：なし\n" + ninetyRows + "先手の持駒：なし\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SetClipboard(row.text);
    ChooseMenu(kEdit, kPaste);
    EXPECT_TRUE(SaysWhy(Status(), kLoadFailed)) << row.name;
    EXPECT_EQ(DescribeBan(Game()), before);
  }
}

// A paste replaces the game in progress, so it asks first as Exit does; Cancel keeps the game.
TEST_F(EditTest, PasteOverAnUnsavedGameAsksFirst) {
  Play(6, 6, 6, 5);
  const std::string before = DescribeBan(Game());
  SetClipboard("position startpos moves 2g2f\n");
  leaveAnswer = IDCANCEL;
  ChooseMenu(kEdit, kPaste);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "棋譜を保存しますか？");
  EXPECT_EQ(asked[0].caption, kLeaveQuestionTitle);
  EXPECT_EQ(asked[0].flags, MB_YESNOCANCEL | MB_DEFBUTTON1);
  EXPECT_EQ(DescribeBan(Game()), before);
  leaveAnswer = IDNO;
  ChooseMenu(kEdit, kPaste);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(Game().MoveCount(), 1);
  EXPECT_NE(At(1, 5), nullptr);  // 2f
  ChooseMenu(kEdit, kPaste);
  EXPECT_EQ(asked.size(), 2u) << "the pasted game is not unsaved";
}

}  // namespace
