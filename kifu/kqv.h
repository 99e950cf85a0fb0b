#pragma once

#include <string>
#include <vector>

#include "kifu/departure.h"
#include "kifu/formats.h"
#include "kifu/refusal.h"
#include "record/sashite.h"
#include "record/sg_record.h"
#include "rules/sg_ban.h"

// A .kqv record replayed exactly as SgBan::Load replays it, read by the same reader, with
// everything a report needs: where each entry stands, what became of it, where the stream failed
// and where the game first leaves standard shogi.
struct KqvEntry {
  KqvLine line = 0;  // the line of the entry's first number
  int numbers[kKqvFields] = {};
  Refusal refusal = Refusal::None;  // None: replayed
  Sashite te;                       // as far as the numbers name a ply
};

struct KqvReport {
  KqvLine headerLine = 0;  // 0 when the stream held no header
  std::string header;
  KqvLine countLine = 0;  // 0 when no count was read
  int count = 0;
  std::vector<KqvEntry> entries;
  // Where reading stopped before the announced entries were all read; 0 when it did not.
  KqvLine failLine = 0;
  std::string expected;      // "the count", "number 3 of entry 7"
  std::string found;         // the text there, or "the end of the file"
  KqvLine trailingLine = 0;  // the first text after the last announced entry, which Load ignores
  Departure departure;       // the first ply that standard shogi forbids

  int Replayed() const;
  bool ReadWhole() const { return failLine == 0; }
  bool CountMatched() const { return failLine == 0 && trailingLine == 0 && count >= 0; }
};

// Replays `bytes` on `ban` (which ends in the position Load would leave) and fills `report`.
// `plies` receives the replayed plies in order. With `departures` false the departure from
// standard shogi is not looked for.
void ReplayKqv(const std::string& bytes, SgBan* ban, KqvReport* report, std::vector<Sashite>* plies,
               bool departures = true);

// The game of a .kqv record written as `format`, as `rezo-kifu export` writes it: the plies of
// the replay (skipped entries left out, and handed out in `plies`) and its final position.
// `report` tells what the replay skipped. False, with nothing in `out`, when a ply has no form
// in the format.
bool ExportKqv(const std::string& bytes, Format format, std::string* out, KqvReport* report,
               std::vector<Sashite>* plies, KifuError* error);
