// The program: one main window, run until it closes. A record named on the command line is
// opened at start.

#include <iostream>
#include <string>

#include "tk/forms.h"
#include "ui/sg_args.h"
#include "ui/sg_main.h"

int main(int argc, char** argv) {
  std::string file;
  const int status = ParseCommandLine(argc, argv, std::cout, std::cerr, &file);
  if (status >= 0) return status;
  try {
    Application->Initialize(argc, argv);
    Application->CreateForm(&SgMainForm);
    if (!file.empty()) SgMainForm->OpenAtStart(file);
    Application->Run();
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
