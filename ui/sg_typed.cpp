// Typed moves: 実行 > 指し手入力, or a digit typed on the board, opens a line box that takes a
// move as players write it; the record library reads it, and the box says why it cannot be
// played until it can.

#include <string>
#include <vector>

#include "kifu/move_text.h"
#include "kifu/notation.h"
#include "tk/input_box.h"
#include "ui/sg_flags.h"
#include "ui/sg_main.h"

namespace {

constexpr char kBoxTitle[] = "指し手入力";
constexpr char kPrompt[] = "指し手（７六歩、同銀右、４五角打、7g7f、7776FU など）:";

// `text` with %1, %2, ... replaced by `values` in turn.
std::string Fill(std::string text, const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string marker = "%" + std::to_string(i + 1);
    const std::size_t at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), values[i]);
  }
  return text;
}

std::string SquareName(SquareIndex s) {
  return std::string(FileKanji(FileOf(s))) + RankKanji(RankOf(s));
}

const char* RefusalReason(Refusal refusal) {
  switch (refusal) {
    case Refusal::None:
    case Refusal::OutOfRange:
      break;
    case Refusal::NoTurnKoma:
      return "そこに動かせる駒がありません";
    case Refusal::NotItsMovement:
      return "その駒はそこへ動けません";
    case Refusal::OwnKomaOnTarget:
      return "そこには自分の駒があります";
    case Refusal::PathBlocked:
      return "途中に駒があって進めません";
    case Refusal::PromotionImpossible:
      return "この手では成れません";
    case Refusal::PromotionNotAsked:
      return "成らなければ指せない手です";
    case Refusal::DropNotInHand:
      return "持駒に%1がありません";
    case Refusal::DropOccupied:
      return "駒のある升には打てません";
    case Refusal::DropDeadSquare:
      return "そこに打つと動けない駒になります";
    case Refusal::KnightEdgeFile:
      return "この盤では成らない桂を１筋と９筋に置けません";
  }
  return "盤の外です";
}

// Why the typed move cannot be played, for the box to show.
std::string Reason(const SgBan& ban, const TypedMove& move) {
  const std::string piece = KifKomaName(move.kind, move.promoted);
  switch (move.error) {
    case MoveTextError::None:
      break;
    case MoveTextError::Unreadable:
      return "指し手として読めません";
    case MoveTextError::OtherSide:
      return Fill("いまは%1の手番です", {ban.Turn() == Sente ? "先手" : "後手"});
    case MoveTextError::NoPrevious:
      return "まだ指し手がないので「同」は使えません";
    case MoveTextError::NoPiece:
      return Fill("%1へ行ける%2がありません", {SquareName(move.to), piece});
    case MoveTextError::Ambiguous: {
      std::string choices;
      for (const std::string& choice : move.choices)
        choices += (choices.empty() ? "" : "、") + choice;
      return Fill("%1へ行ける%2が%3枚あります: %4",
                  {SquareName(move.to), piece, std::to_string(move.choices.size()), choices});
    }
    case MoveTextError::Refused:
      return Fill(RefusalReason(move.refusal), {piece});
  }
  return "";
}

}  // namespace

void TSgMainForm::KI1Click(TObject*) { EnterMove(""); }

void TSgMainForm::EnterMove(const std::string& start) {
  if (!MayMove()) return;
  std::string text = start;
  InputQuery(kBoxTitle, kPrompt, &text,
             [this](const std::string& line) { return PlayTyped(line); });
}

// Plays the move and answers nothing, or answers why it cannot be played. A match's clock may
// run out while the box is open, or while the promotion question is.
std::string TSgMainForm::PlayTyped(const std::string& text) {
  if (!MayMove()) return StatusBar1->SimpleText();
  const SquareIndex lastTo = sgBan.History().empty() ? kInHand : sgBan.History().back()->To();
  const TypedMove move = ReadMoveText(sgBan, text, lastTo);
  if (move.error != MoveTextError::None) return Reason(sgBan, move);
  bool made = false;
  if (move.from == kInHand) {
    made = sgBan.Drop(sgBan.MochiIndexOfKind(move.kind), move.to);
  } else {
    const bool promote = move.promotion == Promotion::Promote ||
                         (move.promotion == Promotion::Unsaid && AskPromotion(move.from));
    if (!MayMove()) return StatusBar1->SimpleText();
    made = sgBan.Move(move.from, move.to, promote);
  }
  if (!made) return "この手は指せません";
  Moved();
  sgFlags.ClearBanSelected();
  sgFlags.ClearDaiSelected();
  sgFlags.SetCursorSquare(move.to);
  Redraw();
  return "";
}
