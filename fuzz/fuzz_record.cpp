// Loads arbitrary bytes as a game record. The board must stay sound, and whatever it holds
// afterwards must save, reload and save again to the same bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "rules/sg_ban.h"
#include "tests/support/ban_check.h"

namespace {

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

void CheckBan(const char* what, const SgBan& ban) {
  const std::string error = BanInvariantError(ban);
  if (!error.empty()) Fail(what, error);
}

std::string SaveOrAbort(const SgBan& ban) {
  std::ostringstream out;
  if (!ban.Save(out)) Fail("save", "failed on a string stream");
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SgBan ban;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  ban.Load(in);
  CheckBan("after load", ban);

  const std::string first = SaveOrAbort(ban);
  SgBan again;
  std::istringstream reread(first);
  if (!again.Load(reread)) Fail("reload", first);
  CheckBan("after reload", again);
  if (DescribeBan(again) != DescribeBan(ban)) Fail("reload gave another position", first);
  const std::string second = SaveOrAbort(again);
  if (second != first) Fail("second save differs", first + "---\n" + second);
  return 0;
}
