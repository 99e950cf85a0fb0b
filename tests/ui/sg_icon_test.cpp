// The window's icon: the installed theme's when there is one, the built-in copy otherwise.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>

#include "ui/sg_icon.h"

namespace {

QRgb PixelAt(const QIcon& icon, int size, int x, int y) {
  return icon.pixmap(size, size).toImage().pixel(x, y);
}

// Icon themes looked up only below `root`, for the length of one test, in the hicolor theme
// that desktops fall back to (the offscreen platform names no theme of its own).
class IconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    savedPaths = QIcon::themeSearchPaths();
    savedTheme = QIcon::themeName();
    QIcon::setThemeSearchPaths({root.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));
  }
  void TearDown() override {
    QIcon::setThemeName(savedTheme);
    QIcon::setThemeSearchPaths(savedPaths);
  }

  // Installs a plain red 48-pixel "rezo" into the hicolor theme below root.
  void InstallRedIcon() {
    const QString theme = root.filePath(QStringLiteral("hicolor"));
    ASSERT_TRUE(QDir().mkpath(theme + QStringLiteral("/48x48/apps")));
    QFile index(theme + QStringLiteral("/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(
        "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
        "[48x48/apps]\nSize=48\nType=Fixed\n");
    index.close();
    QImage red(48, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(theme + QStringLiteral("/48x48/apps/rezo.png")));
  }

  QTemporaryDir root;
  QStringList savedPaths;
  QString savedTheme;
};

TEST_F(IconTest, UninstalledBuildShowsTheBuiltInIconAtEverySize) {
  TForm form;
  SetProgramIcon(&form);
  const QIcon icon = form.Window()->windowIcon();
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
  // Left of the piece, between the grid lines: the board's colour.
  EXPECT_EQ(QColor(PixelAt(icon, 64, 5, 32)).name(), QStringLiteral("#e4af0e"));
}

// The built-in icon decodes its pictures only when asked; what it then gives must be what an
// icon made of the same files gives, at every size and scale the desktop may ask for.
TEST_F(IconTest, BuiltInIconGivesWhatItsFilesGive) {
  QIcon files;
  const QDir folder(QStringLiteral(":/rezo/icons"));
  for (const QString& size : folder.entryList(QDir::Dirs))
    files.addFile(folder.filePath(size + QStringLiteral("/rezo.png")));
  TForm form;
  SetProgramIcon(&form);
  const QIcon icon = form.Window()->windowIcon();
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(icon.availableSizes(), files.availableSizes());
  struct Case {
    int size;
    qreal scale;
    QIcon::Mode mode;
  };
  for (const Case& c :
       {Case{16, 1, QIcon::Normal}, Case{20, 1, QIcon::Normal}, Case{48, 1, QIcon::Disabled},
        Case{300, 1, QIcon::Normal}, Case{32, 2, QIcon::Normal}, Case{24, 1.5, QIcon::Normal},
        Case{200, 2, QIcon::Selected}}) {
    const QSize size(c.size, c.size);
    const QPixmap got = icon.pixmap(size, c.scale, c.mode);
    const QPixmap want = files.pixmap(size, c.scale, c.mode);
    EXPECT_EQ(got.toImage(), want.toImage()) << c.size << " at " << c.scale;
    EXPECT_EQ(got.devicePixelRatio(), want.devicePixelRatio()) << c.size << " at " << c.scale;
    EXPECT_EQ(icon.actualSize(size, c.mode), files.actualSize(size, c.mode)) << c.size;
  }
}

TEST_F(IconTest, InstalledThemeIconWins) {
  InstallRedIcon();
  TForm form;
  SetProgramIcon(&form);
  EXPECT_EQ(QColor(PixelAt(form.Window()->windowIcon(), 48, 24, 24)), QColor(Qt::red));
}

}  // namespace
