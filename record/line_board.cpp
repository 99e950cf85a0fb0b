#include "record/line_board.h"

#include <algorithm>
#include <limits>

namespace {

// How far before the caller's board a walk may start: further than the rows a list shows
// around its current one, and still next to nothing to take back.
constexpr std::size_t kMostBack = 64;
// Stepping back further than this costs more than placing the board again.
constexpr std::size_t kMostUndos = 256;
constexpr std::size_t kNoWay = std::numeric_limits<std::size_t>::max();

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

const SgBan& LineBoard::Before(const KifuSteps& steps, const Kyokumen& start, std::size_t i,
                               const SgBan& shown, std::size_t shownPly) {
  // What each way costs, in moves made or taken back.
  const std::size_t back = std::min({kMostBack, shownPly, shown.History().size()});
  const std::size_t nearShown = shownPly - back;
  const std::size_t fromHere = !placed || i < base ? kNoWay : (i > at ? i - at : at - i);
  const std::size_t fromShown = i < nearShown ? kNoWay : back + (i - nearShown);
  if (fromShown < fromHere && fromShown < i) {
    Place(shown.PositionBefore(static_cast<int>(back)), nearShown);
  } else if (i < fromHere) {
    Place(start, 0);
  }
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
