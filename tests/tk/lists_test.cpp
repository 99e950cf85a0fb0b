#include "tk/lists.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QListView>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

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

const std::vector<std::string> kRows = {
    "開始局面",      "1 ▲７六歩", "2 △３四歩  0:12 +",
    "3 ▲２二角成 *", "4 投了",    "5 ▲５五角打 この行は枠に収まらないほど長いので省略されて終わる",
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

// The rows are drawn as the style's own delegate draws them, selection, focus and the ellipsis
// of a long row included, at ratios 1 and 2.
TEST_F(ListTest, RowsLookAsTheStyleDrawsThem) {
  list->SetRowCount(static_cast<int>(kRows.size()));
  list->SetCurrentRow(2);
  Show();
  auto* view = static_cast<QListView*>(list->Widget());
  QAbstractItemDelegate* own = view->itemDelegate();
  QStyledItemDelegate styled;
  for (const bool focused : {false, true}) {
    if (focused) {
      QApplication::setActiveWindow(parent.Widget());
      view->setFocus();
    }
    for (const double ratio : {1.0, 2.0}) {
      view->setItemDelegate(&styled);
      const QImage expected = Rendered(view, ratio);
      view->setItemDelegate(own);
      EXPECT_TRUE(Rendered(view, ratio) == expected) << "ratio " << ratio << " focused " << focused;
    }
  }
}

// A larger font (the form's zoom sets one) makes taller rows, as the style measures them.
TEST_F(ListTest, RowsTakeTheHeightOfANewFont) {
  list->SetRowCount(static_cast<int>(kRows.size()));
  Show();
  auto* view = static_cast<QListView*>(list->Widget());
  const int before = view->visualRect(view->model()->index(1, 0)).height();
  QFont larger = view->font();
  larger.setPixelSize(2 * QFontMetrics(larger).height());
  view->setFont(larger);
  QStyleOptionViewItem option;
  option.initFrom(view);
  option.font = larger;
  const QSize styled = QStyledItemDelegate().sizeHint(option, view->model()->index(0, 0));
  EXPECT_GT(styled.height(), before);
  EXPECT_EQ(view->visualRect(view->model()->index(1, 0)).height(), styled.height());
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
  auto* view = static_cast<QListView*>(list->Widget());
  EXPECT_EQ(view->model()->rowCount(), 6);
  EXPECT_EQ(view->currentIndex().row(), 2);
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
  EXPECT_EQ(view->model()->rowCount(), 2);
  EXPECT_EQ(view->currentIndex().row(), 0);
  EXPECT_EQ(chosen, std::vector<int>{3});
}

}  // namespace
