#pragma once

#include <cstddef>
#include <vector>

#include "record/kifu_tree.h"
#include "rules/kyokumen.h"
#include "rules/sg_ban.h"

// A board of its own that walks a line of the record to the position before any of its moves,
// for what is written of a move from the position it was made on (whether it captures, which
// other pieces could have gone there). It steps from where it stands, so moves asked for one
// after another, as a list draws its rows, cost a step each. It is placed first where the
// caller's board stands, so a long record costs nothing to place; a move before that place
// sends it back to the line's start.
class LineBoard {
 public:
  // Stands at `position`, the position after `ply` moves of the line.
  void Place(const Kyokumen& position, std::size_t ply);
  bool Placed() const { return placed; }
  // The line changed after its first `ply` moves: the board keeps nothing beyond them.
  void Forget(std::size_t ply);
  // The line is another, from its start on: the board stands nowhere.
  void Clear() { placed = false; }
  // The board before move `i` of `steps` (0-based, i < steps.size()), the line that starts at
  // `start`.
  const SgBan& Before(const std::vector<KifuStep>& steps, const Kyokumen& start, std::size_t i);

 private:
  SgBan ban;
  std::size_t base = 0;  // the ply it was placed at: it cannot step back before it
  std::size_t at = 0;    // the ply it stands at
  bool placed = false;
};
