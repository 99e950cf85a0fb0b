#include "ui/sg_lang.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

#include "tk/forms.h"

namespace {

// Before any catalogue is in use, texts show as designed.
SgLanguage shown = SgLanguage::Japanese;

bool Names(const QString& name, const char* language) {
  const QString code = QString::fromLatin1(language);
  return name == code || name.startsWith(code + QLatin1Char('-')) ||
         name.startsWith(code + QLatin1Char('_'));
}

// The program's catalogues are built into it; Qt's own is Debian's.
std::vector<std::string> Catalogues(SgLanguage language) {
  if (language == SgLanguage::English) return {":/rezo/i18n/rezo_en.qm"};
  const QString qt =
      QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm");
  return {qt.toStdString(), ":/rezo/i18n/rezo_ja.qm"};
}

}  // namespace

std::string Tr(const char* context, const char* text) {
  return QCoreApplication::translate(context, text).toStdString();
}

std::string Arg(const std::string& text, const std::string& value) {
  return QString::fromStdString(text).arg(QString::fromStdString(value)).toStdString();
}

std::string Arg(const std::string& text, int value) {
  return QString::fromStdString(text).arg(value).toStdString();
}

SgLanguage DesktopLanguage() {
  for (const QString& name : QLocale::system().uiLanguages()) {
    if (Names(name, "ja")) return SgLanguage::Japanese;
    if (Names(name, "en")) return SgLanguage::English;
  }
  return SgLanguage::English;
}

// A missing catalogue of Qt's leaves its dialogs in English; the program's are always there.
void SetLanguage(SgLanguage language) {
  shown = language == SgLanguage::Desktop ? DesktopLanguage() : language;
  Application->SetCatalogues(Catalogues(shown));
}

SgLanguage ShownLanguage() { return shown; }
