#include "ui/sg_game.h"

#include <utility>

KifuReplay SgGame::Open(Kifu record, SgBan* ban) {
  kifu = std::move(record);
  path.clear();
  Forget();
  const KifuReplay replay = ReplayKifu(kifu, ban);
  if (!replay.whole) {
    KifuPath main;
    CutAfter(&kifu, &main, replay.made);
  }
  Rewalk();
  shown = steps.size();
  return replay;
}

void SgGame::Adopt(Kifu record, SgBan* played, SgBan* ban) {
  kifu = std::move(record);
  path.clear();
  Forget();
  ban->Swap(played);
  Rewalk();
  shown = steps.size();
}

bool SgGame::Play(SgBan* ban, SquareIndex from, SquareIndex to, bool promote, KomaKind kind) {
  const SquareIndex lastTo = shown > 0 ? steps[shown - 1].Move().te.to : kInHand;
  const KifuMove move{MakeSashite(*ban, from, to, promote, kind, lastTo), -1};
  if (!ApplySashite(ban, move.te)) return false;
  // A move that only follows the line leaves it as it was; any other changes what follows it.
  const KifuPath before = path;
  PlayAt(&kifu, &path, shown, move);
  if (path != before) KeepUpTo(shown);
  Rewalk();
  ++shown;
  return true;
}

namespace {

std::size_t Distance(std::size_t a, std::size_t b) { return a > b ? a - b : b - a; }

}  // namespace

void SgGame::StepTo(std::size_t ply, SgBan* ban) {
  if (ply > steps.size()) ply = steps.size();
  if (keptValid && Distance(keptPly, ply) < Distance(shown, ply)) {
    // The kept board is nearer: the two change places, the one shown kept in its turn.
    ban->Swap(&kept);
    std::swap(shown, keptPly);
  } else if (ply == 0 && shown > 0) {
    // The start is set up, not reached by undoing every move; the board left is kept unless the
    // kept one lies further along.
    if (!keptValid || shown > keptPly) {
      ban->Swap(&kept);
      keptPly = shown;
      keptValid = true;
    }
    ban->SetUp(kifu.start.position);
    shown = 0;
  }
  Walk(ply, ban);
}

void SgGame::Walk(std::size_t ply, SgBan* ban) {
  for (; shown > ply; --shown) ban->Undo();
  for (; shown < ply; ++shown) ApplySashite(ban, steps[shown].Move().te);
}

void SgGame::Follow(const KifuPath& other, SgBan* ban) {
  // The lines share every move up to the shown one, so only what follows differs.
  path = other;
  KeepUpTo(shown);
  Rewalk();
  Walk(shown, ban);
}

void SgGame::CutAfterShown() {
  KeepUpTo(shown);
  CutAfter(&kifu, &path, shown);
  Rewalk();
}

bool SgGame::TakeBackLast(SgBan* ban) {
  if (steps.empty()) return false;
  StepTo(steps.size() - 1, ban);
  CutAfterShown();
  return true;
}

// The steps point into the record this game owns.
KifuMove* SgGame::ShownMove() {
  if (shown == 0) return nullptr;
  const KifuStep step = steps[shown - 1];
  return &const_cast<KifuLine*>(step.line)->moves[step.index];
}

bool SgGame::PromoteFollowed() {
  if (!PromoteLine(&kifu, &path)) return false;
  Rewalk();
  return true;
}

bool SgGame::DeleteFollowed(SgBan* ban) {
  // The position shown may lie only in the deleted line: step back to its fork first.
  if (path.empty()) return false;
  std::size_t fork = 0;
  for (const KifuFork& f : path) fork += f.at;
  if (shown > fork) StepTo(fork, ban);
  if (!DeleteLine(&kifu, &path)) return false;
  KeepUpTo(fork);
  Rewalk();
  return true;
}
