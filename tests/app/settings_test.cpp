// What the window remembers through its settings: the recent files, the dialogs' folders and
// filters, and the language, in this run and after a restart.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "ui/sg_lang.h"
#include "ui/sg_settings.h"

namespace {

class SettingsTest : public FileTest {
 protected:
  // The board started again: its settings read from the file, a new window.
  void Restart() {
    const std::string path = Settings().Path();
    Settings().Load(path);
    SetLanguage(Settings().Language());
    OpenWindow();
  }

  // The recent files' items as shown: caption and whether they can be chosen.
  std::vector<std::pair<std::string, bool>> RecentItems() const {
    std::vector<std::pair<std::string, bool>> items;
    for (int i = 0; i < form->KRF1->Count(); ++i) {
      const TMenuItem* item = form->KRF1->Items(i);
      if (item->Visible()) items.emplace_back(item->Caption(), item->Enabled());
    }
    return items;
  }

  QMenu* SubMenu(const char* top, const char* item) const {
    for (QAction* t : form->Window()->menuBar()->actions()) {
      if (t->text() != QString::fromUtf8(top) || t->menu() == nullptr) continue;
      for (QAction* i : t->menu()->actions()) {
        if (i->text() == QString::fromUtf8(item)) return i->menu();
      }
    }
    return nullptr;
  }

  void TearDown() override {
    SetLanguage(SgLanguage::Japanese);
    FileTest::TearDown();
  }
};

TEST_F(SettingsTest, RecentFilesListWhatWasOpenedAndSavedNewestFirst) {
  EXPECT_FALSE(form->KRF1->Enabled());
  const std::string a = Path("a&b.kqv");
  const std::string b = Path("b.kqv");
  Save(a);
  Play(6, 6, 6, 5);
  Save(b);
  Open(a);
  EXPECT_TRUE(form->KRF1->Enabled());
  EXPECT_EQ(RecentItems(), (std::vector<std::pair<std::string, bool>>{
                               {"&1 " + Path("a&&b.kqv"), true}, {"&2 " + b, true}}));

  // A file gone since is greyed as the menu opens; the other still opens.
  QFile::remove(QString::fromStdString(b));
  QMenu* recent = SubMenu("ファイル(&F)", "最近使ったファイル(&R)");
  ASSERT_NE(recent, nullptr);
  emit recent->aboutToShow();
  EXPECT_EQ(RecentItems(), (std::vector<std::pair<std::string, bool>>{
                               {"&1 " + Path("a&&b.kqv"), true}, {"&2 " + b, false}}));
  Play(6, 6, 6, 5);
  form->KRF1->Items(0)->Click();
  EXPECT_EQ(Game().MoveCount(), 0);
  EXPECT_EQ(form->Caption(), a);
}

TEST_F(SettingsTest, TheWindowRemembersAcrossARestart) {
  const std::string kif = Path("game.kif");
  form->SaveDialog1->SetFilterIndex(2);  // KIF
  Save(kif);
  Open(kif);
  form->KLE1->Click();
  QApplication::processEvents();

  Restart();
  EXPECT_EQ(ShownLanguage(), SgLanguage::English);
  EXPECT_EQ(form->FileF1->Caption(), "&File");
  EXPECT_TRUE(form->KLE1->Checked());
  EXPECT_EQ(form->SaveDialog1->FilterIndex(), 2);
  EXPECT_EQ(form->SaveDialog1->InitialDir(), dir.path().toStdString());
  EXPECT_EQ(form->OpenDialog1->InitialDir(), dir.path().toStdString());
  ASSERT_EQ(RecentItems().size(), 1u);
  EXPECT_EQ(RecentItems()[0].first, "&1 " + kif);
}

}  // namespace
