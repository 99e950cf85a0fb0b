// Writing and reading the game record; the grammar is described in record/sg_record.h.

#include "record/sg_record.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <istream>
#include <new>
#include <ostream>

#include "rules/sg_ban.h"

namespace {

constexpr int kBoardSide = 9;
// The bytes of a record's header and count lines at most, and of each entry's line.
constexpr std::size_t kRecordHead = 4 + 12;
constexpr std::size_t kEntryBytes = 2 * kKqvFields + 1;

// Whitespace as the stream's classic locale counts it.
bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Each line is written whole and ends with CR LF whatever the platform's text mode does; the
// stream is flushed after every line.
void WriteLine(std::ostream& out, const char* text, std::size_t size) {
  out.write(text, static_cast<std::streamsize>(size));
  out.flush();
}

void WriteCount(std::ostream& out, int count) {
  char line[16];
  char* end = std::to_chars(line, line + sizeof line - 2, count).ptr;
  *end++ = '\r';
  *end++ = '\n';
  WriteLine(out, line, static_cast<std::size_t>(end - line));
}

// Every field of an entry is a single digit, so a line is always "a b c d e\r\n". A drop
// names the kind dropped (`kind` is asked of drops only).
void WriteEntry(std::ostream& out, SquareIndex from, SquareIndex to, KomaKind kind, bool promote) {
  const bool drop = from == kInHand;
  const int fields[kKqvFields] = {
      drop ? kDropMarker : FileOf(from),
      drop ? static_cast<int>(kind) : RankOf(from),
      FileOf(to),
      RankOf(to),
      !drop && promote ? 1 : 0,
  };
  char line[kEntryBytes];
  for (int i = 0; i < kKqvFields; ++i) {
    line[2 * i] = static_cast<char>('0' + fields[i]);
    line[2 * i + 1] = ' ';
  }
  line[2 * kKqvFields - 1] = '\r';
  line[2 * kKqvFields] = '\n';
  WriteLine(out, line, sizeof line);
}

bool InRange(int value, int limit) { return value >= 0 && value < limit; }

bool IsBoardCoord(int file, int rank) {
  return InRange(file, kBoardSide) && InRange(rank, kBoardSide);
}

// Numbers a writer never produces name no square or kind; such an entry is skipped like a
// refused move, so nothing is ever indexed outside the board or a hand.
void ReplayEntry(SgBan* ban, const int (&e)[kKqvFields]) {
  if (!IsBoardCoord(e[2], e[3])) return;
  const SquareIndex to = MakeSquare(e[2], e[3]);
  if (e[0] == kDropMarker) {
    if (InRange(e[1], kKomaKindCount))
      ban->Drop(ban->MochiIndexOfKind(static_cast<KomaKind>(e[1])), to);
    return;
  }
  if (IsBoardCoord(e[0], e[1])) ban->Move(MakeSquare(e[0], e[1]), to, e[4] != 0);
}

// Appends what is written to a string, so that a record is built in the one string it is kept
// in, with no stream buffer of its own to copy from.
class TextBuf : public std::streambuf {
 public:
  explicit TextBuf(std::string* text) : text(text) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    text->push_back(traits_type::to_char_type(c));
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text->append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::string* text;
};

// Leaves the stream in the state its own >> reads would have: end of file where the end was
// met, failed where a read failed.
bool Finish(std::istream& in, const KqvReader& reader, bool whole) {
  std::ios::iostate state = std::ios::goodbit;
  if (reader.AtEnd()) state |= std::ios::eofbit;
  if (!whole) state |= std::ios::failbit;
  in.setstate(state);
  return whole;
}

}  // namespace

int KqvReader::Peek() {
  const int c = in->sgetc();
  if (c == std::streambuf::traits_type::eof()) atEnd = true;
  return c;
}

void KqvReader::Bump(int c) {
  in->sbumpc();
  ++offset;
  lastChar = c;
  if (c == '\n') ++line;
}

bool KqvReader::SkipSpace() {
  int c = in->sgetc();
  for (; IsSpace(c); c = in->snextc()) {
    ++offset;
    lastChar = c;
    if (c == '\n') ++line;
  }
  if (c != std::streambuf::traits_type::eof()) return true;
  atEnd = true;
  return false;
}

bool KqvReader::Header(std::string* header) {
  if (header != nullptr) header->clear();
  const bool found = SkipSpace();
  tokenStart = offset;
  if (!found) return false;
  for (std::size_t n = 0; n < kKqvHeaderLimit; ++n) {
    const int c = Peek();
    if (c == std::streambuf::traits_type::eof() || IsSpace(c)) break;
    if (header != nullptr) header->push_back(static_cast<char>(c));
    Bump(c);
  }
  return true;
}

bool KqvReader::Int(int* value) {
  const bool found = SkipSpace();
  tokenStart = offset;
  if (!found) return false;
  int c = Peek();
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    Bump(c);
    c = Peek();
  }
  constexpr std::int64_t kPastRange = std::int64_t{INT_MAX} + 2;
  std::int64_t v = 0;
  bool digits = false;
  for (; IsDigit(c); c = Peek()) {
    v = std::min(v * 10 + (c - '0'), kPastRange);  // stays out of range once it is
    digits = true;
    Bump(c);
  }
  if (negative) v = -v;
  if (!digits || v > INT_MAX || v < INT_MIN) return false;
  *value = static_cast<int>(v);
  return true;
}

bool RecordText(const SgBan& ban, std::string* text) {
  try {
    text->clear();
    text->reserve(kRecordHead + kEntryBytes * ban.History().size());
    TextBuf buf(text);
    std::ostream out(&buf);
    return ban.Save(out);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool RecordText(const std::vector<KifuMove>& moves, std::string* text) {
  try {
    text->clear();
    text->reserve(kRecordHead + kEntryBytes * moves.size());
    TextBuf buf(text);
    return RecordText(moves, &buf);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool RecordText(const std::vector<KifuMove>& moves, std::streambuf* sink) {
  std::ostream out(sink);
  WriteLine(out, "# \r\n", 4);
  WriteCount(out, static_cast<int>(moves.size()));
  for (const KifuMove& move : moves)
    WriteEntry(out, move.te.from, move.te.to, move.te.kind, move.te.promote);
  return !out.fail();
}

bool SgBan::Save(std::ostream& out) const {
  WriteLine(out, "# \r\n", 4);
  WriteCount(out, moveCount);
  for (const MoveKoma& move : history)
    WriteEntry(out, move.From(), move.To(), MovedKoma(move)->Kind(), move.Promote());
  return !out.fail();
}

bool SgBan::Load(std::istream& in) {
  // As the stream's own reads would: a tied stream is flushed, and a stream that has already
  // failed or ended gives nothing.
  const std::istream::sentry readable(in, true);
  Clear();
  Init();
  if (!readable) return false;
  KqvReader reader(in.rdbuf());
  int count = 0;
  if (!reader.Header(nullptr) || !reader.Int(&count)) return Finish(in, reader, false);
  int entry[kKqvFields];
  for (int i = 0; i < count; ++i) {
    // Stop at the first failed read: unread values are never replayed.
    for (int& number : entry) {
      if (!reader.Int(&number)) return Finish(in, reader, false);
    }
    ReplayEntry(this, entry);
  }
  return Finish(in, reader, true);
}
