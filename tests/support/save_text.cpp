#include "tests/support/save_text.h"

#include <sstream>

#include "tests/support/fail.h"

std::string SaveText(const SgBan& ban) {
  std::ostringstream out;
  if (!ban.Save(out)) Fail("save", "failed on a string stream");
  return out.str();
}
