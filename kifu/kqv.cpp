#include "kifu/kqv.h"

#include <climits>
#include <cstdint>

namespace {

constexpr int kDropMarker = 9;
constexpr std::size_t kHeaderLimit = 1023;  // what Load's header buffer takes of a token
constexpr std::size_t kFoundLimit = 40;

// Whitespace as the stream's classic locale counts it.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads the way a text stream's >> does: blanks skipped, then a token; it counts lines.
class Tokens {
 public:
  explicit Tokens(const std::string& bytes) : s(bytes) {}

  // Skips blanks; false at the end of the text.
  bool SkipSpace() {
    while (pos < s.size() && IsSpace(s[pos])) {
      if (s[pos] == '\n') ++line;
      ++pos;
    }
    return pos < s.size();
  }
  // The line at the read position; at the end of the text, its last line rather than the empty
  // one after the final line end.
  int Line() const {
    const bool pastLastLine = pos >= s.size() && !s.empty() && s.back() == '\n';
    return pastLastLine ? line - 1 : line;
  }

  // A header token: at most kHeaderLimit characters of the next token.
  bool Header(std::string* header) {
    if (!SkipSpace()) return false;
    const std::size_t start = pos;
    while (pos < s.size() && !IsSpace(s[pos]) && pos - start < kHeaderLimit) ++pos;
    header->assign(s, start, pos - start);
    return true;
  }

  // An int as the stream reads one: an optional sign and decimal digits, in range. The text
  // after the digits stays for the next read, as it does in the stream.
  bool Int(int* value) {
    if (!SkipSpace()) return false;
    std::size_t p = pos;
    const bool negative = s[p] == '-';
    if (s[p] == '-' || s[p] == '+') ++p;
    std::int64_t v = 0;
    const std::size_t digits = p;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
      v = v * 10 + (s[p] - '0');
      if (v > std::int64_t{INT_MAX} + 1) v = std::int64_t{INT_MAX} + 2;  // stays out of range
      ++p;
    }
    if (p == digits) return false;
    if (negative) v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    *value = static_cast<int>(v);
    pos = p;
    return true;
  }

  // What stands at the read position, for a report.
  std::string Found() {
    if (!SkipSpace()) return "the end of the file";
    std::size_t end = pos;
    while (end < s.size() && !IsSpace(s[end]) && end - pos < kFoundLimit) ++end;
    return "\"" + s.substr(pos, end - pos) + (end < s.size() && !IsSpace(s[end]) ? "...\"" : "\"");
  }

 private:
  const std::string& s;
  std::size_t pos = 0;
  int line = 1;
};

bool InRange(int v, int limit) { return v >= 0 && v < limit; }

// The ply an entry names, with the reason the board refuses it (None when it makes it).
Refusal Describe(const SgBan& ban, const int (&e)[5], SquareIndex lastTo, Sashite* te) {
  const bool drop = e[0] == kDropMarker;
  if (!InRange(e[2], 9) || !InRange(e[3], 9) ||
      (drop ? !InRange(e[1], kKomaKindCount) : !InRange(e[0], 9) || !InRange(e[1], 9))) {
    te->known = false;
    return Refusal::OutOfRange;
  }
  const SquareIndex to = MakeSquare(e[2], e[3]);
  if (drop) {
    const KomaKind kind = static_cast<KomaKind>(e[1]);
    *te = MakeSashite(ban, kInHand, to, false, kind, lastTo);
    return CheckBanDrop(ban, kind, to);
  }
  const SquareIndex from = MakeSquare(e[0], e[1]);
  *te = MakeSashite(ban, from, to, e[4] != 0, FU, lastTo);
  return CheckBanMove(ban, from, to, e[4] != 0);
}

void Fail(Tokens* in, int line, std::string expected, KqvReport* report) {
  report->failLine = line;
  report->found = in->Found();
  report->expected = std::move(expected);
}

}  // namespace

int KqvReport::Replayed() const {
  int n = 0;
  for (const KqvEntry& e : entries) n += e.refusal == Refusal::None;
  return n;
}

void ReplayKqv(const std::string& bytes, SgBan* ban, KqvReport* report, std::vector<Sashite>* plies,
               bool departures) {
  *report = KqvReport();
  plies->clear();
  ban->Clear();
  ban->Init();
  Tokens in(bytes);
  if (in.SkipSpace()) report->headerLine = in.Line();
  if (!in.Header(&report->header)) {
    Fail(&in, in.Line(), "the header", report);
    return;
  }
  if (!in.Int(&report->count)) {
    in.SkipSpace();
    Fail(&in, in.Line(), "the count", report);
    return;
  }
  report->countLine = in.Line();
  SquareIndex lastTo = kInHand;
  for (int i = 0; i < report->count; ++i) {
    KqvEntry entry;
    for (int k = 0; k < 5; ++k) {
      in.SkipSpace();
      if (k == 0) entry.line = in.Line();
      if (!in.Int(&entry.numbers[k])) {
        Fail(&in, in.Line(),
             "number " + std::to_string(k + 1) + " of entry " + std::to_string(i + 1), report);
        return;
      }
    }
    entry.refusal = Describe(*ban, entry.numbers, lastTo, &entry.te);
    if (entry.refusal == Refusal::None) {
      // The description makes the board's own tests, so the board makes every ply it passes.
      if (ApplySashite(ban, entry.te)) {
        lastTo = entry.te.to;
        plies->push_back(entry.te);
        if (departures && report->departure.kind == DepartureKind::None) {
          const DepartureKind kind = FindDeparture(ban, entry.te);
          if (kind != DepartureKind::None)
            report->departure = {kind, static_cast<int>(plies->size()), entry.line};
        }
      }
    }
    report->entries.push_back(entry);
  }
  if (in.SkipSpace()) report->trailingLine = in.Line();
}

bool ExportKqv(const std::string& bytes, Format format, std::string* out, KqvReport* report,
               std::vector<Sashite>* plies, KifuError* error) {
  SgBan ban;
  ReplayKqv(bytes, &ban, report, plies, false);
  return Export(format, *plies, ban, out, error);
}
