#include "kifu/kqv.h"

#include <streambuf>

#include "record/sg_record.h"

namespace {

constexpr std::size_t kFoundLimit = 40;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The bytes of a record as a stream buffer, read in place.
class BytesBuf : public std::streambuf {
 public:
  explicit BytesBuf(const std::string& bytes) {
    char* begin = const_cast<char*>(bytes.data());  // only ever read
    setg(begin, begin, begin + bytes.size());
  }
};

// What stands where the reader's last token began, for a report.
std::string Found(const std::string& s, std::size_t pos) {
  while (pos < s.size() && IsSpace(s[pos])) ++pos;
  if (pos >= s.size()) return "the end of the file";
  std::size_t end = pos;
  while (end < s.size() && !IsSpace(s[end]) && end - pos < kFoundLimit) ++end;
  return "\"" + s.substr(pos, end - pos) + (end < s.size() && !IsSpace(s[end]) ? "...\"" : "\"");
}

bool InRange(int v, int limit) { return v >= 0 && v < limit; }

// The ply an entry names, with the reason the board refuses it (None when it makes it).
Refusal Describe(const SgBan& ban, const int (&e)[kKqvFields], SquareIndex lastTo, Sashite* te) {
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

void Fail(const std::string& bytes, const KqvReader& in, std::string expected, KqvReport* report) {
  report->failLine = in.Line();
  report->found = Found(bytes, static_cast<std::size_t>(in.TokenStart()));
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
  BytesBuf buf(bytes);
  KqvReader in(&buf);
  if (in.SkipSpace()) report->headerLine = in.Line();
  if (!in.Header(&report->header)) {
    Fail(bytes, in, "the header", report);
    return;
  }
  if (!in.Int(&report->count)) {
    Fail(bytes, in, "the count", report);
    return;
  }
  report->countLine = in.Line();
  SquareIndex lastTo = kInHand;
  for (int i = 0; i < report->count; ++i) {
    KqvEntry entry;
    for (int k = 0; k < kKqvFields; ++k) {
      in.SkipSpace();
      if (k == 0) entry.line = in.Line();
      if (!in.Int(&entry.numbers[k])) {
        Fail(bytes, in, "number " + std::to_string(k + 1) + " of entry " + std::to_string(i + 1),
             report);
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
