#include "tk/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

void SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }
