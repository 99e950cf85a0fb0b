#include "ui/sg_icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QMainWindow>

namespace {

// The PNGs that the build renders from rezo.svg, one folder per size, for a build that was
// never installed.
QIcon BuiltInIcon() {
  QIcon icon;
  const QDir folder(QStringLiteral(":/rezo/icons"));
  for (const QString& size : folder.entryList(QDir::Dirs))
    icon.addFile(folder.filePath(size + QStringLiteral("/rezo.png")));
  return icon;
}

}  // namespace

void SetProgramIcon(TForm* form) {
  // Desktops that match windows to their desktop entry by name (Wayland's app id) find the
  // entry's icon through this.
  QGuiApplication::setDesktopFileName(QStringLiteral("rezo"));
  form->Window()->setWindowIcon(QIcon::fromTheme(QStringLiteral("rezo"), BuiltInIcon()));
}
