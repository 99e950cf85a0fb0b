#pragma once

#include <cstddef>

#include "record/kifu_tree.h"
#include "rules/kyokumen.h"
#include "rules/sg_ban.h"

// A board of its own that walks a line of the record to the position before any of its moves,
// for what is written of a move from the position it was made on (whether it captures, which
// other pieces could have gone there). It takes the shortest way there: on or back from where
// it stands, from the line's start, or from a little before the caller's board, which stands
// elsewhere on the same line. So the moves near the caller's board, and moves asked for one
// after another as a list draws its rows, cost a step each however long the line.
class LineBoard {
 public:
  // The line changed after its first `ply` moves: the board keeps nothing beyond them.
  void Forget(std::size_t ply);
  // The line is another, from its start on.
  void Clear() { placed = false; }
  // The board before move `i` of `steps` (0-based, i < steps.size()), the line that starts at
  // `start`. `shown` stands after the line's first `shownPly` moves, made on it from the start.
  const SgBan& Before(const KifuSteps& steps, const Kyokumen& start, std::size_t i,
                      const SgBan& shown, std::size_t shownPly);

 private:
  void Place(const Kyokumen& position, std::size_t ply);

  SgBan ban;
  std::size_t base = 0;  // the ply it was placed at: it cannot step back before it
  std::size_t at = 0;    // the ply it stands at
  bool placed = false;
};
