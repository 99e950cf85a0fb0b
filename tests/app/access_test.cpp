// What assistive technology reads of the window, asked through Qt's accessibility interfaces as
// the bridge to AT-SPI asks them: the board as a table of named cells with the selection and the
// cursor as states, the stands as lists of the pieces in hand, and the announcement after each
// change. (The bus itself is the end-to-end test's.)

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "tk/accessible.h"
#include "ui/sg_clock_panel.h"
#include "ui/sg_flags.h"
#include "ui/sg_lang.h"

namespace {

class AccessTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    form->Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window()));
  }

  static QAccessibleInterface* Of(TPaintBox* box) {
    return QAccessible::queryAccessibleInterface(box->Widget());
  }
  QAccessibleInterface* Cell(int row, int column) const {
    return Of(form->Ban)->tableInterface()->cellAt(row, column);
  }
  std::string CellName(int row, int column) const {
    return Cell(row, column)->text(QAccessible::Name).toStdString();
  }
  static std::vector<std::string> Items(TPaintBox* box) {
    std::vector<std::string> items;
    QAccessibleInterface* list = Of(box);
    for (int i = 0; i < list->childCount(); ++i)
      items.push_back(list->child(i)->text(QAccessible::Name).toStdString());
    return items;
  }
  static std::string Name(TPaintBox* box) { return Of(box)->text(QAccessible::Name).toStdString(); }
  static std::string Read(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString();
  }
  std::string Announced() const { return LastAnnouncement(form.get()); }
};

TEST_F(AccessTest, TheBoardIsATableOfItsSquaresAsDrawn) {
  QAccessibleInterface* board = Of(form->Ban);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->role(), QAccessible::Table);
  EXPECT_EQ(board->text(QAccessible::Name).toStdString(), "盤");
  ASSERT_NE(board->tableInterface(), nullptr);
  EXPECT_EQ(board->tableInterface()->rowCount(), 9);
  EXPECT_EQ(board->tableInterface()->columnCount(), 9);
  EXPECT_EQ(board->childCount(), 81);
  EXPECT_EQ(CellName(0, 0), "９一 後手 香");
  EXPECT_EQ(CellName(1, 7), "２二 後手 角");
  EXPECT_EQ(CellName(4, 4), "５五 空き");
  EXPECT_EQ(CellName(6, 2), "７七 先手 歩");
  EXPECT_EQ(CellName(8, 8), "１九 先手 香");
  QAccessibleInterface* cell = Cell(6, 2);
  EXPECT_EQ(cell->role(), QAccessible::Cell);
  EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 6);
  EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 2);
  EXPECT_EQ(cell->parent(), board);
  EXPECT_EQ(board->indexOfChild(cell), 6 * 9 + 2);
  // The cell lies where the square is drawn, and the square's centre finds it.
  const QPoint centre = form->Ban->Widget()->mapToGlobal(SquarePoint(6, 6));
  EXPECT_TRUE(cell->rect().contains(centre));
  EXPECT_EQ(board->childAt(centre.x(), centre.y()), cell);
}

TEST_F(AccessTest, NamesSelectionAndCursorFollowThePlay) {
  ClickSquare(6, 6);
  EXPECT_TRUE(Cell(6, 2)->state().selected);
  EXPECT_FALSE(Cell(6, 3)->state().selected);
  EXPECT_EQ(Of(form->Ban)->tableInterface()->selectedCellCount(), 1);
  ClickSquare(6, 5);
  EXPECT_FALSE(Cell(6, 2)->state().selected);
  EXPECT_EQ(CellName(6, 2), "７七 空き");
  EXPECT_EQ(CellName(5, 2), "７六 先手 歩");
  EXPECT_EQ(Announced(), "1 ▲７六歩 後手番です");

  // The keyboard's cursor is the focused cell, while the board has the focus.
  QTest::keyClick(form->Ban->Widget(), Qt::Key_Down);  // from ７六 to ７七
  EXPECT_TRUE(Cell(6, 2)->state().focused);
  EXPECT_EQ(Of(form->Ban)->focusChild(), Cell(6, 2));
  QTest::keyClick(form->Ban->Widget(), Qt::Key_Tab);
  EXPECT_FALSE(Cell(6, 2)->state().focused);

  ChooseMenu("実行(&R)", "一手戻す(&B)");
  EXPECT_EQ(CellName(6, 2), "７七 先手 歩");
  EXPECT_EQ(Announced(), "一手戻しました 先手番です");
}

TEST_F(AccessTest, StandsListTheirPiecesWithCounts) {
  EXPECT_EQ(Of(form->Dai0)->role(), QAccessible::List);
  EXPECT_EQ(Name(form->Dai0), "先手の持駒: なし");
  EXPECT_EQ(Items(form->Dai0), (std::vector<std::string>{}));
  // Sente takes a bishop and two pawns; Gote a horse, which goes to its hand as a bishop.
  Play(6, 6, 6, 5);
  Play(2, 2, 2, 3);
  Play(7, 7, 1, 1);  // the hook answers the promotion question Yes
  EXPECT_EQ(Announced(), "3 ▲２二角成 後手番です");
  Play(2, 0, 1, 1);
  EXPECT_EQ(Announced(), "4 △同　銀 先手番です");
  Play(6, 5, 6, 4);
  Play(6, 2, 6, 3);
  Play(6, 4, 6, 3);
  Play(0, 2, 0, 3);
  Play(6, 3, 6, 2);  // promotes: と
  Play(0, 3, 0, 4);
  Play(6, 2, 7, 2);  // と takes the pawn on ８三
  Play(0, 4, 0, 5);
  EXPECT_EQ(Name(form->Dai0), "先手の持駒: 角 1, 歩 2");
  EXPECT_EQ(Items(form->Dai0), (std::vector<std::string>{"角 1", "歩 2"}));
  EXPECT_EQ(Name(form->Dai1), "後手の持駒: 角 1");
  // Picking up a pawn selects the pawns' item; the cursor's piece is the current item.
  Click(form->Dai0, Dai0Point(2));
  ASSERT_EQ(sgFlags.DaiSelected(), 1);
  EXPECT_FALSE(Of(form->Dai0)->child(0)->state().selected);
  EXPECT_TRUE(Of(form->Dai0)->child(1)->state().selected);
}

// The same tree in English, as the catalogue has it, and the moves in Western notation.
// The move list reads as a list of its rows as drawn, the row of the position shown selected,
// and focused while the list has the keyboard's focus.
TEST_F(AccessTest, MoveListReadsItsRowsAndThePositionShown) {
  form->ShowKifuPane(true);
  Play(6, 6, 6, 5);
  Play(2, 2, 2, 3);
  QWidget* widget = form->KifuList->Widget();
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(widget);
  ASSERT_EQ(list->role(), QAccessible::List);
  ASSERT_EQ(list->childCount(), 3);
  EXPECT_EQ(list->child(0)->text(QAccessible::Name).toStdString(), "開始局面");
  EXPECT_EQ(list->child(1)->text(QAccessible::Name).toStdString(), "1 ▲７六歩");
  EXPECT_EQ(list->child(2)->text(QAccessible::Name).toStdString(), "2 △３四歩");
  EXPECT_TRUE(list->child(2)->state().selected);
  form->StepTo(1);
  EXPECT_TRUE(list->child(1)->state().selected);
  EXPECT_FALSE(list->child(2)->state().selected);
  EXPECT_EQ(list->focusChild(), nullptr);
  widget->setFocus();
  QTest::keyClick(widget, Qt::Key_Home);
  EXPECT_EQ(Game().MoveCount(), 0);
  EXPECT_EQ(list->focusChild(), list->child(0));
  EXPECT_TRUE(list->child(0)->state().focused);
}

TEST_F(AccessTest, InEnglishTheNamesAreEnglish) {
  SetLanguage(SgLanguage::English);
  struct Back {
    ~Back() { SetLanguage(SgLanguage::Japanese); }
  } back;
  EXPECT_EQ(CellName(4, 4), "5e empty");
  EXPECT_EQ(CellName(6, 2), "7g sente pawn");
  EXPECT_EQ(CellName(0, 1), "8a gote knight");
  EXPECT_EQ(Name(form->Dai0), "sente's hand: none");
  Play(6, 6, 6, 5);
  Play(2, 2, 2, 3);
  Play(7, 7, 1, 1);  // promotes
  EXPECT_EQ(Announced(), "3 Bx2b+ Gote to move");
  EXPECT_EQ(CellName(1, 7), "2b sente horse");
  EXPECT_EQ(Name(form->Dai0), "sente's hand: bishop 1");
  EXPECT_EQ(Items(form->Dai0), (std::vector<std::string>{"bishop 1"}));
}

// Each change of the game is announced, whatever made it: an open, the steps through the record,
// a move, a capture, a drop, a take-back and a new game.
TEST_F(AccessTest, EveryChangeOfTheGameIsAnnounced) {
  const std::string path = Path("game.kifu");
  WriteAll(path,
           "手合割：平手\r\n手数----指手---------消費時間--\r\n   1 ７六歩(77)\r\n"
           "   2 ３四歩(33)\r\n");
  struct Row {
    const char* name;
    std::function<void()> act;
    const char* said;
  };
  const Row rows[] = {
      {"open", [&] { Open(path); }, "棋譜を読み込みました 先手番です"},
      {"a step back", [&] { ChooseMenu("実行(&R)", "一手戻る(&P)"); }, "1 ▲７六歩 後手番です"},
      {"to the start", [&] { ChooseMenu("実行(&R)", "最初へ(&A)"); }, "開始局面 先手番です"},
      {"to the end", [&] { ChooseMenu("実行(&R)", "最後へ(&E)"); }, "2 △３四歩 先手番です"},
      {"a move", [&] { Play(7, 7, 1, 1); }, "3 ▲２二角成 後手番です"},
      {"a capture", [&] { Play(2, 0, 1, 1); }, "4 △同　銀 先手番です"},
      {"a drop",
       [&] {
         Click(form->Dai0, Dai0Point(0));
         ClickSquare(4, 4);
       },
       "5 ▲５五角打 後手番です"},
      {"a take-back", [&] { ChooseMenu("実行(&R)", "一手戻す(&B)"); }, "一手戻しました 先手番です"},
      {"a new game", [&] { ChooseMenu("ファイル(&F)", "新規(&N)"); }, "新しい対局です 先手番です"},
  };
  for (const Row& row : rows) {
    row.act();
    EXPECT_EQ(Announced(), row.said) << row.name;
  }
}

// The window's own texts read as they are shown: the turn and mode labels, the status text and,
// in a match, each side's clock.
TEST_F(AccessTest, LabelsStatusAndClocksReadAsShown) {
  form->UseTimeSource([] { return Millis{1000}; });
  AnswerMatchDialog();
  ChooseMenu("実行(&R)", "対局(&R)");
  QApplication::processEvents();  // the status bar shows its text once the events are handled
  EXPECT_EQ(Read(form->TurnLabel->Widget()), "先手:1手目");
  EXPECT_EQ(Read(form->ModeLabel->Widget()), "対局モード");
  auto* status = form->StatusBar1->Widget()->findChild<QLabel*>();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(Read(status), "先手番です");
  const SgClockPanel::Texts& sente = form->ClockPanel()->Of(Sente);
  EXPECT_EQ(Read(sente.name->Widget()), "先手");
  EXPECT_EQ(Read(sente.main->Widget()), "10:00");
  EXPECT_EQ(Read(sente.extra->Widget()), "秒読み 30秒");
}

}  // namespace
