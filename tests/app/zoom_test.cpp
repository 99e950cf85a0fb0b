// 表示 > 拡大: the window shown larger by a factor, every control and text with it, clicks still
// on the squares drawn, stepped by Ctrl++ and Ctrl+-, and remembered for the next start.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "ui/sg_clock_panel.h"
#include "ui/sg_flags.h"
#include "ui/sg_settings.h"

namespace {

QAction* Named(const QList<QAction*>& actions, const char* text) {
  for (QAction* action : actions) {
    if (action->text() == QString::fromUtf8(text)) return action;
  }
  return nullptr;
}

class ZoomTest : public AppTest {
 protected:
  QMenu* ZoomMenu() const {
    QAction* view = Named(form->Window()->menuBar()->actions(), "表示(&V)");
    QAction* zoom = view ? Named(view->menu()->actions(), "拡大(&Z)") : nullptr;
    return zoom ? zoom->menu() : nullptr;
  }

  // Chooses 表示 > 拡大 > `item`, as a user does.
  void ChooseZoomItem(const char* item) {
    ASSERT_NE(ZoomMenu(), nullptr);
    QAction* action = Named(ZoomMenu()->actions(), item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
    QApplication::processEvents();
  }

  // The sizes the menu shows checked.
  std::vector<std::string> Checked() const {
    std::vector<std::string> checked;
    for (QAction* action : ZoomMenu()->actions()) {
      if (action->isChecked()) checked.push_back(action->text().toStdString());
    }
    return checked;
  }

  // A left press and release at the widget's point `at`, in the window's own pixels.
  static void PressAt(TPaintBox* box, QPointF at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      const Qt::MouseButtons held =
          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
      QMouseEvent event(type, at, box->Widget()->mapToGlobal(at), Qt::LeftButton, held,
                        Qt::NoModifier);
      QApplication::sendEvent(box->Widget(), &event);
    }
  }

  QSize ClientOnScreen() const { return form->Window()->centralWidget()->size(); }
};

struct ZoomCase {
  const char* item;
  int percent;
};

const ZoomCase kZoomCases[] = {{"125%(&2)", 125}, {"150%(&3)", 150}, {"200%(&4)", 200}};

// The client area grows by the factor while the window code's sizes stay the designed ones; back
// at 100 % the window and the board are what they were.
TEST_F(ZoomTest, ZoomSizesTheWindowByItsFactorAndBackToTheDesigned) {
  const QSize designed = ClientOnScreen();
  const QSize window = form->Window()->size();
  const QImage board = *form->Ban->Canvas()->Image();
  ASSERT_EQ(designed, QSize(539, 385));
  for (const ZoomCase& c : kZoomCases) {
    SCOPED_TRACE(c.item);
    ChooseZoomItem(c.item);
    const double z = c.percent / 100.0;
    EXPECT_EQ(form->ZoomPercent(), c.percent);
    EXPECT_EQ(ClientOnScreen(), QSize(DevicePixel(539, z), DevicePixel(385, z)));
    EXPECT_EQ(form->Window()->height() - ClientOnScreen().height(),
              window.height() - designed.height());  // the menu bar keeps its height
    EXPECT_EQ(form->ClientWidth(), 539);
    EXPECT_EQ(form->ClientHeight(), 385);
    EXPECT_EQ(form->Ban->Width(), 352);
    EXPECT_EQ(form->Ban->Widget()->geometry(),
              QRect(DevicePixel(32, z), 0, DevicePixel(384, z) - DevicePixel(32, z),
                    DevicePixel(361, z)));
    EXPECT_EQ(form->Panel1->Widget()->x(), DevicePixel(416, z));
    EXPECT_EQ(form->StatusBar1->Widget()->geometry().bottom() + 1, DevicePixel(385, z));
    // Texts set larger by the factor, so the window is drawn as at that ratio.
    EXPECT_EQ(form->Title->Widget()->font().pixelSize(), DevicePixel(32, z));
    EXPECT_EQ(form->Ban->Canvas()->PixelRatio(), z);
    EXPECT_EQ(form->Ban->Canvas()->Image()->size(),
              QSize(DevicePixel(384, z) - DevicePixel(32, z), DevicePixel(361, z)));
    EXPECT_EQ(Checked(), std::vector<std::string>{c.item});
  }
  ChooseZoomItem("100%(&1)");
  EXPECT_EQ(ClientOnScreen(), designed);
  EXPECT_EQ(form->Window()->size(), window);
  EXPECT_EQ(form->Title->Widget()->font().pixelSize(), 32);
  EXPECT_EQ(*form->Ban->Canvas()->Image(), board);
}

// The first and last device pixel of each designed pixel at the squares' edges reach the board
// as that pixel, and a move by clicks at the squares' zoomed centres is played.
TEST_F(ZoomTest, ClicksOnTheZoomedBoardPickTheSquareDrawn) {
  QPoint got;
  for (const ZoomCase& c : {kZoomCases[1], kZoomCases[2]}) {
    SCOPED_TRACE(c.item);
    OpenWindow();
    ChooseZoomItem(c.item);
    const double z = c.percent / 100.0;
    const TMouseEvent board = form->Ban->OnMouseDown;
    form->Ban->OnMouseDown = [&got](TObject*, TMouseButton, TShiftState, int x, int y) {
      got = QPoint(x, y);
    };
    for (const int x : {0, 19, 20, 51, 52, 307, 308, 351}) {
      for (const int dx : {DevicePixel(x, z), DevicePixel(x + 1, z) - 1}) {
        got = QPoint(-1, -1);
        PressAt(form->Ban, QPointF(dx, DevicePixel(200, z)));
        EXPECT_EQ(got, QPoint(x, 200)) << "at " << dx;
      }
    }
    for (const int y : {0, 55, 56, 343, 344, 360}) {
      got = QPoint(-1, -1);
      PressAt(form->Ban, QPointF(DevicePixel(100, z), DevicePixel(y + 1, z) - 1));
      EXPECT_EQ(got, QPoint(100, y));
    }
    form->Ban->OnMouseDown = board;
    const QPoint from = SquarePoint(6, 6), to = SquarePoint(6, 5);
    PressAt(form->Ban, QPointF(DevicePixel(from.x(), z), DevicePixel(from.y(), z)));
    EXPECT_EQ(sgFlags.SelectedSquare(), MakeSquare(6, 6));
    PressAt(form->Ban, QPointF(DevicePixel(to.x(), z), DevicePixel(to.y(), z)));
    ASSERT_NE(At(6, 5), nullptr);
    EXPECT_EQ(At(6, 5)->Kind(), FU);
    EXPECT_EQ(Game().Turn(), Gote);
  }
}

// Ctrl++ (and Ctrl+=, the unshifted key) go one size up, Ctrl+- one down; both stop at the ends.
TEST_F(ZoomTest, CtrlPlusAndMinusStepThroughTheSizesAndStopAtTheEnds) {
  struct Step {
    Qt::Key key;
    int percent;
  };
  const Step steps[] = {{Qt::Key_Minus, 100}, {Qt::Key_Plus, 125},  {Qt::Key_Equal, 150},
                        {Qt::Key_Plus, 200},  {Qt::Key_Plus, 200},  {Qt::Key_Equal, 200},
                        {Qt::Key_Minus, 150}, {Qt::Key_Minus, 125}, {Qt::Key_Minus, 100},
                        {Qt::Key_Minus, 100}};
  for (const Step& step : steps) {
    QTest::keyClick(form->Ban->Widget(), step.key, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(form->ZoomPercent(), step.percent) << QKeySequence(step.key).toString().toStdString();
    EXPECT_EQ(ClientOnScreen().width(), DevicePixel(539, step.percent / 100.0));
  }
}

// The size chosen is the size of the next window, as after a restart; a size the settings file
// names that is not offered gives the designed window.
TEST_F(ZoomTest, TheSizeChosenIsTheNextStartsAndAnUnknownOneIsTheDesigned) {
  ChooseZoomItem("150%(&3)");
  Settings().Load(Settings().Path());
  OpenWindow();
  EXPECT_EQ(form->ZoomPercent(), 150);
  EXPECT_EQ(ClientOnScreen(), QSize(DevicePixel(539, 1.5), DevicePixel(385, 1.5)));
  EXPECT_EQ(Checked(), std::vector<std::string>{"150%(&3)"});
  for (const char* text : {"130", "50", "big"}) {
    Settings().SetText(kZoomKey, text);
    OpenWindow();
    EXPECT_EQ(form->ZoomPercent(), 100) << text;
    EXPECT_EQ(Checked(), std::vector<std::string>{"100%(&1)"}) << text;
    EXPECT_EQ(ClientOnScreen(), QSize(539, 385)) << text;
  }
}

// A record named on the command line opens after the first paint at any size: a window zoomed
// as it is made has drawn its board before it is shown, and must still open the record.
TEST_F(ZoomTest, RecordNamedAtStartOpensInAZoomedWindow) {
  ChooseZoomItem("150%(&3)");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("game.usi").toStdString();
  WriteAll(path, "position startpos moves 7g7f 3c3d\n");
  form.reset();
  form = std::make_unique<TSgMainForm>();
  form->OpenAtStart(path);
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
  QTest::qWait(50);
  EXPECT_EQ(form->ZoomPercent(), 150);
  EXPECT_EQ(Game().MoveCount(), 2);
  EXPECT_EQ(form->Caption(), path);
}

// The pane, the clocks and the labels that fit their texts follow the zoom: shown or made after
// it, they are zoomed as well, and the window code still sees the designed sizes.
TEST_F(ZoomTest, PaneAndClocksShownAfterTheZoomAreZoomed) {
  ChooseZoomItem("200%(&4)");
  form->ShowKifuPane(true);
  EXPECT_EQ(form->ClientWidth(), 539 + 200);
  EXPECT_EQ(ClientOnScreen().width(), 2 * (539 + 200));
  EXPECT_EQ(form->KifuPanel->Widget()->geometry(), QRect(2 * 539, 0, 2 * 200, 2 * 361));
  EXPECT_EQ(form->StatusBar1->Widget()->width(), 2 * (539 + 200));
  AnswerMatchDialog();
  form->KR2->Click();
  ASSERT_NE(form->ClockPanel(), nullptr);
  // Gote's main time, designed at (16, 202) in the panel, 16 pixels high.
  const QWidget* main = form->ClockPanel()->Of(Gote).main->Widget();
  EXPECT_EQ(main->pos(), QPoint(2 * 16, 2 * 202));
  EXPECT_EQ(main->font().pixelSize(), 2 * 16);
  EXPECT_TRUE(form->Panel1->Widget()->rect().contains(main->geometry()));
  EXPECT_EQ(form->TurnLabel->Widget()->font().pixelSize(), 2 * 16);
}

// A screen reader finds each square where the zoomed board draws it.
TEST_F(ZoomTest, ScreenReadersFindTheSquaresWhereTheZoomedBoardDrawsThem) {
  QAccessibleInterface* board = QAccessible::queryAccessibleInterface(form->Ban->Widget());
  ASSERT_NE(board, nullptr);
  ASSERT_NE(board->tableInterface(), nullptr);
  QAccessibleInterface* cell = board->tableInterface()->cellAt(6, 2);  // ７七
  const QPoint origin = form->Ban->Widget()->mapToGlobal(QPoint(0, 0));
  const QRect designed = cell->rect().translated(-origin);
  ChooseZoomItem("200%(&4)");
  const QPoint at = form->Ban->Widget()->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(cell->rect().translated(-at), QRect(designed.topLeft() * 2, designed.size() * 2));
  const QPoint centre = form->Ban->Widget()->mapToGlobal(SquarePoint(6, 6) * 2);
  EXPECT_EQ(board->childAt(centre.x(), centre.y()), cell);
  const QPoint nextFile = form->Ban->Widget()->mapToGlobal(SquarePoint(5, 6) * 2);
  EXPECT_EQ(board->childAt(nextFile.x(), nextFile.y()), board->tableInterface()->cellAt(6, 3));
}

}  // namespace
