#pragma once

#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "kifu/formats.h"
#include "kifu/lines.h"
#include "record/kifu.h"
#include "rules/sg_ban.h"

// The reader KIF and KI2 share: the text decoded, the header and start before the moves, then
// the moves with their comments, the closing line, and the variations (変化：N手) as lines under
// the moves they replace.

// A main line longer than this is read on a board that keeps no history.
constexpr std::size_t kUndoPlies = 100000;

// Move numbers above this are read as one past it, so that no number of digits overflows.
constexpr long kKifNumberLimit = 100000000;

// A reading in progress: the reader's own board, the way from the main line to the line being
// read (the path), and where its next move goes.
class KifReading {
 public:
  explicit KifReading(Kifu* kifu);
  // Sets the board up at the record's start, where the moves begin.
  void Begin();

  const SgBan& Ban() const { return ban; }
  KifuLine* Line() { return path.back().line; }
  SquareIndex LastTo() const { return lastTo; }
  // Whether a word or the closing line has ended the line being read.
  bool Ended() const { return ended; }
  // Moves read so far, in every line.
  std::size_t Played() const { return played; }
  void End(KifuEnd end, std::string_view word);

  // The number the record gives the next move, checked against `number`, which the first move
  // may start at 1 or at the start's own move number.
  bool TakeNumber(long number, const ::Line& text, KifuError* error);
  // Makes a move read from `text` and appends it to the line, with its time (-1: none); false
  // with the board's reason when it refuses.
  bool Play(SquareIndex from, SquareIndex to, bool promote, KomaKind kind, std::int32_t elapsedMs,
            const ::Line& text, KifuError* error);
  // A comment line: after the moves read so far of the line.
  void Comment(std::string_view text);
  // Starts the variation that replaces move `number` of the path; false with the error when the
  // path has no such move.
  bool Branch(long number, const ::Line& text, KifuError* error);

 private:
  struct Link {
    KifuLine* line;
    std::size_t first;  // the index on the path of the line's first move
  };
  std::size_t NextIndex() const { return path.back().first + path.back().line->moves.size(); }
  std::size_t Made() const;

  Kifu* kifu;
  SgBan ban;
  std::vector<Link> path;
  SquareIndex lastTo = kInHand;
  bool ended = false;
  long firstNumber = 1;      // the number the record gives the first move
  std::size_t played = 0;    // moves read
  std::size_t replayed = 0;  // moves made again to reach a variation's start
};

// How a record of the family writes its moves.
struct KifPlies {
  // Whether a line holds moves (else it is a header, comment or diagram line).
  bool (*holds)(std::string_view line);
  // Reads the moves of such a line and makes them.
  bool (*read)(const Line& line, KifReading* reading, KifuError* error);
  // Whether a line looks like it holds a move, for a read that found none.
  bool (*looksLikePly)(std::string_view line);
};

// Reads the record from `in`, `chunk` bytes at a time.
bool ReadKifFamily(std::streambuf* in, std::size_t chunk, const KifPlies& plies, Kifu* kifu,
                   KifuError* error);

// The cumulative times of the two sides along a line of play, in milliseconds.
struct KifClock {
  std::int64_t used[2] = {};
};

// Whether any move or end of the record, variations included, says its time.
bool KifHasTimes(const KifuLine& line);
// The number of moves and ends of the tree that say their time.
std::size_t KifTimeCount(const KifuLine& line);
// The indices of a line's variations in the order the family writes them: the last first, so
// that a reader that starts each at the latest line reaching its move finds the right one.
std::vector<std::size_t> KifVariationOrder(const KifuLine& line);
