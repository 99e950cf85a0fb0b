/*
 * Turns the outcome of reading a game record into a report, as text lines or as one JSON object.
 * For a KQV record the finished KqvReport is only formatted here, entry by entry. For the other
 * formats CheckRecord first reads the bytes, then replays the main line on a board to find the
 * first move that leaves standard shogi, and the RecordCheck it returns goes to the two
 * WriteRecordCheck functions. Text and JSON share the same summary sentence, so both give the same
 * verdict.
 */
#include "kifu/check.h"

#include "kifu/escape.h"
#include "kifu/notation.h"
#include "rules/sg_ban.h"

namespace {

// An out-of-range entry has numbers that name no move, so it shows a dash; the other refused
// entries still show the move they asked for.
std::string EntryMove(const KqvEntry& e) {
  if (e.refusal == Refusal::OutOfRange) return "-";
  return MarkedMoveText(e.te);
}

void WriteNumbers(const KqvEntry& e, std::ostream& out) {
  for (int k = 0; k < 5; ++k) out << (k ? " " : "") << e.numbers[k];
}

// "1 entry", "2 entries".
std::string Entries(std::size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); }

// Builds the closing sentence, for example "3 entries: 2 replayed, 1 skipped; read whole; count
// matched; standard shogi throughout". Entries that were not replayed count as skipped, whatever
// the reason.
std::string Summary(const KqvReport& r) {
  const int replayed = r.Replayed();
  std::string s = Entries(r.entries.size()) + ": " + std::to_string(replayed) + " replayed, " +
                  std::to_string(r.entries.size() - replayed) + " skipped; ";
  s += r.ReadWhole() ? "read whole; " : "damaged at line " + std::to_string(r.failLine) + "; ";
  s += r.CountMatched() ? "count matched; " : "count did not match; ";
  if (r.departure.kind == DepartureKind::None) return s + "standard shogi throughout";
  return s + "leaves standard shogi at ply " + std::to_string(r.departure.ply);
}

}  // namespace

// Clean means that the stream was read to its end, the count agreed and no entry was skipped.
// Leaving standard shogi does not count against it; that is reported apart.
bool KqvClean(const KqvReport& report) {
  return report.ReadWhole() && report.CountMatched() &&
         report.Replayed() == static_cast<int>(report.entries.size());
}

void WriteCheckText(const std::string& name, const KqvReport& r, std::ostream& out) {
  const std::string at = Printable(name) + ":";
  // A line number of 0 means that the header or count was never reached, and its line is then left
  // out.
  if (r.headerLine) out << at << r.headerLine << ": header \"" << Printable(r.header) << "\"\n";
  if (r.countLine) out << at << r.countLine << ": count " << r.count << "\n";
  int ply = 0;
  // `ply` advances on replayed entries only, so it can fall behind the entry's place: if the
  // second of three entries is skipped, the third is ply 2.
  for (const KqvEntry& e : r.entries) {
    out << at << e.line << ": ";
    WriteNumbers(e, out);
    if (e.refusal == Refusal::None) {
      out << "  ply " << ++ply << "  " << EntryMove(e) << "\n";
    } else {
      out << "  skipped  " << EntryMove(e) << "  " << RefusalText(e.refusal) << "\n";
    }
  }
  if (!r.ReadWhole())
    out << at << r.failLine << ": stream failed: expected " << r.expected << ", found "
        << Printable(r.found) << "\n";
  // The verdict on the count comes after the entries, though it carries the count's own line
  // number. The order of the tests matters: a negative count is named first, then a failed stream,
  // then text after the last entry; "matched" is what remains.
  if (r.countLine) {
    out << at << r.countLine << ": ";
    if (r.count < 0) {
      out << "count " << r.count << " is negative: nothing is replayed\n";
    } else if (!r.ReadWhole()) {
      out << "count " << r.count << " announced, " << Entries(r.entries.size()) << " read\n";
    } else if (r.trailingLine) {
      out << "count " << r.count << " announced, more text follows on line " << r.trailingLine
          << " (ignored)\n";
    } else {
      out << "count " << r.count << " matched\n";
    }
  }
  if (r.departure.kind != DepartureKind::None)
    out << at << r.departure.line << ": ply " << r.departure.ply
        << " leaves standard shogi: " << DepartureText(r.departure.kind) << "\n";
  out << at << " " << Summary(r) << "\n";
}

// Writes the same findings as WriteCheckText as one object with no line end. The top-level keys
// are present in every case, with null for a header, count, trailing line or departure that is
// absent, so a consumer need not test for missing keys.
void WriteCheckJson(const std::string& name, const KqvReport& r, std::ostream& out) {
  out << "{\"file\":" << JsonString(name);
  out << ",\"header\":";
  if (r.headerLine) {
    out << "{\"line\":" << r.headerLine << ",\"text\":" << JsonString(r.header) << "}";
  } else {
    out << "null";
  }
  out << ",\"count\":";
  if (r.countLine) {
    out << "{\"line\":" << r.countLine << ",\"value\":" << r.count << "}";
  } else {
    out << "null";
  }
  out << ",\"entries\":[";
  int ply = 0;
  for (std::size_t i = 0; i < r.entries.size(); ++i) {
    const KqvEntry& e = r.entries[i];
    out << (i ? "," : "") << "{\"line\":" << e.line << ",\"numbers\":[";
    for (int k = 0; k < 5; ++k) out << (k ? "," : "") << e.numbers[k];
    out << "],\"move\":" << JsonString(EntryMove(e));
    // A replayed entry has "ply" and a skipped one has "reason" in its place, so "replayed" tells
    // which key to look for.
    if (e.refusal == Refusal::None) {
      out << ",\"replayed\":true,\"ply\":" << ++ply << "}";
    } else {
      out << ",\"replayed\":false,\"reason\":" << JsonString(RefusalText(e.refusal)) << "}";
    }
  }
  out << "],\"stream\":";
  if (r.ReadWhole()) {
    out << "{\"readWhole\":true}";
  } else {
    out << "{\"readWhole\":false,\"line\":" << r.failLine
        << ",\"expected\":" << JsonString(r.expected) << ",\"found\":" << JsonString(r.found)
        << "}";
  }
  out << ",\"countMatched\":" << (r.CountMatched() ? "true" : "false");
  out << ",\"trailingLine\":";
  if (r.trailingLine) {
    out << r.trailingLine;
  } else {
    out << "null";
  }
  out << ",\"departure\":";
  if (r.departure.kind == DepartureKind::None) {
    out << "null";
  } else {
    out << "{\"ply\":" << r.departure.ply << ",\"line\":" << r.departure.line
        << ",\"rule\":" << JsonString(DepartureText(r.departure.kind)) << "}";
  }
  const int replayed = r.Replayed();
  out << ",\"summary\":{\"entries\":" << r.entries.size() << ",\"replayed\":" << replayed
      << ",\"skipped\":" << r.entries.size() - replayed
      << ",\"clean\":" << (KqvClean(r) ? "true" : "false") << ",\"text\":" << JsonString(Summary(r))
      << "}}";
}

RecordCheck CheckRecord(Format format, const std::string& bytes) {
  Kifu kifu;
  KifuError error;
  // A failed read does not end the check: the moves in `kifu` are still replayed, and the error
  // travels along in the result.
  const bool whole = ReadKifu(format, bytes, &kifu, &error);
  return CheckRecord(format, kifu, whole, error);
}

RecordCheck CheckRecord(Format format, const Kifu& kifu, bool whole, const KifuError& error) {
  RecordCheck check;
  check.format = format;
  check.whole = whole;
  check.error = error;
  check.evenStart = kifu.IsEvenStart();
  // Counts the moves read, not those replayed; the loop below may stop sooner.
  check.moves = kifu.main.moves.size();
  SgBan ban;
  ban.DropHistory();  // played forward only
  ban.SetUp(kifu.start.position);
  for (std::size_t i = 0; i < kifu.main.moves.size(); ++i) {
    const Sashite& te = kifu.main.moves[i].te;
    // A move the board refuses ends the search with no departure recorded, since the position
    // after it is unknown.
    if (!ApplySashite(&ban, te)) break;
    // The move is already on the board when it is judged, so FindDeparture sees the position it
    // led to.
    const DepartureKind kind = FindDeparture(&ban, te);
    if (kind == DepartureKind::None) continue;
    // Only the first departure is kept. Plies count from the record's own start, so index 0 is ply
    // 1 even if the start position has a later move number. The line stays 0, and the writers
    // below print only the ply.
    check.departure = {kind, static_cast<int>(i) + 1, 0};
    break;
  }
  return check;
}

// Wraps the reason in whatever is known: ply 12 and text "abc" give `ply 12: reason: "abc"`, while
// a ply of 0 or an empty text adds nothing.
std::string ReadErrorText(const KifuError& error) {
  std::string message = error.reason;
  if (error.ply > 0) message = "ply " + std::to_string(error.ply) + ": " + message;
  if (!error.text.empty()) message += ": \"" + error.text + "\"";
  return message;
}

namespace {

// The counterpart of Summary for these formats. It has no skipped entries or count to report, but
// names the format and whether play began from the even start.
std::string RecordSummary(const RecordCheck& c) {
  std::string s = std::string(FormatName(c.format)) + " record from " +
                  (c.evenStart ? "the even start" : "another position") + ", " +
                  std::to_string(c.moves) + (c.moves == 1 ? " move" : " moves") + " read; ";
  s += c.whole ? "read whole; " : "damaged at line " + std::to_string(c.error.line) + "; ";
  if (c.departure.kind == DepartureKind::None) return s + "standard shogi throughout";
  return s + "leaves standard shogi at ply " + std::to_string(c.departure.ply);
}

}  // namespace

void WriteRecordCheckText(const std::string& name, const RecordCheck& c, std::ostream& out) {
  const std::string at = Printable(name) + ":";
  // An error without a line number gives "name: message" instead of "name:12: message". The
  // message quotes text from the record, so the whole of it goes through Printable.
  if (!c.whole)
    out << at << (c.error.line > 0 ? std::to_string(c.error.line) + ":" : std::string()) << " "
        << Printable(ReadErrorText(c.error)) << "\n";
  if (c.departure.kind != DepartureKind::None)
    out << at << " ply " << c.departure.ply
        << " leaves standard shogi: " << DepartureText(c.departure.kind) << "\n";
  out << at << " " << RecordSummary(c) << "\n";
}

// Keeps the error's ply, text and reason as separate fields, where the text report joins them into
// one message.
void WriteRecordCheckJson(const std::string& name, const RecordCheck& c, std::ostream& out) {
  out << "{\"file\":" << JsonString(name) << ",\"format\":" << JsonString(FormatName(c.format))
      << ",\"start\":" << (c.evenStart ? "\"even\"" : "\"other\"") << ",\"moves\":" << c.moves
      << ",\"stream\":";
  if (c.whole) {
    out << "{\"readWhole\":true}";
  } else {
    out << "{\"readWhole\":false,\"line\":" << c.error.line << ",\"ply\":" << c.error.ply
        << ",\"text\":" << JsonString(c.error.text) << ",\"reason\":" << JsonString(c.error.reason)
        << "}";
  }
  out << ",\"departure\":";
  if (c.departure.kind == DepartureKind::None) {
    out << "null";
  } else {
    out << "{\"ply\":" << c.departure.ply
        << ",\"rule\":" << JsonString(DepartureText(c.departure.kind)) << "}";
  }
  // Here "clean" means only that the record was read whole; as with KqvClean, a departure does not
  // change it.
  out << ",\"summary\":{\"moves\":" << c.moves << ",\"clean\":" << (c.whole ? "true" : "false")
      << ",\"text\":" << JsonString(RecordSummary(c)) << "}}";
}
