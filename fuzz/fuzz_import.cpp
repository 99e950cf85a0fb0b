// Imports arbitrary bytes as a record of one format (REZO_FUZZ_FORMAT). The board must stay
// sound whatever happens; a record that imports must export in the same format and import
// again to the same game record.

#include <cstdint>
#include <string>
#include <vector>

#include "kifu/formats.h"
#include "kifu/kqv.h"
#include "rules/sg_ban.h"
#include "tests/support/ban_check.h"
#include "tests/support/fail.h"
#include "tests/support/save_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Format format = Format::Kif;
  if (!FormatByName(REZO_FUZZ_FORMAT, &format)) Fail("unknown format", REZO_FUZZ_FORMAT);
  SgBan ban;
  KifuError error;
  const bool imported =
      Import(format, std::string(reinterpret_cast<const char*>(data), size), &ban, &error);
  const std::string invariant = BanInvariantError(ban);
  if (!invariant.empty()) Fail("after import", invariant);
  if (!imported) {
    if (error.reason.empty()) Fail("refused without a reason", "");
    return 0;
  }
  const std::string record = SaveText(ban);
  SgBan replayed;
  KqvReport report;
  std::vector<Sashite> plies;
  ReplayKqv(record, &replayed, &report, &plies, false);
  if (static_cast<int>(plies.size()) != ban.MoveCount()) Fail("replay lost plies", record);
  std::string exported;
  if (!Export(format, plies, replayed, &exported, &error)) Fail("export", error.reason);
  SgBan again;
  if (!Import(format, exported, &again, &error)) Fail("reimport", error.reason + "\n" + exported);
  if (SaveText(again) != record) Fail("round trip changed the game", exported);
  return 0;
}
