// Match play in the main window: 対局 starts a match from the dialog, the clocks run in the
// panel, 投了 and a fallen flag end the game, 中断 and 再開 stop and restart both clocks.
// Outside a match none of this shows and the board plays as it always did.

#include <QCoreApplication>
#include <string>

#include "ui/sg_clock_panel.h"
#include "ui/sg_draw.h"
#include "ui/sg_flags.h"
#include "ui/sg_lang.h"
#include "ui/sg_main.h"
#include "ui/sg_match_dialog.h"
#include "ui/sg_match_kifu.h"
#include "ui/sg_match_settings.h"

namespace {

// The catalogue tool reads the texts where QT_TRANSLATE_NOOP marks them.
std::string FormText(const char* text) { return Tr("TSgMainForm", text); }

constexpr char kOver[] = QT_TRANSLATE_NOOP("TSgMainForm", "終局後は指せません");
constexpr char kPaused[] = QT_TRANSLATE_NOOP("TSgMainForm", "対局を中断しています");
constexpr char kNotLast[] = QT_TRANSLATE_NOOP("TSgMainForm", "対局中は最後の局面で指します");

std::string SideName(Side side) {
  return FormText(side == Sente ? QT_TRANSLATE_NOOP("TSgMainForm", "先手")
                                : QT_TRANSLATE_NOOP("TSgMainForm", "後手"));
}

// The closing line KIF writes: "まで64手で先手の勝ち", or for a fallen flag the loser's
// "まで64手で先手の切れ負け".
std::string ResultText(const SgMatch& match, int moves) {
  if (match.End() == MatchEnd::TimeUp) {
    return QCoreApplication::translate("TSgMainForm", "まで%1手で%2の切れ負け")
        .arg(moves)
        .arg(QString::fromStdString(SideName(match.Loser())))
        .toStdString();
  }
  return QCoreApplication::translate("TSgMainForm", "まで%1手で%2の勝ち")
      .arg(moves)
      .arg(QString::fromStdString(SideName(OtherSide(match.Loser()))))
      .toStdString();
}

// Byoyomi's last five seconds are rung, one short beep each.
constexpr int kRungSeconds = 5;

}  // namespace

void TSgMainForm::KR2Click(TObject*) {
  if (loading) return;
  MatchSettings settings = DefaultMatchSettings();
  RecallMatchSettings(&settings);
  if (!AskMatchSettings(&settings)) return;
  RememberMatchSettings(settings);
  StartMatch(settings);
}

// A match from a position before the end of the record plays on from there: the moves after it
// leave the record.
void TSgMainForm::StartMatch(const MatchSettings& settings) {
  if (settings.newGame) NewGame();
  game.CutAfterShown();
  sgFlags.ClearBanSelected();
  sgFlags.ClearDaiSelected();
  if (!clockPanel) {
    clockPanel = std::make_unique<SgClockPanel>(this, Panel1);
    clockTimer = Make<TTimer>();
    clockTimer->OnTimer = [this](TObject*) { ClockTick(); };
  }
  match.Start(settings, sgBan.MoveCount(), sgBan.Turn());
  ShowMode();
  beeped = 0;
  RecordMatch();
  Redraw();
}

// The record follows the match: its header, and how the line played ends.
void TSgMainForm::RecordMatch() {
  PutMatchHeader(match, Format::Kif, game.MutableRecord());
  if (KifuLine* line = PathLine(game.MutableRecord(), game.Path())) PutMatchEnd(match, line);
  ShowReview();
}

// New and Open end match play; the clocks leave the panel.
void TSgMainForm::LeaveMatch() {
  if (match.State() == MatchState::Off) return;
  match.Leave();
  ShowClocks();
}

bool TSgMainForm::MayMove() {
  if (match.CheckTime()) {
    ShowGameOver();
    return false;
  }
  // The match goes on at its last position; the earlier ones may be looked at.
  if (match.InProgress() && !game.AtEnd()) {
    ShowStatus([] { return FormText(kNotLast); });
    return false;
  }
  switch (match.State()) {
    case MatchState::Over:
      ShowStatus([] { return FormText(kOver); });
      return false;
    case MatchState::Paused:
      ShowStatus([] { return FormText(kPaused); });
      return false;
    default:
      return true;
  }
}

void TSgMainForm::Moved() {
  if (match.State() == MatchState::Off) return;
  match.Moved();
  beeped = 0;
  if (KifuMove* move = game.ShownMove()) {
    move->elapsedMs = RecordedMs(match.MoveTimes().back());
    const int row = static_cast<int>(game.Shown());
    KifuList->RowsChanged(row, row);
  }
  ShowClocks();
}

void TSgMainForm::TakenBack() {
  if (match.State() == MatchState::Off) return;
  match.TakenBack();
  beeped = 0;
  RecordMatch();
  ShowClocks();
}

void TSgMainForm::KG1Click(TObject*) { Resign(); }

void TSgMainForm::K2Click(TObject*) { Resign(); }

// Outside a match there is no game to resign, as the board always had it.
void TSgMainForm::Resign() {
  if (!match.InProgress()) return;
  match.Resign();
  sgFlags.ClearBanSelected();
  sgFlags.ClearDaiSelected();
  ShowGameOver();
}

void TSgMainForm::KP1Click(TObject*) {
  if (match.State() != MatchState::Playing) return;
  match.Pause();
  RecordMatch();
  ShowClocks();
  ShowStatus([] { return FormText(kPaused); });
}

void TSgMainForm::KC1Click(TObject*) {
  if (match.State() != MatchState::Paused) return;
  match.Resume();
  RecordMatch();
  ShowClocks();
  ShowStatus(TurnStatusText(sgBan));
}

void TSgMainForm::ClockTick() {
  if (match.CheckTime()) {
    ShowGameOver();
    return;
  }
  ShowClocks();
}

// The record says how the game ended, and the board is drawn anew, so the selection that was
// cleared goes from the picture and the status bar says it too. While a record is read on
// another thread the board is not drawn: the end shows on the clocks, and on the board when it
// is next drawn.
void TSgMainForm::ShowGameOver() {
  RecordMatch();
  if (loading) {
    ShowClocks();
  } else {
    Redraw();
  }
}

void TSgMainForm::ShowClocks() {
  if (!clockPanel) return;
  clockPanel->Show(match);
  const SgClock& clock = match.Clock();
  const Millis next = match.State() == MatchState::Playing ? clock.UntilFaceChanges() : -1;
  if (next < 0) {
    clockTimer->SetEnabled(false);
    return;
  }
  const ClockFace face = clock.Face(clock.Turn());
  if (face.inByoyomi && face.byoyomiSeconds > 0 && face.byoyomiSeconds <= kRungSeconds &&
      face.byoyomiSeconds != beeped) {
    beeped = face.byoyomiSeconds;
    Application->Beep();
  }
  // A face that is due to change now is looked at again at once.
  clockTimer->SetInterval(static_cast<int>(next));
  clockTimer->SetEnabled(true);
}

std::string TSgMainForm::BoardStatusText() const {
  switch (match.State()) {
    case MatchState::Over:
      return ResultText(match, sgBan.MoveCount());
    case MatchState::Paused:
      return FormText(kPaused);
    default:
      return ::Tr("SgMain", TurnStatusText(sgBan));
  }
}
