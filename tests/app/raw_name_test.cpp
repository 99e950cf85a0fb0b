// A file whose name is not valid UTF-8: Qt's own listing leaves it out, the Open dialog lists it
// all the same, and choosing it opens it; dropped from a file manager, which sends the name
// percent-encoded, it opens too.

#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app_fixture.h"

namespace {

using RawNameTest = AppTest;

TEST_F(RawNameTest, FileNamedInNoEncodingIsListedAndOpens) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = QFile::encodeName(dir.path()).toStdString();
  std::ofstream(folder + "/caf\xe9.kqv", std::ios::binary) << "# \r\n1\r\n6 6 6 5 0\r\n";
  std::ofstream(folder + "/caf\xe9.txt", std::ios::binary) << "not a record";
  std::vector<std::string> listed;
  WhenModal("QFileDialog", [&](QWidget* widget) {
    auto* dialog = static_cast<QFileDialog*>(widget);
    dialog->selectNameFilter(dialog->nameFilters().front());  // the records, *.kqv
    dialog->setDirectory(dir.path());
    auto* list = dialog->findChild<QListWidget*>("rawNames");
    if (list != nullptr) {
      for (int i = 0; i < list->count(); ++i) listed.push_back(list->item(i)->text().toStdString());
      if (list->count() > 0)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
    }
    static_cast<QDialog*>(dialog)->accept();
    if (dialog->isVisible()) dialog->reject();
  });
  ChooseMenu("ファイル(&F)", "開く(&O)");
  EXPECT_EQ(listed, std::vector<std::string>{"caf\\xe9.kqv"});
  EXPECT_EQ(Status(), "棋譜を読み込みました");
  EXPECT_EQ(Game().MoveCount(), 1);
}

TEST_F(RawNameTest, DroppedFileNamedInNoEncodingOpens) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = QFile::encodeName(dir.path()).toStdString();
  const std::string path = folder + "/caf\xe9 \xff.kqv";
  std::ofstream(path, std::ios::binary) << "# \r\n1\r\n6 6 6 5 0\r\n";
  // As a file manager writes it into text/uri-list.
  const QUrl url = QUrl::fromEncoded(
      "file://" + QByteArray::fromStdString(folder).toPercentEncoding("/") + "/caf%E9%20%FF.kqv");
  ASSERT_TRUE(url.isLocalFile());
  ASSERT_TRUE(Drop(form->Window(), {url}));
  EXPECT_EQ(Status(), "棋譜を読み込みました");
  EXPECT_EQ(Game().MoveCount(), 1);
}

}  // namespace
