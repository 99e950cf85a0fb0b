#include "ui/sg_app.h"

#include <QCoreApplication>
#include <QString>

#include "tk/forms.h"
#include "ui/sg_lang.h"
#include "ui/sg_settings.h"

// The names say where the settings live: REzo/rezo.conf in the desktop's settings folder.
void StartBoard(int& argc, char** argv) {
  Application->Initialize(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("REzo"));
  QCoreApplication::setApplicationName(QStringLiteral("rezo"));
  Settings().Load();
  SetLanguage(Settings().Language());
}
