#pragma once

// The game the window shows: its record with every line played or opened, the line followed,
// and how far along that line the board stands. The board always holds the position after
// Shown() moves of the line; moving through the record changes the board, never the record,
// and a move played on an earlier position goes into the record as the tree walk says.
// A long jump (to the start, to the end) costs no replay: the start is set up afresh, and the
// board the jump left is kept aside with its history, to be exchanged back when the next jump
// lands nearer to it than to the board shown.

#include <cstddef>
#include <vector>

#include "record/kifu.h"
#include "record/kifu_tree.h"
#include "rules/sg_ban.h"

class SgGame {
 public:
  const Kifu& Record() const { return kifu; }
  const KifuPath& Path() const { return path; }
  // The moves of the line followed, from the start.
  const KifuSteps& Steps() const { return steps; }
  std::size_t Shown() const { return shown; }
  bool AtEnd() const { return shown == steps.size(); }

  // A new record: the board set up at its start and the main line played as far as the board
  // takes it; what the board refuses is cut from the record.
  KifuReplay Open(Kifu record, SgBan* ban);
  // The same for a record whose main line `played` has made whole from its start: that board
  // takes `ban`'s place, with nothing played again.
  void Adopt(Kifu record, SgBan* played, SgBan* ban);
  // Makes the move on the board and puts it into the record after the shown position; false,
  // with nothing changed, when the board refuses it. A drop gives kInHand and the kind.
  bool Play(SgBan* ban, SquareIndex from, SquareIndex to, bool promote, KomaKind kind = FU);
  // Shows the position after `ply` moves of the line (clamped to its length).
  void StepTo(std::size_t ply, SgBan* ban);
  // Follows another line through the shown position (one of ChoicesAt's paths).
  void Follow(const KifuPath& other, SgBan* ban);
  // Removes the moves after the shown position.
  void CutAfterShown();
  // Takes the line's last move back and removes it; false at the start of the line.
  bool TakeBackLast(SgBan* ban);
  // Reviewer's edits of the line followed; false when it is the main line.
  bool PromoteFollowed();
  bool DeleteFollowed(SgBan* ban);
  // The comment of the shown position.
  const std::vector<std::string>* Comment() const { return CommentAt(kifu, path, shown); }
  void SetComment(const std::vector<std::string>& lines) {
    SetCommentAt(&kifu, path, shown, lines);
  }
  // The record itself, for a writer that fills in what the board does not know (names, times).
  Kifu* MutableRecord() { return &kifu; }
  // The move that led to the shown position, for the same (its time); null at the start.
  KifuMove* ShownMove();

 private:
  void Rewalk() { steps = LineSteps(kifu, path); }
  // The line's first `ply` moves stay as they were; a kept board further along is stale.
  void KeepUpTo(std::size_t ply) {
    if (keptPly > ply) keptValid = false;
  }
  // Drops the kept board and what it holds, as a new record comes.
  void Forget() {
    kept.Clear();
    keptValid = false;
  }
  // Moves the board shown from `shown` to `ply` moves along the line.
  void Walk(std::size_t ply, SgBan* ban);

  Kifu kifu;
  KifuPath path;
  KifuSteps steps;
  std::size_t shown = 0;
  // A board holding the position after `keptPly` moves of the line, those moves its history,
  // while keptValid.
  SgBan kept;
  std::size_t keptPly = 0;
  bool keptValid = false;
};
