#include "tk/dialogs.h"

#include <sys/stat.h>

#include <QFile>

#include <QFileDialog>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "tk/forms.h"
#include "tk/raw_names.h"

namespace {

bool useToolkitDialogs = false;

// "Text|*.txt;*.log|All|*" becomes {"Text (*.txt *.log)", "All (*)"}; a description without a
// pattern is dropped.
QStringList NameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << parts[i] + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
  }
  return filters;
}

// The extension the first pattern of filter `index` (1-based) names, "kif" for "*.kif;*.kifu";
// empty for a pattern such as "*".
QString FilterExtension(const std::string& filter, int index) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  const int at = 2 * (index - 1) + 1;
  if (index < 1 || at >= parts.size()) return {};
  const QString first = parts[at].split(QLatin1Char(';')).front().trimmed();
  if (!first.startsWith(QStringLiteral("*."))) return {};
  const QString ext = first.mid(2);
  return ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ? QString() : ext;
}

}  // namespace

void TFileDialog::UseToolkitDialogs(bool on) { useToolkitDialogs = on; }

bool TFileDialog::Execute() {
  // No title of our own: the dialog's default applies.
  RawNameDialog dialog(ModalParent());
  // Qt heeds this only when it comes before any other setting.
  dialog.setOption(QFileDialog::DontUseNativeDialog, useToolkitDialogs);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Saving over an existing record replaces it without asking, as the user named it.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const QStringList filters = NameFilters(filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size())
    dialog.selectNameFilter(filters[filterIndex - 1]);
  if (!initialDir.empty() && QFileInfo(QFile::decodeName(initialDir.c_str())).isDir())
    dialog.setDirectory(QFile::decodeName(initialDir.c_str()));
  if (!fileName.empty()) dialog.selectFile(QString::fromStdString(fileName));
  if (!save) dialog.AddRawNameList();
  const int accepted = dialog.exec();
  const int chosenFilter = filters.indexOf(dialog.selectedNameFilter());
  if (chosenFilter >= 0) filterIndex = chosenFilter + 1;
  if (accepted != QDialog::Accepted) return false;
  if (!dialog.RawChoice().empty()) {
    fileName = dialog.RawChoice();
    return true;
  }
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  // Added here rather than by the dialog, as the desktop's own dialog may not heed Qt's suffix;
  // never to a name that is there already, whatever it is (/dev/full stays /dev/full).
  QString name = chosen.front();
  struct stat there;
  if (save && !defaultExt.empty() && !QFileInfo(name).fileName().contains(QLatin1Char('.')) &&
      ::lstat(QFile::encodeName(name).constData(), &there) != 0) {
    QString ext = FilterExtension(filter, filterIndex);
    if (ext.isEmpty()) ext = QString::fromStdString(defaultExt);
    name += QLatin1Char('.') + ext;
  }
  fileName = name.toStdString();
  return true;
}
