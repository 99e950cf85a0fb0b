#pragma once

// Walking a record's tree of lines: which line is being followed (the main line, or a
// variation reached through forks), the moves of that line from the start, and the changes a
// player makes while reviewing: a move that starts a variation, cutting a line, making a
// variation the main line, deleting one.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "record/kifu.h"

// Whether two plies are the same move (what a record says of it, not its notes).
bool SameMove(const Sashite& a, const Sashite& b);

// A way through the tree: at each fork, the move index of the line followed so far at which a
// variation takes over, and which of that index's variations it is.
struct KifuFork {
  std::size_t at = 0;
  std::size_t which = 0;
  bool operator==(const KifuFork& o) const { return at == o.at && which == o.which; }
};
using KifuPath = std::vector<KifuFork>;

// Whether two records hold the same: header, start, and every line with its moves, times,
// comments, variations and end.
bool SameKifu(const Kifu& a, const Kifu& b);

// A digest of what SameKifu compares, so that a record can later be told unchanged without a
// copy of it kept. The main line's moves are hashed apart from the rest, and counted, so that a
// record with moves played or taken back is told changed at once and only one that matches in
// all else has its moves hashed.
struct KifuDigest {
  std::size_t plies = 0;    // the main line's moves
  std::uint64_t rest = 0;   // header, start, and the main line's comments, end and variations
  std::uint64_t moves = 0;  // the main line's moves
};
KifuDigest DigestOf(const Kifu& kifu);
// What SameKifu would say of `kifu` and the record `digest` was taken of (but for a chance
// of one in 2^64 that different records share a digest).
bool SameDigest(const Kifu& kifu, const KifuDigest& digest);

// The record with only the line a path follows, as its main line, without variations.
Kifu LineKifu(const Kifu& kifu, const KifuPath& path);

// One move of the line followed, and where it is kept.
struct KifuStep {
  const KifuLine* line;
  std::size_t index;  // in line->moves
  const KifuMove& Move() const { return line->moves[index]; }
};

// The moves of the line a path follows, from the start: the main line up to the first fork,
// then the variation, and so on. It holds a run per line taken, not an entry per move, so the
// main line of a long record costs nothing to follow; step i is found among the runs by
// halving (at once on the main line). Valid until the record's lines change.
class KifuSteps {
 public:
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  KifuStep operator[](std::size_t i) const;  // i < size()

  class Iterator {
   public:
    Iterator(const KifuSteps* steps, std::size_t i) : steps(steps), i(i) {}
    KifuStep operator*() const { return (*steps)[i]; }
    Iterator& operator++() {
      ++i;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return i != o.i; }

   private:
    const KifuSteps* steps;
    std::size_t i;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, count}; }

 private:
  friend KifuSteps LineSteps(const Kifu& kifu, const KifuPath& path);
  // A line's moves from its first, standing as moves `first` on of the steps.
  struct Run {
    const KifuLine* line;
    std::size_t first;
  };
  std::vector<Run> runs;
  std::size_t count = 0;
};

// The steps of the line a path follows; empty when the path leads nowhere.
KifuSteps LineSteps(const Kifu& kifu, const KifuPath& path);
// The line a path ends in; null when it leads nowhere.
const KifuLine* PathLine(const Kifu& kifu, const KifuPath& path);
KifuLine* PathLine(Kifu* kifu, const KifuPath& path);

// The comment lines of the position after `ply` moves of the path's line (0: the start).
const std::vector<std::string>* CommentAt(const Kifu& kifu, const KifuPath& path, std::size_t ply);
// Replaces them; an empty list removes the comment.
void SetCommentAt(Kifu* kifu, const KifuPath& path, std::size_t ply,
                  const std::vector<std::string>& lines);

// The moves that may be played as move `ply` + 1 of the path's line: the line's own first (the
// one followed, index 0), then the other variations at that point, each with the path that
// follows it. Empty at the end of the line.
struct KifuChoice {
  const KifuMove* move;
  KifuPath path;
};
std::vector<KifuChoice> ChoicesAt(const Kifu& kifu, const KifuPath& path, std::size_t ply);

// Plays `te` as the move after `ply` moves of the path's line: at the line's end it is
// appended; where the line or one of its variations goes on with the same move, that one is
// followed; otherwise the move starts a new variation there. `path` then follows the move.
void PlayAt(Kifu* kifu, KifuPath* path, std::size_t ply, const KifuMove& move);

// Removes every move of the path's line after the first `ply` (with the variations and the
// end under them); the path is cut back to the line that still holds the position.
void CutAfter(Kifu* kifu, KifuPath* path, std::size_t ply);

// Makes the variation the path ends in the main line of its parent, the parent's moves from the
// fork on becoming the variation, and follows the same moves through the new shape. False when
// the path is the main line.
bool PromoteLine(Kifu* kifu, KifuPath* path);
// Deletes the variation the path ends in and follows its parent; false for the main line.
bool DeleteLine(Kifu* kifu, KifuPath* path);
