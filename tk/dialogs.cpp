#include "tk/dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "tk/forms.h"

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

}  // namespace

void TFileDialog::UseToolkitDialogs(bool on) { useToolkitDialogs = on; }

bool TFileDialog::Execute() {
  // No title or directory of our own: the dialog's defaults apply.
  QFileDialog dialog(ModalParent());
  // Qt heeds this only when it comes before any other setting.
  dialog.setOption(QFileDialog::DontUseNativeDialog, useToolkitDialogs);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Saving over an existing record replaces it without asking, as the user named it.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const QStringList filters = NameFilters(filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!fileName.empty()) dialog.selectFile(QString::fromStdString(fileName));
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  // Added here rather than by the dialog, as the desktop's own dialog may not heed Qt's suffix.
  QString name = chosen.front();
  if (save && !defaultExt.empty() && !QFileInfo(name).fileName().contains(QLatin1Char('.'))) {
    name += QLatin1Char('.') + QString::fromStdString(defaultExt);
  }
  fileName = name.toStdString();
  return true;
}
