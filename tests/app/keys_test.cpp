// Keyboard play: the keys go where the focus is, as a real keyboard's do, from the window as it
// opens; the cursor shows only once a key was used.

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include "app_fixture.h"
#include "ui/sg_draw.h"
#include "ui/sg_flags.h"

namespace {

class KeysTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    form->Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window()));
  }

  // The window's focus; a box that closed gives the window back its activation first.
  QWidget* Focus() const {
    if (!form->Window()->isActiveWindow()) {
      form->Window()->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(form->Window()));
    }
    return QApplication::focusWidget();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(Focus(), nullptr);
    QTest::keyClick(Focus(), key, modifiers);
  }
  // Arrows from where the cursor stands to the square, then Enter.
  void KeyTo(int file, int rank) {
    const SquareIndex at = sgFlags.CursorSquare();
    for (int f = FileOf(at); f < file; ++f) Key(Qt::Key_Left);
    for (int f = FileOf(at); f > file; --f) Key(Qt::Key_Right);
    for (int r = RankOf(at); r < rank; ++r) Key(Qt::Key_Down);
    for (int r = RankOf(at); r > rank; --r) Key(Qt::Key_Up);
    ASSERT_EQ(sgFlags.CursorSquare(), MakeSquare(file, rank));
    Key(Qt::Key_Return);
  }
  void KeyPlay(int fromFile, int fromRank, int toFile, int toRank) {
    KeyTo(fromFile, fromRank);
    KeyTo(toFile, toRank);
  }

  // Pixels of the cursor's colour in a box's picture, inside `area` (device pixels).
  static int CursorPixels(TPaintBox* box, QRect area = {}) {
    const QImage& picture = *box->Canvas()->Image();
    if (area.isNull()) area = picture.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        n += (picture.pixel(x, y) & 0xFFFFFF) == (ColorToRgb(kCursorColor) & 0xFFFFFF);
      }
    }
    return n;
  }
  static QRect SquareArea(int file, int rank) {
    return {276 - 32 * file + 1, 56 + 32 * rank + 1, 31, 31};
  }
};

TEST_F(KeysTest, BoardHasTheFocusAndNoCursorShowsUntilAKeyIsUsed) {
  EXPECT_EQ(Focus(), form->Ban->Widget());
  EXPECT_EQ(sgFlags.CursorSquare(), MakeSquare(4, 4));
  for (TPaintBox* box : {form->Ban, form->Dai0, form->Dai1}) EXPECT_EQ(CursorPixels(box), 0);

  Key(Qt::Key_Right);
  EXPECT_EQ(sgFlags.CursorSquare(), MakeSquare(3, 4));
  const int shown = CursorPixels(form->Ban, SquareArea(3, 4));
  EXPECT_GE(shown, 4 * 2 * 27);  // two pixels thick on all four sides
  EXPECT_EQ(CursorPixels(form->Ban), shown);
  // The outline leaves the piece inside alone.
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  EXPECT_EQ(CursorPixels(form->Ban), shown);
  EXPECT_EQ(CursorPixels(form->Ban, SquareArea(3, 6).adjusted(4, 4, -4, -4)), 0);

  // A click hides it and takes the cursor along.
  ClickSquare(6, 6);
  EXPECT_EQ(CursorPixels(form->Ban), 0);
  EXPECT_EQ(sgFlags.CursorSquare(), MakeSquare(6, 6));
  Key(Qt::Key_Up);
  EXPECT_EQ(CursorPixels(form->Ban, SquareArea(6, 5)), shown);
}

TEST_F(KeysTest, TabGoesBoardThenSentesStandThenGotesAndRound) {
  TPaintBox* const order[] = {form->Ban, form->Dai0, form->Dai1, form->Ban};
  for (int i = 1; i < 4; ++i) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), order[i]->Widget()) << i;
  }
  for (int i = 2; i >= 0; --i) {
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), order[i]->Widget()) << i;
  }
  // Each box shows the cursor only while it has the focus: an empty stand still shows where.
  Key(Qt::Key_Tab);
  EXPECT_EQ(CursorPixels(form->Ban), 0);
  EXPECT_GT(CursorPixels(form->Dai0), 0);
  EXPECT_EQ(CursorPixels(form->Dai1), 0);
}

// Tab reaches the stands by whose they are: Sente's first, on the right as designed and on the
// left once the board is turned round, and back again when it is turned back. The cursor shows
// in the stand with the focus, at its first piece's place, which turned round is at the bottom.
TEST_F(KeysTest, TabGoesToSentesStandFirstInBothOrientations) {
  struct Row {
    const char* name;
    bool flipped;
    TPaintBox* sente;
    TPaintBox* gote;
    QRect first;  // the empty stand's first place, where Sente's cursor shows
  };
  const Row rows[] = {
      {"turned round", true, form->Dai1, form->Dai0, {7, 335, 20, 20}},
      {"as designed", false, form->Dai0, form->Dai1, {5, 5, 20, 20}},
  };
  for (const Row& row : rows) {
    ChooseMenu("表示(&V)", "盤面反転(&F)");
    ASSERT_EQ(sgFlags.Flipped(), row.flipped) << row.name;
    ASSERT_EQ(Focus(), form->Ban->Widget()) << row.name;
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), row.sente->Widget()) << row.name;
    EXPECT_GT(CursorPixels(row.sente, row.first), 0) << row.name;
    EXPECT_EQ(CursorPixels(row.sente), CursorPixels(row.sente, row.first)) << row.name;
    EXPECT_EQ(CursorPixels(form->Ban), 0) << row.name;
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), row.gote->Widget()) << row.name;
    EXPECT_EQ(CursorPixels(row.sente), 0) << row.name;
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), form->Ban->Widget()) << row.name;
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), row.gote->Widget()) << row.name;
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), row.sente->Widget()) << row.name;
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(Focus(), form->Ban->Widget()) << row.name;
  }
}

// With the move list beside the board, Tab goes on from Gote's stand to the list, and round.
TEST_F(KeysTest, TabReachesTheMoveListWhenItIsShown) {
  form->ShowKifuPane(true);
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  ASSERT_EQ(Focus(), form->Dai1->Widget());
  Key(Qt::Key_Tab);
  EXPECT_EQ(Focus(), form->KifuList->Widget());
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Focus(), form->Dai1->Widget());
}

TEST_F(KeysTest, EscapeCancelsTheSelection) {
  KeyTo(6, 6);
  EXPECT_EQ(sgFlags.BanSelected(), 1);
  EXPECT_TRUE(ShowsWhite(6, 6));
  Key(Qt::Key_Escape);
  EXPECT_EQ(sgFlags.BanSelected(), 0);
  EXPECT_FALSE(ShowsWhite(6, 6));
  EXPECT_EQ(Game().MoveCount(), 0);
}

// ▲７六歩 △３四歩 ▲２二角成 (the promotion box answered by its keys) △同銀 ▲４五角打, and
// Gote's pawn takes back and drops, Space serving as Enter does.
TEST_F(KeysTest, AShortGameFromTheKeysAlone) {
  Application->SetMessageBoxHook(nullptr);  // the real promotion box
  KeyPlay(6, 6, 6, 5);
  KeyPlay(2, 2, 2, 3);
  bool asked = false;
  WhenModal("QMessageBox", [&asked](QWidget* box) {
    asked = true;
    QTest::keyClick(box, Qt::Key_Return);  // Yes is the default button
  });
  KeyPlay(7, 7, 1, 1);
  EXPECT_TRUE(asked);
  ASSERT_NE(At(1, 1), nullptr);
  EXPECT_TRUE(At(1, 1)->IsPromoted());
  EXPECT_EQ(Game().Mochi(Sente)->size(), 1u);
  EXPECT_EQ(Focus(), form->Ban->Widget());

  KeyPlay(2, 0, 1, 1);
  ASSERT_EQ(Game().Mochi(Gote)->size(), 1u);
  EXPECT_EQ(Game().Mochi(Gote)->front()->Kind(), KA);

  // The drop: Tab to Sente's stand, Enter picks the bishop up and hands the focus back.
  Key(Qt::Key_Tab);
  ASSERT_EQ(Focus(), form->Dai0->Widget());
  Key(Qt::Key_Return);
  EXPECT_EQ(sgFlags.DaiSelected(), 1);
  EXPECT_EQ(Focus(), form->Ban->Widget());
  KeyTo(3, 4);
  ASSERT_NE(At(3, 4), nullptr);
  EXPECT_EQ(At(3, 4)->Kind(), KA);
  EXPECT_EQ(At(3, 4)->Owner(), Sente);
  EXPECT_TRUE(Game().Mochi(Sente)->empty());
  EXPECT_EQ(Game().MoveCount(), 5);

  // Gote drops its bishop from the stand on the left, by Shift+Tab and Space.
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(Focus(), form->Dai1->Widget());
  Key(Qt::Key_Space);
  EXPECT_EQ(sgFlags.DaiSelected(), 1);
  KeyTo(5, 4);
  ASSERT_NE(At(5, 4), nullptr);
  EXPECT_EQ(At(5, 4)->Owner(), Gote);
  EXPECT_EQ(Game().MoveCount(), 6);
  EXPECT_EQ(Status(), "先手番です");
}

TEST_F(KeysTest, StandCursorGoesByPieceInTheDirectionTheStandFills) {
  // Both sides hold a bishop and a pawn, in that order.
  Play(6, 6, 6, 5);
  Play(2, 2, 2, 3);
  Play(7, 7, 1, 1);
  Play(2, 0, 1, 1);
  Play(6, 5, 6, 4);
  Play(6, 2, 6, 3);
  Play(6, 4, 6, 3);
  Play(7, 1, 6, 1);
  Play(6, 3, 6, 2);
  Play(6, 1, 6, 2);
  ASSERT_EQ(Game().Mochi(Sente)->size(), 2u);
  ASSERT_EQ(Game().Mochi(Gote)->size(), 2u);
  Key(Qt::Key_Tab);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);  // stays on the last piece
  Key(Qt::Key_Return);
  ASSERT_EQ(sgFlags.DaiSelected(), 1);
  EXPECT_EQ(sgFlags.DaiIndex(), 1);
  EXPECT_EQ(Game().Mochi(Sente)->back()->Kind(), FU);
  ASSERT_EQ(Focus(), form->Ban->Widget());
  Key(Qt::Key_Escape);
  EXPECT_EQ(sgFlags.DaiSelected(), 0);
  // On Gote's stand the next piece lies above: Up goes to it, Down comes back.
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(Focus(), form->Dai1->Widget());
  Key(Qt::Key_Up);
  EXPECT_EQ(sgFlags.DaiCursor(Gote), 1);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  EXPECT_EQ(sgFlags.DaiCursor(Gote), 0);
  Key(Qt::Key_Return);  // not Gote's turn: nothing
  EXPECT_EQ(sgFlags.DaiSelected(), 0);
  EXPECT_EQ(Focus(), form->Dai1->Widget());
}

// Turned round, the arrows still go the way they point on the screen, the cursor is drawn on the
// square it stands on, and the right stand is Gote's.
TEST_F(KeysTest, TurnedRoundTheArrowsFollowThePicture) {
  ChooseMenu("表示(&V)", "盤面反転(&F)");
  ASSERT_TRUE(sgFlags.Flipped());
  Key(Qt::Key_Left);  // toward file １, drawn on the left
  Key(Qt::Key_Up);    // toward rank 九, drawn at the top
  EXPECT_EQ(sgFlags.CursorSquare(), MakeSquare(3, 5));
  // ４六 is drawn where ６四 is in the designed picture.
  EXPECT_GT(CursorPixels(form->Ban, SquareArea(5, 3)), 0);
  EXPECT_EQ(CursorPixels(form->Ban), CursorPixels(form->Ban, SquareArea(5, 3)));

  // Bishops exchanged; on Gote's turn its stand, now the right one, is the second after the
  // board, Sente's on the left the first.
  Play(2, 2, 2, 3);  // clicks mean the squares drawn under them: ▲７六歩
  ASSERT_NE(At(6, 5), nullptr);
  Play(6, 6, 6, 5);  // △３四歩
  Play(1, 1, 7, 7);  // ▲２二角成 (the hook answers Yes)
  Play(6, 8, 7, 7);  // △同銀
  ASSERT_EQ(Game().Mochi(Gote)->size(), 1u);
  Play(8, 2, 8, 3);  // ▲１六歩
  ASSERT_EQ(Game().Turn(), Gote);
  Key(Qt::Key_Tab);
  ASSERT_EQ(Focus(), form->Dai1->Widget());
  Key(Qt::Key_Tab);
  ASSERT_EQ(Focus(), form->Dai0->Widget());
  Key(Qt::Key_Return);
  EXPECT_EQ(sgFlags.DaiSelected(), 1);
  EXPECT_EQ(Focus(), form->Ban->Widget());
}

// The line box of typed moves: types each line in turn into it, with Enter, and records what
// the box said under it after each (nothing once it closed); Escape closes it after the last.
struct TypedLines {
  std::vector<std::string> said;
  bool opened = false;
  std::string started;  // the line the box opened with
};

void TypeInto(const std::vector<std::string>& lines, TypedLines* seen) {
  WhenModal("QDialog", [lines, seen](QWidget* box) {
    seen->opened = true;
    auto* line = box->findChild<QLineEdit*>("line");
    auto* reason = box->findChild<QLabel*>("reason");
    ASSERT_NE(line, nullptr);
    ASSERT_NE(reason, nullptr);
    seen->started = line->text().toStdString();
    for (const std::string& text : lines) {
      if (!box->isVisible()) break;
      // The first goes after the line the box opened with; each other replaces the line. Kanji
      // come from an input method, which commits what was composed.
      if (&text != &lines.front()) line->selectAll();
      QInputMethodEvent typed;
      typed.setCommitString(QString::fromStdString(text));
      QApplication::sendEvent(line, &typed);
      QTest::keyClick(line, Qt::Key_Return);
      seen->said.push_back(box->isVisible() ? reason->text().toStdString() : "");
    }
    if (box->isVisible()) QTest::keyClick(line, Qt::Key_Escape);
  });
}

TEST_F(KeysTest, TypedMovesFromTheMenuPlayOrSayWhyNot) {
  TypedLines seen;
  TypeInto({"７六", "△３四歩", "76歩"}, &seen);
  ChooseMenu("実行(&R)", "指し手入力(&I)");
  ASSERT_TRUE(seen.opened);
  EXPECT_EQ(seen.said,
            (std::vector<std::string>{"指し手として読めません", "いまは先手の手番です", ""}));
  ASSERT_NE(At(6, 5), nullptr);
  EXPECT_EQ(Game().MoveCount(), 1);
  EXPECT_EQ(form->Review().Steps().size(), 1u) << "the move is in the record";
  EXPECT_EQ(Status(), "後手番です");

  // The ambiguity names the words that tell the golds apart; the box stays until one is given.
  seen = {};
  TypeInto({"５二金", "５二金左"}, &seen);
  ChooseMenu("実行(&R)", "指し手入力(&I)");
  EXPECT_EQ(seen.said,
            (std::vector<std::string>{"５二へ行ける金が2枚あります: ５二金左、５二金右", ""}));
  // Gote's own left is the gold on ４一.
  ASSERT_NE(At(4, 1), nullptr);
  EXPECT_EQ(At(4, 1)->Kind(), KI);
  EXPECT_EQ(At(3, 0), nullptr);
}

TEST_F(KeysTest, ADigitOnTheBoardStartsATypedMove) {
  TypedLines seen;
  TypeInto({"六歩"}, &seen);
  Key(Qt::Key_7);
  EXPECT_EQ(seen.started, "7");
  ASSERT_NE(At(6, 5), nullptr);
  EXPECT_EQ(At(6, 5)->Kind(), FU);
  // Escape leaves the game as it was.
  seen = {};
  TypeInto({}, &seen);
  Key(Qt::Key_3);
  EXPECT_TRUE(seen.opened);
  EXPECT_EQ(Game().MoveCount(), 1);
}

// An optional promotion the text leaves unsaid is asked, as a click asks it; a drop, a capture.
TEST_F(KeysTest, TypedMovesAskTheUnsaidPromotionAndDrop) {
  Play(6, 6, 6, 5);
  Play(2, 2, 2, 3);
  TypedLines seen;
  TypeInto({"２二角"}, &seen);
  ChooseMenu("実行(&R)", "指し手入力(&I)");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "角は成りますか？");
  ASSERT_NE(At(1, 1), nullptr);
  EXPECT_TRUE(At(1, 1)->IsPromoted());
  seen = {};
  TypeInto({"同銀", "B*5e", "５五角打"}, &seen);
  ChooseMenu("実行(&R)", "指し手入力(&I)");
  EXPECT_EQ(seen.said, (std::vector<std::string>{""}));
  seen = {};
  TypeInto({"B*5e"}, &seen);
  ChooseMenu("実行(&R)", "指し手入力(&I)");
  EXPECT_EQ(seen.said, (std::vector<std::string>{""}));
  ASSERT_NE(At(4, 4), nullptr);
  EXPECT_EQ(At(4, 4)->Kind(), KA);
  EXPECT_TRUE(Game().Mochi(Sente)->empty());
  EXPECT_EQ(Game().MoveCount(), 5);
}

QAction* MenuAction(QMainWindow* window, const char* menu, const char* item) {
  for (QAction* top : window->menuBar()->actions()) {
    if (top->text() != QString::fromUtf8(menu) || top->menu() == nullptr) continue;
    for (QAction* action : top->menu()->actions()) {
      if (action->text() == QString::fromUtf8(item)) return action;
    }
  }
  return nullptr;
}

TEST_F(KeysTest, MenusShowTheDesktopsStandardShortcuts) {
  struct Row {
    const char* menu;
    const char* item;
    QKeySequence::StandardKey key;
  };
  const Row rows[] = {
      {"ファイル(&F)", "新規(&N)", QKeySequence::New},
      {"ファイル(&F)", "開く(&O)", QKeySequence::Open},
      {"ファイル(&F)", "保存(&S)", QKeySequence::Save},
      {"ファイル(&F)", "終了(&X)", QKeySequence::Quit},
      {"実行(&R)", "一手戻す(&B)", QKeySequence::Undo},
      {"編集(&E)", "棋譜をコピー(&C)", QKeySequence::Copy},
      {"編集(&E)", "貼り付け(&V)", QKeySequence::Paste},
  };
  for (const Row& row : rows) {
    QAction* action = MenuAction(form->Window(), row.menu, row.item);
    ASSERT_NE(action, nullptr) << row.item;
    const QList<QKeySequence> standard = QKeySequence::keyBindings(row.key);
    if (!standard.isEmpty()) {
      EXPECT_EQ(action->shortcuts(), standard) << row.item;
    }
    EXPECT_FALSE(action->shortcut().isEmpty()) << row.item;
  }
}

TEST_F(KeysTest, ShortcutsTakeBackStartAgainAndQuit) {
  Play(6, 6, 6, 5);
  Play(2, 2, 2, 3);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Game().MoveCount(), 1);
  EXPECT_EQ(At(2, 3), nullptr);
  Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Game().MoveCount(), 0);
  EXPECT_NE(At(6, 6), nullptr);
  // Also where the desktop's scheme has no standard key for Quit (as this platform's).
  Key(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(form->Window()->isVisible());
}

}  // namespace
