// The window's layout: what the clicks' pixel positions and the end-to-end test rely on.

#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>

#include "app_fixture.h"

namespace {

using LayoutTest = AppTest;

TEST_F(LayoutTest, ComponentsSitWhereTheDesignPutsThem) {
  EXPECT_EQ(form->ClientWidth(), 539);
  EXPECT_EQ(form->ClientHeight(), 385);
  struct Row {
    const char* name;
    const TControl* control;
    int left, top, width, height;
  };
  const Row rows[] = {
      {"Dai1", form->Dai1, 0, 0, 32, 361},
      {"Ban", form->Ban, 32, 0, 352, 361},
      {"Dai0", form->Dai0, 384, 0, 32, 361},
      {"Panel1", form->Panel1, 416, 0, 123, 361},
      {"StatusBar1", form->StatusBar1, 0, 361, 539, 24},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.control->Left(), row.left) << row.name;
    EXPECT_EQ(row.control->Top(), row.top) << row.name;
    EXPECT_EQ(row.control->Width(), row.width) << row.name;
    EXPECT_EQ(row.control->Height(), row.height) << row.name;
  }
}

// Labels keep their designed place and grow from it as far as their caption needs.
TEST_F(LayoutTest, LabelsShowTheirWholeCaption) {
  struct Row {
    const char* name;
    const TLabel* label;
    int left, top, width, height;
  };
  const Row rows[] = {
      {"Title", form->Title, 8, 8, 107, 32},
      {"ModeLabel", form->ModeLabel, 16, 50, 86, 19},
      {"TurnLabel", form->TurnLabel, 16, 84, 89, 16},
  };
  for (const Row& row : rows) {
    const QSize needed = row.label->Widget()->sizeHint();
    EXPECT_EQ(row.label->Left(), row.left) << row.name;
    EXPECT_EQ(row.label->Top(), row.top) << row.name;
    EXPECT_EQ(row.label->Width(), std::max(row.width, needed.width())) << row.name;
    EXPECT_EQ(row.label->Height(), std::max(row.height, needed.height())) << row.name;
  }
}

TEST_F(LayoutTest, WindowHasAFixedSizeAndNoMaximiseBox) {
  QMainWindow* window = form->Window();
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(form->StatusBar1->SizeGrip());
  EXPECT_TRUE(form->StatusBar1->SimplePanel());
}

TEST_F(LayoutTest, MenuBarHoldsFileRunEditAndHelp) {
  std::vector<std::string> tops;
  for (QAction* action : form->Window()->menuBar()->actions()) {
    tops.push_back(action->text().toStdString());
  }
  // The designed menus keep their places; the Edit and View menus were added before Help.
  EXPECT_EQ(tops, (std::vector<std::string>{"ファイル(&F)", "実行(&R)", "編集(&E)", "表示(&V)",
                                            "ヘルプ(&H)"}));
  ASSERT_EQ(form->FileF1->Count(), 6);
  EXPECT_EQ(form->FileF1->Items(4)->Caption(), "-");
  // The board's own record comes first in both dialogs, so it is what they show at first; the
  // rest of the lists is the record tests'.
  EXPECT_EQ(form->OpenDialog1->Filter().rfind("QV軽視|*.kqv|", 0), 0u);
  EXPECT_EQ(form->SaveDialog1->Filter().rfind("QV形式|*.kqv|", 0), 0u);
  EXPECT_EQ(form->SaveDialog1->DefaultExt(), "kqv");
}

}  // namespace
