// Loads arbitrary bytes as a game record. The board must stay sound, and whatever it holds
// afterwards must save, reload and save again to the same bytes.

#include <cstdint>
#include <sstream>
#include <string>

#include "rules/sg_ban.h"
#include "tests/support/ban_check.h"
#include "tests/support/fail.h"
#include "tests/support/save_text.h"

namespace {

void CheckBan(const char* what, const SgBan& ban) {
  const std::string error = BanInvariantError(ban);
  if (!error.empty()) Fail(what, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SgBan ban;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  ban.Load(in);
  CheckBan("after load", ban);

  const std::string first = SaveText(ban);
  SgBan again;
  std::istringstream reread(first);
  if (!again.Load(reread)) Fail("reload", first);
  CheckBan("after reload", again);
  if (DescribeBan(again) != DescribeBan(ban)) Fail("reload gave another position", first);
  const std::string second = SaveText(again);
  if (second != first) Fail("second save differs", first + "---\n" + second);
  return 0;
}
