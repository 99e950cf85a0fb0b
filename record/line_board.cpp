#include "record/line_board.h"

namespace {

// Stepping back further than this costs more than placing the board again.
constexpr std::size_t kMostUndos = 256;

}  // namespace

void LineBoard::Place(const Kyokumen& position, std::size_t ply) {
  ban.SetUp(position);
  base = at = ply;
  placed = true;
}

void LineBoard::Forget(std::size_t ply) {
  if (!placed || at <= ply) return;
  if (ply < base || at - ply > kMostUndos) {
    placed = false;
    return;
  }
  for (; at > ply; --at) ban.Undo();
}

const SgBan& LineBoard::Before(const std::vector<KifuStep>& steps, const Kyokumen& start,
                               std::size_t i) {
  // Going back a long way, playing from the start may be the shorter walk.
  if (!placed || i < base || (i < at && i < at - i)) Place(start, 0);
  for (; at > i; --at) ban.Undo();
  for (; at < i; ++at) {
    // The line's moves were all made once on the caller's board, so none is refused here;
    // should one be, the board starts over next time.
    if (!ApplySashite(&ban, steps[at].Move().te)) {
      placed = false;
      break;
    }
  }
  return ban;
}
