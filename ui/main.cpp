// The program: one main window, run until it closes.

#include "tk/forms.h"
#include "ui/sg_main.h"

int main(int argc, char** argv) {
  try {
    Application->Initialize(argc, argv);
    Application->CreateForm(&SgMainForm);
    Application->Run();
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
