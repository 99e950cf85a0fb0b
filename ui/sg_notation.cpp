// 表示 > 棋譜の表記: the notation the move list, its alternatives and the announcements write
// moves in. Japanese notation and USI are written from the move alone; Western notation asks
// the position the move was made on, which the line's own board walks to.

#include "kifu/notation.h"
#include "kifu/usi.h"
#include "kifu/western.h"
#include "ui/sg_main.h"

void TSgMainForm::LoadNotationMenu() {
  VN1 = AddItem(ViewV1, TrMark("SgMain", "棋譜の表記(&N)"));
  const std::pair<TMenuItem**, std::pair<const char*, SgNotation>> items[] = {
      {&VNJ1, {TrMark("SgMain", "日本語(&J)"), SgNotation::Japanese}},
      {&VNW1, {TrMark("SgMain", "西洋式(&W)"), SgNotation::Western}},
      {&VNU1, {TrMark("SgMain", "USI(&U)"), SgNotation::Usi}},
      {&VNL1, {TrMark("SgMain", "言語に合わせる(&L)"), SgNotation::Language}},
  };
  for (const auto& [item, what] : items) {
    const SgNotation notation = what.second;
    *item = AddItem(VN1, what.first);
    (*item)->OnClick = [this, notation](TObject*) { ChooseNotation(notation); };
  }
  ShowNotationChecks();
}

void TSgMainForm::ShowNotationChecks() {
  const SgNotation chosen = Settings().Notation();
  VNJ1->SetChecked(chosen == SgNotation::Japanese);
  VNW1->SetChecked(chosen == SgNotation::Western);
  VNU1->SetChecked(chosen == SgNotation::Usi);
  VNL1->SetChecked(chosen == SgNotation::Language);
}

// The rows are written again; the record and the rows' count stay.
void TSgMainForm::ChooseNotation(SgNotation notation) {
  Settings().SetNotation(notation);
  ShowNotationChecks();
  KifuList->RowsChanged(0, KifuList->RowCount() - 1);
  ShowBranches();
}

SgNotation TSgMainForm::ShownNotation() const {
  const SgNotation chosen = Settings().Notation();
  if (chosen != SgNotation::Language) return chosen;
  return ShownLanguage() == SgLanguage::English ? SgNotation::Western : SgNotation::Japanese;
}

std::string TSgMainForm::LineMoveText(std::size_t i) const {
  const Sashite& te = game.Steps()[i].Move().te;
  if (ShownNotation() != SgNotation::Western) return MoveText(sgBan, te);
  const SgBan& before =
      lineBoard.Before(game.Steps(), game.Record().start.position, i, sgBan, game.Shown());
  return MoveText(before, te);
}

std::string TSgMainForm::MoveText(const SgBan& before, const Sashite& te) const {
  std::string text;
  switch (ShownNotation()) {
    case SgNotation::Western:
      AppendWesternMove(before, te, &text);
      break;
    case SgNotation::Usi:
      AppendUsiMove(te, &text);
      break;
    default:
      text = ShortMoveText(te);
  }
  return text;
}
