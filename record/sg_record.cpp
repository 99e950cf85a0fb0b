// Game records: a header token, the move count, then five integers per move.
// A drop is written as 9, the kind, the destination file and rank, and 0.

#include <charconv>
#include <iomanip>
#include <istream>
#include <ostream>

#include "rules/sg_ban.h"

namespace {

constexpr int kDropMarker = 9;
constexpr int kBoardSide = 9;
constexpr int kEntryFields = 5;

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

// Every field of an entry is a single digit, so a line is always "a b c d e\r\n".
void WriteEntry(std::ostream& out, const MoveKoma& move) {
  const bool drop = move.From() == kInHand;
  const int fields[kEntryFields] = {
      drop ? kDropMarker : FileOf(move.From()),
      drop ? static_cast<int>(move.MovedKoma()->Kind()) : RankOf(move.From()),
      FileOf(move.To()),
      RankOf(move.To()),
      !drop && move.Promote() ? 1 : 0,
  };
  char line[2 * kEntryFields + 1];
  for (int i = 0; i < kEntryFields; ++i) {
    line[2 * i] = static_cast<char>('0' + fields[i]);
    line[2 * i + 1] = ' ';
  }
  line[2 * kEntryFields - 1] = '\r';
  line[2 * kEntryFields] = '\n';
  WriteLine(out, line, sizeof line);
}

bool InRange(int value, int limit) { return value >= 0 && value < limit; }

bool IsBoardCoord(int file, int rank) {
  return InRange(file, kBoardSide) && InRange(rank, kBoardSide);
}

// Numbers a writer never produces name no square or kind; such an entry is skipped like a
// refused move, so nothing is ever indexed outside the board or a hand.
void ReplayEntry(SgBan* ban, const int (&e)[kEntryFields]) {
  if (!IsBoardCoord(e[2], e[3])) return;
  const SquareIndex to = MakeSquare(e[2], e[3]);
  if (e[0] == kDropMarker) {
    if (InRange(e[1], kKomaKindCount))
      ban->Drop(ban->MochiIndexOfKind(static_cast<KomaKind>(e[1])), to);
    return;
  }
  if (IsBoardCoord(e[0], e[1])) ban->Move(MakeSquare(e[0], e[1]), to, e[4] != 0);
}

bool ReadEntry(std::istream& in, int (&e)[kEntryFields]) {
  return static_cast<bool>(in >> e[0] >> e[1] >> e[2] >> e[3] >> e[4]);
}

}  // namespace

bool SgBan::Save(std::ostream& out) const {
  WriteLine(out, "# \r\n", 4);
  WriteCount(out, moveCount);
  for (const MoveKoma* move : history) WriteEntry(out, *move);
  return !out.fail();
}

bool SgBan::Load(std::istream& in) {
  // The header is not examined; a longer token leaves its rest in the stream.
  char header[1024] = {};
  in >> std::setw(sizeof header) >> header;
  Clear();
  Init();
  int count = 0;
  if (!(in >> count)) return false;
  int entry[kEntryFields];
  for (int i = 0; i < count; ++i) {
    // Stop at the first failed read: unread values are never replayed.
    if (!ReadEntry(in, entry)) return false;
    ReplayEntry(this, entry);
  }
  return true;
}
