// Typed moves: 実行 > 指し手入力, or a digit typed on the board, opens a line box that takes a
// move as players write it; the record library reads it, and the box says why it cannot be
// played until it can.

#include <string>

#include "kifu/move_text.h"
#include "tk/input_box.h"
#include "ui/sg_flags.h"
#include "ui/sg_lang.h"
#include "ui/sg_main.h"
#include "ui/sg_names.h"

namespace {

constexpr const char* kBoxTitle = TrMark("SgTyped", "指し手入力");
constexpr const char* kPrompt =
    TrMark("SgTyped", "指し手（７六歩、同銀右、４五角打、7g7f、7776FU など）:");

const char* RefusalReason(Refusal refusal) {
  switch (refusal) {
    case Refusal::None:
    case Refusal::OutOfRange:
      break;
    case Refusal::NoTurnKoma:
      return TrMark("SgTyped", "そこに動かせる駒がありません");
    case Refusal::NotItsMovement:
      return TrMark("SgTyped", "その駒はそこへ動けません");
    case Refusal::OwnKomaOnTarget:
      return TrMark("SgTyped", "そこには自分の駒があります");
    case Refusal::PathBlocked:
      return TrMark("SgTyped", "途中に駒があって進めません");
    case Refusal::PromotionImpossible:
      return TrMark("SgTyped", "この手では成れません");
    case Refusal::PromotionNotAsked:
      return TrMark("SgTyped", "成らなければ指せない手です");
    case Refusal::DropNotInHand:
      return TrMark("SgTyped", "持駒に%1がありません");
    case Refusal::DropOccupied:
      return TrMark("SgTyped", "駒のある升には打てません");
    case Refusal::DropDeadSquare:
      return TrMark("SgTyped", "そこに打つと動けない駒になります");
    case Refusal::KnightEdgeFile:
      return TrMark("SgTyped", "この盤では成らない桂を１筋と９筋に置けません");
  }
  return TrMark("SgTyped", "この手は指せません");
}

// Why the typed move cannot be played, for the box to show. The ways to tell pieces apart stay
// as the notation writes them: they are what is to be typed.
std::string Reason(const SgBan& ban, const TypedMove& move) {
  const std::string piece = PieceName(move.kind, move.promoted);
  switch (move.error) {
    case MoveTextError::None:
      break;
    case MoveTextError::Unreadable:
      return Tr("SgTyped", "指し手として読めません");
    case MoveTextError::OtherSide:
      return Arg(Tr("SgTyped", "いまは%1の手番です"), SideName(ban.Turn()));
    case MoveTextError::NoPrevious:
      return Tr("SgTyped", "まだ指し手がないので「同」は使えません");
    case MoveTextError::NoPiece:
      return Arg(Arg(Tr("SgTyped", "%1へ行ける%2がありません"), SquareName(move.to)), piece);
    case MoveTextError::Ambiguous: {
      std::string choices;
      for (const std::string& choice : move.choices)
        choices += (choices.empty() ? "" : Tr("SgTyped", "、")) + choice;
      const std::string text =
          Arg(Arg(Tr("SgTyped", "%1へ行ける%2が%3枚あります: %4"), SquareName(move.to)), piece);
      return Arg(Arg(text, static_cast<int>(move.choices.size())), choices);
    }
    case MoveTextError::Refused: {
      const std::string reason = Tr("SgTyped", RefusalReason(move.refusal));
      return move.refusal == Refusal::DropNotInHand ? Arg(reason, piece) : reason;
    }
  }
  return "";
}

}  // namespace

void TSgMainForm::KI1Click(TObject*) { EnterMove(""); }

void TSgMainForm::EnterMove(const std::string& start) {
  if (!MayMove()) return;
  std::string text = start;
  InputQuery(Tr("SgTyped", kBoxTitle), Tr("SgTyped", kPrompt), &text,
             [this](const std::string& line) { return PlayTyped(line); });
}

// Plays the move and answers nothing, or answers why it cannot be played. A match's clock may
// run out while the box is open, or while the promotion question is.
std::string TSgMainForm::PlayTyped(const std::string& text) {
  if (!MayMove()) return StatusBar1->SimpleText();
  const SquareIndex lastTo = sgBan.History().empty() ? kInHand : sgBan.History().back().To();
  const TypedMove move = ReadMoveText(sgBan, text, lastTo);
  if (move.error != MoveTextError::None) return Reason(sgBan, move);
  bool made = false;
  if (move.from == kInHand) {
    made = PlayMove(kInHand, move.to, false, move.kind);
  } else {
    const bool promote = move.promotion == Promotion::Promote ||
                         (move.promotion == Promotion::Unsaid && AskPromotion(move.from));
    if (!MayMove()) return StatusBar1->SimpleText();
    made = PlayMove(move.from, move.to, promote);
  }
  if (!made) return Tr("SgTyped", RefusalReason(Refusal::None));
  Moved();
  sgFlags.ClearBanSelected();
  sgFlags.ClearDaiSelected();
  sgFlags.SetCursorSquare(move.to);
  Redraw();
  return "";
}
