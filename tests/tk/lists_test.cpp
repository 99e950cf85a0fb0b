#include "tk/lists.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QPaintEvent>
#include <QPixmap>
#include <QStringListModel>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "tk/menus.h"
#include "tk/row_list.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class TestParent : public TWinParent {
 public:
  TestParent() : TWinParent(new QWidget) { Widget()->resize(400, 200); }
  ~TestParent() override { delete Widget(); }
  QWidget* ClientWidget() const override { return Widget(); }
};

// A list view measures its rows from the last: a short one, so that the long row is cut short.
const std::vector<std::string> kRows = {
    "開始局面",
    "1 ▲７六歩",
    "2 △３四歩  0:12 +",
    "3 ▲２二角成 *",
    "4 ▲５五角打 この行は枠に収まらないほど長いので省略されて終わる",
    "5 投了",
};

QImage Rendered(QWidget* widget, double ratio) {
  QPixmap pixmap(widget->size() * ratio);
  pixmap.setDevicePixelRatio(ratio);
  widget->render(&pixmap);
  return pixmap.toImage();
}

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list = std::make_unique<TListView>(&parent);
    list->SetBounds(0, 0, 180, 150);
    list->RowText = [](int row) { return kRows[static_cast<std::size_t>(row)]; };
    list->OnRowChosen = [this](int row) { chosen.push_back(row); };
  }
  void Show() {
    parent.Widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.Widget()));
  }

  TestParent parent;
  std::unique_ptr<TListView> list;
  std::vector<int> chosen;
};

// A list view of Qt's own with the same rows, for the look to match.
class Reference {
 public:
  Reference(QWidget* parent, const QRect& bounds, const std::vector<std::string>& rows)
      : view(parent) {
    QStringList texts;
    for (const std::string& row : rows) texts << QString::fromStdString(row);
    model.setStringList(texts);
    view.setUniformItemSizes(true);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setModel(&model);
    view.setGeometry(bounds);
    view.show();
  }
  void SetCurrent(int row) {
    view.selectionModel()->setCurrentIndex(model.index(row), QItemSelectionModel::ClearAndSelect);
    view.scrollTo(model.index(row));
  }
  QListView view;

 private:
  QStringListModel model;
};

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> rows = {"開始局面"};
  for (int i = 1; i < count; ++i) rows.push_back(std::to_string(i) + " ▲７六歩");
  return rows;
}

// The rows, the current row's highlight and focus, the ellipsis of a long row, the frame and the
// scroll bar are drawn as Qt's own list view draws them, at ratios 1 and 2, focused or not, and
// scrolled as far as the current row needs.
TEST_F(ListTest, RowsLookAsQtsListViewDrawsThem) {
  const struct {
    const char* name;
    std::vector<std::string> rows;
    int current;
  } cases[] = {
      {"short", kRows, 2},
      {"scrolled to its last row", Numbered(40), 39},
      {"scrolled to a middle row", Numbered(40), 25},
  };
  Show();
  QApplication::setActiveWindow(parent.Widget());
  for (const auto& c : cases) {
    parent.Widget()->setFocus();
    list->RowText = [&c](int row) { return c.rows[static_cast<std::size_t>(row)]; };
    list->SetRowCount(static_cast<int>(c.rows.size()));
    list->SetCurrentRow(0);
    list->SetCurrentRow(c.current);
    Reference reference(parent.Widget(), QRect(200, 0, 180, 150), c.rows);
    reference.SetCurrent(0);
    reference.SetCurrent(c.current);
    for (const bool focused : {false, true}) {
      if (focused) list->Widget()->setFocus();
      ASSERT_EQ(list->Widget()->hasFocus(), focused) << c.name;
      QApplication::processEvents();
      for (const double ratio : {1.0, 2.0}) {
        const QImage own = Rendered(list->Widget(), ratio);
        if (focused) reference.view.setFocus();
        EXPECT_TRUE(own == Rendered(&reference.view, ratio))
            << c.name << " ratio " << ratio << " focused " << focused;
        if (focused) list->Widget()->setFocus();
      }
    }
  }
}

// A larger font (the form's zoom sets one) makes taller rows, as the style measures them.
TEST_F(ListTest, RowsTakeTheHeightOfANewFont) {
  list->SetRowCount(static_cast<int>(kRows.size()));
  Show();
  auto* rows = static_cast<RowList*>(list->Widget());
  const int before = rows->RowHeight();
  QFont larger = rows->font();
  larger.setPixelSize(2 * QFontMetrics(larger).height());
  rows->setFont(larger);
  Reference reference(parent.Widget(), QRect(200, 0, 180, 150), kRows);
  reference.view.setFont(larger);
  const int styled = reference.view.visualRect(reference.view.model()->index(1, 0)).height();
  EXPECT_GT(styled, before);
  EXPECT_EQ(rows->RowHeight(), styled);
  EXPECT_EQ(rows->RowRect(1).height(), styled);
}

// The rows and the current row the program sets while the list is hidden (as the move list is
// until its pane is shown) are the list's once shown; the keys move on from there, and a list
// cut short below its current row makes its last row current.
TEST_F(ListTest, RowsSetWhileHiddenHoldOnceShown) {
  list->SetRowCount(4);
  list->SetCurrentRow(2);
  list->ResizeRows(6);
  EXPECT_EQ(list->RowCount(), 6);
  EXPECT_EQ(list->CurrentRow(), 2);
  Show();
  QWidget* view = list->Widget();
  EXPECT_EQ(list->RowCount(), 6);
  EXPECT_EQ(list->CurrentRow(), 2);
  EXPECT_TRUE(chosen.empty());
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(list->CurrentRow(), 3);
  EXPECT_EQ(chosen, std::vector<int>{3});
  parent.Widget()->hide();
  list->ResizeRows(2);
  EXPECT_EQ(list->CurrentRow(), 1);
  list->SetCurrentRow(0);
  Show();
  EXPECT_EQ(list->RowCount(), 2);
  EXPECT_EQ(list->CurrentRow(), 0);
  EXPECT_EQ(chosen, std::vector<int>{3});
}

// A row list of `count` rows, each its number.
void NumberRows(TListView* list, int count) {
  list->RowText = [](int row) { return std::to_string(row); };
  list->SetRowCount(count);
}

// Each key moves the current row as it moves a list view's (Left and Right as Up and Down), and
// the user's moves are reported, each once: a key that stays on its row reports nothing.
TEST_F(ListTest, KeysMoveAsInQtsListViewAndReportTheUsersChoice) {
  const struct {
    const char* name;
    int from;
    Qt::Key key;
    Qt::Key listViewKey;
  } cases[] = {
      {"down", 3, Qt::Key_Down, Qt::Key_Down},
      {"right", 3, Qt::Key_Right, Qt::Key_Down},
      {"up", 3, Qt::Key_Up, Qt::Key_Up},
      {"left", 3, Qt::Key_Left, Qt::Key_Up},
      {"home", 3, Qt::Key_Home, Qt::Key_Home},
      {"end", 3, Qt::Key_End, Qt::Key_End},
      {"page down", 3, Qt::Key_PageDown, Qt::Key_PageDown},
      {"page up", 30, Qt::Key_PageUp, Qt::Key_PageUp},
      {"page up at the top", 3, Qt::Key_PageUp, Qt::Key_PageUp},
      {"page down at the end", 36, Qt::Key_PageDown, Qt::Key_PageDown},
      {"up from the first", 0, Qt::Key_Up, Qt::Key_Up},
      {"left from the first", 0, Qt::Key_Left, Qt::Key_Up},
      {"down from the last", 39, Qt::Key_Down, Qt::Key_Down},
  };
  Show();
  NumberRows(list.get(), 40);
  std::vector<std::string> rows;
  for (int i = 0; i < 40; ++i) rows.push_back(std::to_string(i));
  Reference reference(parent.Widget(), QRect(200, 0, 180, 150), rows);
  for (const auto& c : cases) {
    reference.SetCurrent(c.from);
    reference.view.setFocus();
    QTest::keyClick(&reference.view, c.listViewKey);
    const int expected = reference.view.currentIndex().row();
    list->SetCurrentRow(c.from);
    chosen.clear();
    list->Widget()->setFocus();
    QTest::keyClick(list->Widget(), c.key);
    EXPECT_EQ(list->CurrentRow(), expected) << c.name;
    EXPECT_EQ(chosen, expected == c.from ? std::vector<int>{} : std::vector<int>{expected})
        << c.name;
  }
}

// A click chooses the row under it; a click on the current row or below the rows reports
// nothing. The popup menu asked for on a row opens there with that row current.
TEST_F(ListTest, ClicksChooseTheRowUnderThemAndOpenThePopupMenu) {
  NumberRows(list.get(), 5);
  list->SetCurrentRow(0);
  Show();
  auto* rows = static_cast<RowList*>(list->Widget());
  QWidget* viewport = rows->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, rows->RowRect(2).center());
  EXPECT_EQ(list->CurrentRow(), 2);
  QTest::mouseClick(viewport, Qt::LeftButton, {}, rows->RowRect(2).center());
  QTest::mouseClick(viewport, Qt::LeftButton, {}, rows->RowRect(7).center());
  EXPECT_EQ(list->CurrentRow(), 2);
  EXPECT_EQ(chosen, std::vector<int>{2});
  TPopupMenu popup;
  popup.Items()->Add(std::make_unique<TMenuItem>("本譜にする"));
  list->SetPopupMenu(&popup);
  QPoint openedAt;
  QTimer::singleShot(0, [&] {
    if (QMenu* open = popup.OpenMenu()) {
      openedAt = open->pos();
      open->close();
    }
  });
  const QPoint at = rows->RowRect(4).center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &event);
  EXPECT_EQ(list->CurrentRow(), 4);
  EXPECT_EQ(chosen, (std::vector<int>{2, 4}));
  EXPECT_EQ(openedAt, viewport->mapToGlobal(at));
}

// The parts of the viewport painted while `change` runs and its paint is done.
QRegion Painted(QWidget* viewport, const std::function<void()>& change) {
  struct Spy : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
  } spy;
  QApplication::processEvents();
  viewport->installEventFilter(&spy);
  change();
  QApplication::processEvents();
  viewport->removeEventFilter(&spy);
  return spy.painted;
}

// A move adds a row and makes it current: only the rows whose look changed are painted again,
// and the list scrolls, by one row, only once the new row would be out of view, moving the rows
// it shows instead of drawing them again.
TEST_F(ListTest, AMoveRepaintsOnlyTheRowsItChanged) {
  NumberRows(list.get(), 2);
  list->SetCurrentRow(1);
  Show();
  auto* rows = static_cast<RowList*>(list->Widget());
  const auto move = [&] {
    list->ResizeRows(list->RowCount() + 1);
    list->SetCurrentRow(list->RowCount() - 1);
  };
  const QRegion painted = Painted(rows->viewport(), move);
  EXPECT_EQ(painted, QRegion(rows->RowRect(1)) + rows->RowRect(2));
  while (rows->TopRow() == 0) move();
  const int top = rows->TopRow();
  const QRegion scrolled = Painted(rows->viewport(), move);
  EXPECT_EQ(rows->TopRow(), top + 1);
  int area = 0;
  for (const QRect& r : scrolled) area += r.width() * r.height();
  // The old current row, the new one, and the strip the scroll brings in under it.
  EXPECT_LE(area, 3 * rows->RowRect(0).width() * rows->RowHeight());
}

// A list of a million rows asks only for the rows it draws.
TEST_F(ListTest, OnlyTheRowsDrawnAreAskedFor) {
  int asked = 0;
  list->RowText = [&asked](int row) {
    ++asked;
    return std::to_string(row);
  };
  list->SetRowCount(1000000);
  list->SetCurrentRow(999999);
  Show();
  list->ResizeRows(1000001);
  list->SetCurrentRow(1000000);
  QApplication::processEvents();
  auto* rows = static_cast<RowList*>(list->Widget());
  EXPECT_LT(asked, 4 * (rows->viewport()->height() / rows->RowHeight() + 2));
  EXPECT_EQ(rows->TopRow() + rows->viewport()->height() / rows->RowHeight(), 1000001);
}

// What a screen reader reads: a list of its rows by their texts, the current row selected, and
// focused while the list has the keyboard focus, each row where it is drawn.
TEST_F(ListTest, ScreenReadersReadTheRowsAndTheCurrentOne) {
  list->SetRowCount(static_cast<int>(kRows.size()));
  list->SetCurrentRow(2);
  Show();
  parent.Widget()->setFocus();
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list->Widget());
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::List);
  ASSERT_EQ(iface->childCount(), static_cast<int>(kRows.size()));
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* row = iface->child(i);
    EXPECT_EQ(row->role(), QAccessible::ListItem) << i;
    EXPECT_EQ(row->text(QAccessible::Name).toStdString(), kRows[static_cast<std::size_t>(i)]);
    EXPECT_EQ(row->state().selected, i == 2) << i;
    EXPECT_EQ(row->parent(), iface);
    EXPECT_EQ(iface->indexOfChild(row), i);
  }
  EXPECT_FALSE(iface->child(2)->state().focused);
  list->Widget()->setFocus();
  QTest::keyClick(list->Widget(), Qt::Key_Down);
  EXPECT_TRUE(iface->child(3)->state().focused);
  EXPECT_FALSE(iface->child(2)->state().selected);
  EXPECT_EQ(iface->focusChild(), iface->child(3));
  const QPoint centre = iface->child(4)->rect().center();
  EXPECT_EQ(iface->childAt(centre.x(), centre.y()), iface->child(4));
  list->ResizeRows(3);
  EXPECT_EQ(iface->childCount(), 3);
  EXPECT_EQ(iface->child(3), nullptr);
}

}  // namespace
