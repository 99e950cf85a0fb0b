// Replays arbitrary bytes as a game record the way `rezo-kifu check` does and holds its report
// against SgBan::Load's result. Both read through the record's one reader, so what is checked is
// the report: it must end in the very position Load gives, list one replayed entry and one ply
// per move Load made, say the record read whole exactly when Load does, and then list every
// announced entry.

#include <algorithm>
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
  const std::size_t announced = whole ? static_cast<std::size_t>(std::max(report.count, 0)) : 0;
  if (DescribeBan(replayed) != DescribeBan(loaded) ||
      static_cast<int>(plies.size()) != loaded.MoveCount() ||
      report.Replayed() != loaded.MoveCount() || report.ReadWhole() != whole ||
      (whole && report.entries.size() != announced)) {
    std::fprintf(stderr, "check replay differs from Load\n");
    std::abort();
  }
  std::ostringstream text, json;
  WriteCheckText("fuzz.kqv", report, text);
  WriteCheckJson("fuzz.kqv", report, json);
  return 0;
}
