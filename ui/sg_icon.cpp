#include "ui/sg_icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QMainWindow>
#include <QPainter>
#include <QStringList>

#include <optional>

namespace {

// The PNGs that the build renders from rezo.svg, one folder per size, for a build that was
// never installed.
QStringList BuiltInIconFiles() {
  QStringList files;
  const QDir folder(QStringLiteral(":/rezo/icons"));
  for (const QString& size : folder.entryList(QDir::Dirs))
    files << folder.filePath(size + QStringLiteral("/rezo.png"));
  return files;
}

// The built-in icon, its PNGs decoded only once something asks for its pictures. Decoding all
// of them takes as long as a tenth of the window's start, and on Wayland, where the desktop
// finds the icon through the desktop entry, or off screen, nothing ever asks.
class LazyIconEngine : public QIconEngine {
 public:
  explicit LazyIconEngine(QStringList files) : files(std::move(files)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return pixmap(size, mode, state).size();
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, 1.0, mode, state);
  }
  // Asked for `size` device pixels at `scale`: the icon's own answer for size ÷ scale there.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    if (!(scale > 1.0)) return pixmap(size, mode, state);
    return Icon().pixmap(size / scale, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  bool isNull() override { return files.isEmpty(); }
  QIconEngine* clone() const override { return new LazyIconEngine(files); }

 private:
  const QIcon& Icon() {
    if (!icon) {
      icon.emplace();
      for (const QString& file : files) icon->addFile(file);
    }
    return *icon;
  }

  QStringList files;
  std::optional<QIcon> icon;
};

}  // namespace

void SetProgramIcon(TForm* form) {
  // Desktops that match windows to their desktop entry by name (Wayland's app id) find the
  // entry's icon through this.
  QGuiApplication::setDesktopFileName(QStringLiteral("rezo"));
  const QIcon themed = QIcon::fromTheme(QStringLiteral("rezo"));
  const bool installed = !themed.isNull() && !themed.availableSizes().isEmpty();
  form->Window()->setWindowIcon(installed ? themed : QIcon(new LazyIconEngine(BuiltInIconFiles())));
}
