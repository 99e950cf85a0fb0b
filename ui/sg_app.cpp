#include "ui/sg_app.h"

#include "tk/forms.h"
#include "ui/sg_lang.h"

void StartBoard(int& argc, char** argv) {
  Application->Initialize(argc, argv);
  SetLanguage(SgLanguage::Desktop);
}
