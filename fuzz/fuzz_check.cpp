// Replays arbitrary bytes as a game record the way `rezo-kifu check` does. It must end in the
// very position SgBan::Load gives, with one listed ply per move made.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "kifu/check.h"
#include "kifu/kqv.h"
#include "rules/sg_ban.h"
#include "tests/support/ban_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SgBan loaded;
  std::istringstream in(bytes);
  const bool whole = loaded.Load(in);
  SgBan replayed;
  KqvReport report;
  std::vector<Sashite> plies;
  ReplayKqv(bytes, &replayed, &report, &plies);
  if (DescribeBan(replayed) != DescribeBan(loaded) ||
      static_cast<int>(plies.size()) != replayed.MoveCount() ||
      report.Replayed() != replayed.MoveCount() || report.ReadWhole() != whole) {
    std::fprintf(stderr, "check replay differs from Load\n");
    std::abort();
  }
  std::ostringstream text, json;
  WriteCheckText("fuzz.kqv", report, text);
  WriteCheckJson("fuzz.kqv", report, json);
  return 0;
}
