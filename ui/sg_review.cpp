// The review pane: the record's moves beside the board, stepping through them, the moves that
// could be played instead, and the comment of the position shown.

#include <algorithm>
#include <string>
#include <vector>

#include "kifu/kif_end.h"
#include "ui/sg_draw.h"
#include "ui/sg_flags.h"
#include "ui/sg_lang.h"
#include "ui/sg_main.h"
#include "ui/sg_match_kifu.h"
#include "ui/sg_settings.h"

namespace {

constexpr int kDesignedWidth = 539;
constexpr int kPaneWidth = 200;
constexpr int kPaneHeight = 361;
constexpr const char* kStartRow = TrMark("SgMain", "開始局面");

// Comment lines as the box shows them, and back.
std::string JoinLines(const std::vector<std::string>* lines) {
  std::string text;
  if (lines == nullptr) return text;
  for (const std::string& line : *lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

// The line followed when the record says how it ended; its end is the list's last row.
const KifuLine* EndedLine(const SgGame& game) {
  const KifuLine* line = PathLine(game.Record(), game.Path());
  return line != nullptr && line->end != KifuEnd::None ? line : nullptr;
}

}  // namespace

void TSgMainForm::LoadReviewPane() {
  KifuPanel = Make<TPanel>(this);
  KifuPanel->SetBounds(kDesignedWidth, 0, kPaneWidth, kPaneHeight);
  KifuPanel->SetVisible(false);

  PlayersLabel = Make<TLabel>(KifuPanel);
  PlayersLabel->SetBounds(4, 4, kPaneWidth - 8, 32);

  KifuList = Make<TListView>(KifuPanel);
  KifuList->SetBounds(4, 40, kPaneWidth - 8, 200);
  KifuList->RowText = [this](int row) { return KifuRowText(row); };
  KifuList->OnRowChosen = [this](int row) { StepTo(static_cast<std::size_t>(row)); };

  BranchList = Make<TListView>(KifuPanel);
  BranchList->SetBounds(4, 244, kPaneWidth - 8, 48);
  BranchList->OnRowChosen = [this](int row) { BranchChosen(row); };

  CommentMemo = Make<TMemo>(KifuPanel);
  CommentMemo->SetBounds(4, 296, kPaneWidth - 8, kPaneHeight - 300);
  CommentMemo->OnChange = [this](TObject*) { CommentEdited(); };

  KifuMenu = Make<TPopupMenu>();
  KM1 = AddItem(KifuMenu->Items(), TrMark("SgMain", "本譜にする"));
  KM1->OnClick = [this](TObject*) { PromoteVariation(); };
  KM2 = AddItem(KifuMenu->Items(), TrMark("SgMain", "変化を削除"));
  KM2->OnClick = [this](TObject*) { DeleteVariation(); };
  KifuList->SetPopupMenu(KifuMenu);
}

void TSgMainForm::LoadReviewMenus() {
  N3 = AddItem(KR1, "-");
  KF1 = AddItem(KR1, TrMark("SgMain", "最初へ(&A)"));
  KF1->OnClick = [this](TObject*) { StepTo(0); };
  KP2 = AddItem(KR1, TrMark("SgMain", "一手戻る(&P)"));
  KP2->OnClick = [this](TObject*) { StepBy(-1); };
  KN2 = AddItem(KR1, TrMark("SgMain", "一手進む(&N)"));
  KN2->OnClick = [this](TObject*) { StepBy(1); };
  KE1 = AddItem(KR1, TrMark("SgMain", "最後へ(&E)"));
  KE1->OnClick = [this](TObject*) { StepTo(game.Steps().size()); };

  ViewV1 = AddItem(MainMenu1->Items(), TrMark("SgMain", "表示(&V)"));
  VK1 = AddItem(ViewV1, TrMark("SgMain", "棋譜(&K)"));
  VK1->SetChecked(false);
  VK1->OnClick = [this](TObject*) {
    ShowKifuPane(!KifuPaneShown());
    Settings().SetFlag(kKifuPaneKey, KifuPaneShown());
  };
  VF1 = AddItem(ViewV1, TrMark("SgMain", "盤面反転(&F)"));
  VF1->SetChecked(false);
  VF1->OnClick = [this](TObject*) {
    SetFlipped(!sgFlags.Flipped());
    Settings().SetFlag(kFlippedKey, sgFlags.Flipped());
  };
  VL1 = AddItem(ViewV1, TrMark("SgMain", "最終手を表示(&L)"));
  VL1->SetChecked(false);
  VL1->OnClick = [this](TObject*) {
    SetMarksLastMove(!sgFlags.MarksLastMove());
    Settings().SetFlag(kLastMoveKey, sgFlags.MarksLastMove());
  };
}

void TSgMainForm::SetFlipped(bool on) {
  sgFlags.SetFlipped(on);
  VF1->SetChecked(on);
  OrderTabs();
  Redraw();
}

void TSgMainForm::SetMarksLastMove(bool on) {
  sgFlags.SetMarksLastMove(on);
  VL1->SetChecked(on);
  Redraw();
}

// The pane is an addition beside the designed window: shown, the window grows by its width.
void TSgMainForm::ShowKifuPane(bool on) {
  const int width = kDesignedWidth + (on ? kPaneWidth : 0);
  KifuPanel->SetVisible(on);
  if (VK1 != nullptr) VK1->SetChecked(on);
  SetClientSize(width, ClientHeight());
  StatusBar1->SetBounds(StatusBar1->Left(), StatusBar1->Top(), width, StatusBar1->Height());
}

bool TSgMainForm::PlayMove(SquareIndex from, SquareIndex to, bool promote, KomaKind kind) {
  if (!game.Play(&sgBan, from, to, promote, kind)) return false;
  // The rows up to the position the move was made on stay as they were.
  ShowReview(static_cast<int>(game.Shown()));
  GameChanged();
  AnnouncePosition();
  return true;
}

void TSgMainForm::StepTo(std::size_t ply) {
  if (loading) return;
  game.StepTo(ply, &sgBan);
  sgFlags.ClearBanSelected();
  ShowShown();
  Redraw();
  AnnouncePosition();
}

void TSgMainForm::StepBy(int moves) {
  const std::size_t shown = game.Shown();
  if (moves < 0 && shown < static_cast<std::size_t>(-moves)) {
    StepTo(0);
  } else {
    StepTo(shown + static_cast<std::size_t>(static_cast<long>(moves)));
  }
}

// Row 0 is the start, row i the position after move i, and a row after the last move the end,
// numbered as KIF numbers it.
std::string TSgMainForm::KifuRowText(int row) const {
  const Kifu& kifu = game.Record();
  if (row == 0) return kifu.start.handicap.empty() ? Tr("SgMain", kStartRow) : kifu.start.handicap;
  const auto i = static_cast<std::size_t>(row - 1);
  if (i >= game.Steps().size()) {
    const KifuLine* ended = EndedLine(game);
    if (ended == nullptr || i > game.Steps().size()) return "";
    return std::to_string(kifu.start.position.ply + static_cast<int>(i)) + " " +
           std::string(KifEndWord(*ended));
  }
  const KifuMove& move = game.Steps()[i].Move();
  std::string text =
      std::to_string(kifu.start.position.ply + static_cast<int>(i)) + " " + LineMoveText(i);
  if (move.elapsedMs >= 0) text += "  " + MoveTimeText(move.elapsedMs);
  if (ChoicesAt(kifu, game.Path(), i).size() > 1) text += " +";  // other moves were tried here
  if (CommentAt(kifu, game.Path(), i + 1) != nullptr) text += " *";
  return text;
}

void TSgMainForm::ShowReview(int firstChanged) {
  const Kifu& kifu = game.Record();
  const std::string* sente = kifu.Value(KifuKey::Sente);
  const std::string* gote = kifu.Value(KifuKey::Gote);
  PlayersLabel->SetCaption(std::string("▲") + (sente ? *sente : "") + "\n△" + (gote ? *gote : ""));
  const int rows = static_cast<int>(game.Steps().size()) + (EndedLine(game) ? 2 : 1);
  if (firstChanged <= 0) {
    lineBoard.Clear();
    KifuList->SetRowCount(rows);
  } else {
    lineBoard.Forget(static_cast<std::size_t>(firstChanged - 1));
    const int kept = std::min(KifuList->RowCount(), rows);
    KifuList->ResizeRows(rows);
    KifuList->RowsChanged(firstChanged, kept - 1);
  }
  ShowShown();
}

// A step changes no row: only which is current, and what belongs to the position shown. The
// end's row shows the last position too, and stays current once chosen.
void TSgMainForm::ShowShown() {
  const int row = static_cast<int>(game.Shown());
  const bool onEnd = game.AtEnd() && KifuList->CurrentRow() == row + 1;
  if (!onEnd) KifuList->SetCurrentRow(row);
  ShowBranches();
  ShowComment();
}

// The moves that could be played next here: the line's own first, then its variations.
void TSgMainForm::ShowBranches() {
  const std::vector<KifuChoice> choices = ChoicesAt(game.Record(), game.Path(), game.Shown());
  std::vector<std::string> texts;
  int current = -1;
  // A single way on is no choice: nothing to write.
  for (std::size_t i = 0; choices.size() > 1 && i < choices.size(); ++i) {
    if (choices[i].path == game.Path()) current = static_cast<int>(i);
    texts.push_back(MoveText(sgBan, choices[i].move->te));
  }
  if (texts != branchTexts) {
    branchTexts = std::move(texts);
    BranchList->RowText = [this](int row) { return branchTexts[static_cast<std::size_t>(row)]; };
    BranchList->SetRowCount(static_cast<int>(branchTexts.size()));
  }
  if (!branchTexts.empty()) BranchList->SetCurrentRow(current < 0 ? 0 : current);
}

// Setting a text lays the box out again, so an unchanged one is left alone.
void TSgMainForm::ShowComment() {
  const std::string text = JoinLines(game.Comment());
  if (CommentMemo->Text() != text) CommentMemo->SetText(text);
}

void TSgMainForm::BranchChosen(int row) {
  const std::vector<KifuChoice> choices = ChoicesAt(game.Record(), game.Path(), game.Shown());
  if (row < 0 || static_cast<std::size_t>(row) >= choices.size()) return;
  game.Follow(choices[static_cast<std::size_t>(row)].path, &sgBan);
  ShowReview();
  GameChanged();
}

void TSgMainForm::CommentEdited() {
  game.SetComment(SplitLines(CommentMemo->Text()));
  const int row = static_cast<int>(game.Shown());
  KifuList->RowsChanged(row, row);
  GameChanged();
}

void TSgMainForm::PromoteVariation() {
  if (!game.PromoteFollowed()) return;
  ShowReview();
  GameChanged();
}

void TSgMainForm::DeleteVariation() {
  if (!game.DeleteFollowed(&sgBan)) return;
  sgFlags.ClearBanSelected();
  ShowReview();
  Redraw();
  GameChanged();
}
