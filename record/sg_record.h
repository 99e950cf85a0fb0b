#pragma once

// The .kqv game record, the board's own file: a header token, the move count, then five
// integers per move. SgBan::Save writes it (declared with the board) as
//
//   # CR LF
//   COUNT CR LF
//   FROM-FILE FROM-RANK TO-FILE TO-RANK PROMOTE CR LF     (one line per move)
//
// and a drop as kDropMarker, the kind, the destination file and rank, and 0. SgBan::Load reads
// it with KqvReader: blanks of any kind between the numbers, line structure ignored, the header
// not examined; entries the board refuses are skipped.

#include <cstdint>
#include <streambuf>
#include <string>
#include <vector>

#include "record/kifu.h"

class SgBan;

// The first number of a drop entry, where a move's origin file stands.
constexpr int kDropMarker = 9;
// The numbers of one entry.
constexpr int kKqvFields = 5;
// How many characters of the header token Load takes; the rest is read as the count.
constexpr std::size_t kKqvHeaderLimit = 1023;

// A line number; records can have more than 2^31 lines.
using KqvLine = std::int64_t;

// The game's record as SgBan::Save writes it; false when it could not be written whole.
bool RecordText(const SgBan& ban, std::string* text);
// The same for the game these moves make from the even start, written from the moves alone.
bool RecordText(const std::vector<KifuMove>& moves, std::string* text);
// The same handed to `out` as it is made, so that a long record's text is never held whole;
// false when `out` did not take it all.
bool RecordText(const std::vector<KifuMove>& moves, std::streambuf* out);

// Reads a record's tokens from a stream buffer the way a text stream's >> reads them in the
// classic locale (blanks skipped, then a token), and counts lines. It reads nothing ahead of
// the token asked for, so the rest stays in the buffer.
class KqvReader {
 public:
  explicit KqvReader(std::streambuf* in) : in(in) {}

  // Skips blanks; false at the end of the text.
  bool SkipSpace();
  // The header: at most kKqvHeaderLimit characters of the next token. False at the end.
  bool Header(std::string* header);
  // An int as the stream reads one: an optional sign and decimal digits, in range. False, with
  // the token's characters consumed, when there is none or it is out of range.
  bool Int(int* value);

  // The line at the read position; at the end of the text, its last line rather than the empty
  // one after a final line end.
  KqvLine Line() const { return atEnd && lastChar == '\n' ? line - 1 : line; }
  // How many bytes were consumed before the last token began.
  std::int64_t TokenStart() const { return tokenStart; }
  // Whether the end of the text was met.
  bool AtEnd() const { return atEnd; }

 private:
  int Peek();
  void Bump(int c);

  std::streambuf* in;
  KqvLine line = 1;
  std::int64_t offset = 0;
  std::int64_t tokenStart = 0;
  int lastChar = -1;
  bool atEnd = false;
};
