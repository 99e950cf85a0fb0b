#include "ui/sg_main.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

#include "record/game_kifu.h"
#include "tk/busy.h"
#include "ui/sg_autosave.h"
#include "ui/sg_clock_panel.h"
#include "ui/sg_draw.h"
#include "ui/sg_file.h"
#include "ui/sg_flags.h"
#include "ui/sg_lang.h"
#include "ui/sg_match_kifu.h"
#include "ui/sg_settings.h"
#include "ui/sg_why.h"

TSgMainForm* SgMainForm = nullptr;

namespace {

constexpr const char* kLoaded = TrMark("SgMain", "棋譜を読み込みました");
constexpr const char* kSaved = TrMark("SgMain", "棋譜を保存しました");
constexpr const char* kSavedWithoutVariations =
    TrMark("SgMain", "棋譜を保存しました（この形式は変化を保存できないため、表示中の手順のみ）");
// Shown when input is dropped because a record is being read.
constexpr const char* kBusy = TrMark("SgMain", "棋譜を読み込み中のため操作できません");

// Shows `text` on `label` at the font height `height`, or smaller where the text would
// otherwise reach the right edge of `frame`.
void FitCaption(TLabel* label, const TBevel* frame, int height, const std::string& text) {
  constexpr int kSmallest = -8;
  TFont* font = label->Font();
  if (font->Height() != height) {
    font->SetHeight(height);
    label->FontChanged();
  }
  label->SetCaption(text);
  // Inside the frame's one-pixel line, which the label would otherwise cover.
  const int right = frame->Left() + frame->Width() - 1;
  while (label->Left() + label->Width() > right && font->Height() < kSmallest) {
    font->SetHeight(font->Height() + 1);
    label->FontChanged();
  }
}
// The unsaved game's question before New, Open or a drop leaves it, and Exit's.
constexpr const char* kLeaveTitle = TrMark("SgMain", "確認");
constexpr const char* kExitTitle = TrMark("SgMain", "終了の確認");
constexpr const char* kRestoreQuestion = TrMark("SgMain", "前回の対局を復元しますか？");
constexpr const char* kRestoreTitle = TrMark("SgMain", "対局の復元");
constexpr const char* kRestoreDamaged = TrMark(
    "SgMain", "前回の対局を復元できませんでした。自動保存のファイルを次の場所に残しました：\n%1");
constexpr const char* kSaveTitle = TrMark("SgMain", "棋譜の保存");
constexpr const char* kNoKqv =
    TrMark("SgMain",
           "この対局は平手の初期局面から始まっていないため、QV形式では保存できません。KIF・KI2・CSA"
           "・USIのいずれかの形式で保存してください。");

// The folder part of `path`; empty when it has none.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// "&1 /home/me/game.kqv": the number is the access key; an "&" in the name is shown as one.
std::string RecentCaption(int number, const std::string& path) {
  std::string caption = "&" + std::to_string(number) + " ";
  for (char c : path) caption += c == '&' ? std::string("&&") : std::string(1, c);
  return caption;
}

bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

TSgMainForm::TSgMainForm() {
  sgFlags.ResetCursor();
  LoadDesign();
  LoadReviewPane();
  ConnectAccess();
  game.Open(Kifu(), &sgBan);
  ShowReview();
  // The view as the user last left it: by default as designed, with the move list beside it.
  sgFlags.SetFlipped(Settings().Flag(kFlippedKey, false));
  sgFlags.SetMarksLastMove(Settings().Flag(kLastMoveKey, false));
  OrderTabs();
  VF1->SetChecked(sgFlags.Flipped());
  VL1->SetChecked(sgFlags.MarksLastMove());
  ShowKifuPane(Settings().Flag(kKifuPaneKey, true));
  ZoomToRemembered();
  MarkSaved();
}

TSgMainForm::~TSgMainForm() = default;

void TSgMainForm::NewGame() {
  LeaveMatch();
  sgFlags.ClearBanSelected();
  game.Open(Kifu(), &sgBan);
  ShowReview();
  MarkSaved();
}

// On the last position the last move is taken back and removed, as it always was; on an earlier
// one the moves after it are removed, once the user agrees to lose them.
void TSgMainForm::UndoMove() {
  // In a match the game's last move goes back, whichever position is shown.
  bool takenBack = false;
  if (game.AtEnd() || match.State() != MatchState::Off) {
    takenBack = game.TakeBackLast(&sgBan);
    if (takenBack) TakenBack();
  } else if (Application->MessageBox(Tr("SgMain", "この局面より後の指し手を削除しますか？"),
                                     Tr("SgMain", "指し手の削除"),
                                     MB_YESNO | MB_DEFBUTTON2) == IDYES) {
    game.CutAfterShown();
  } else {
    return;
  }
  sgFlags.ClearBanSelected();
  // The rows up to the one shown stay as they were.
  ShowReview(static_cast<int>(game.Shown()) + 1);
  Redraw();
  if (takenBack) AnnounceTurn(kTakenBack);
  GameChanged();
}

void TSgMainForm::GameChanged() { KeepAutosave(); }

// A game that differs from the one last opened or saved is written whole, every line of its
// record; one that does not leaves nothing to recover. Building the text is the only part the
// player waits for: the autosave writes it on a thread of its own.
void TSgMainForm::KeepAutosave() {
  if (!autosave.Started()) return;
  if (!HasUnsavedMoves()) {
    autosave.Remove();
    return;
  }
  const AutosavePlace place = {recordPath, Caption(), game.Path(), game.Shown()};
  // A huge record's text is never held whole beside the game: the board waits for the disk.
  if (game.Record().main.moves.size() > kAutosaveStreamedPlies) {
    autosave.WriteNow(
        [&](std::streambuf* out) { return WriteAutosave(game.Record(), place, out); });
    return;
  }
  autosave.Settle();
  if (AutosaveText(game.Record(), place, &autosaveText)) autosave.Write(&autosaveText);
}

void TSgMainForm::StartAutosave() {
  autosave.Start(AutosaveFolder());
  restoreAtStart = true;
}

void TSgMainForm::FlushAutosave() {
  KeepAutosave();
  autosave.Flush();
}

// A damaged or unreadable autosave is said once and kept aside, and the board starts fresh.
// Yes gives the game back unsaved, in this run's own autosave before the old file goes.
void TSgMainForm::OfferRestore() {
  AbandonedAutosave left;
  if (!left.Find(AutosaveFolder())) return;
  std::string text, why, record;
  AutosavePlace place;
  SgBan trial;
  RecordRead read;
  // The record is read as Open reads a pasted one, its format told by its text.
  if (left.Read(&text, &why) && ReadAutosave(text, &place, &record))
    ReadRecordText(record, &trial, &read);
  if (read.result != KifuRead::Whole) {
    Application->MessageBox(Arg(Tr("SgMain", kRestoreDamaged), left.KeepAside()),
                            Tr("SgMain", kRestoreTitle), MB_OK);
    return;
  }
  if (Application->MessageBox(Tr("SgMain", kRestoreQuestion), Tr("SgMain", kRestoreTitle),
                              MB_YESNO | MB_DEFBUTTON1) != IDYES) {
    left.Remove();
    return;
  }
  TakeGame(std::move(read.kifu), &trial);
  // The line and move the board stood at; a line the record does not hold leaves the main one.
  const bool elsewhere = !place.line.empty() || place.shown < game.Steps().size();
  if (elsewhere && PathLine(game.Record(), place.line) != nullptr) {
    game.StepTo(0, &sgBan);
    game.Follow(place.line, &sgBan);
    game.StepTo(place.shown, &sgBan);
    ShowReview();
  }
  sgFlags.ClearBanSelected();
  sgFlags.ClearDaiSelected();
  recordPath = place.path;
  SetCaption(place.caption);
  restored = true;
  Redraw();
  FlushAutosave();
  left.Remove();
}

// What the program was asked to do at start, after the first paint so that the texts it leaves
// stay: the game left by an abnormal end first, then the record named on the command line.
void TSgMainForm::AtStart() {
  if (restoreAtStart) OfferRestore();
  restoreAtStart = false;
  const std::string path = std::exchange(startFile, std::string());
  if (!path.empty() && MayLeaveGame(kLeaveTitle)) OpenFile(path);
}

void TSgMainForm::Redraw() {
  DrawBoxes();
  ShowTurn();
  ShowClocks();
  ShowStatus([this] { return BoardStatusText(); });
}

void TSgMainForm::DrawBoxes() {
  // Drawn in the device pixels of the screen the board is on, so the copies stay sharp.
  sgFlags.Bitmap()->SetPixelRatio(Ban->Canvas()->PixelRatio());
  DrawBan();
  DrawBanKoma(sgBan);
  if (ShowsCursor(Ban)) DrawBanCursor(sgFlags.CursorSquare());
  CopyBan(Ban);
  // The right stand holds the hand of the side drawn at the bottom.
  ClearDai();
  const Side right = sgFlags.BottomSide(), left = OtherSide(right);
  DrawMochiKoma(sgBan, right);
  if (ShowsCursor(Dai0)) DrawDaiCursor(right, DaiCursor(right));
  CopyDai(Dai0);
  ClearDai();
  DrawMochiKoma(sgBan, left);
  if (ShowsCursor(Dai1)) DrawDaiCursor(left, DaiCursor(left));
  CopyDai(Dai1);
  TellAccess();
}

// The labels stay inside their frames: a long move number or a longer English text gets a
// smaller font, not a cut.
void TSgMainForm::ShowTurn() { FitCaption(TurnLabel, Bevel2, kTurnFontHeight, TurnText(sgBan)); }

void TSgMainForm::ShowMode() {
  FitCaption(ModeLabel, Bevel1, kModeFontHeight, Tr("SgMain", modeText));
}

void TSgMainForm::ShowStatus(const char* designed) {
  ShowStatus([designed] { return Tr("SgMain", designed); });
}

void TSgMainForm::ShowStatus(std::function<std::string()> text) {
  statusText = std::move(text);
  ShowStatusText(StatusBar1, statusText().c_str());
}

// The window's texts in the language now in use; the board and the stands keep their kanji.
void TSgMainForm::Retranslate() {
  for (const auto& [item, designed] : menuTexts) item->SetCaption(Tr("SgMain", designed));
  ShowMode();
  ShowTurn();
  ShowClocks();
  ShowReview();
  ShowStatus(statusText);
  OpenDialog1->SetFilter(OpenFilter());
  SaveDialog1->SetFilter(SaveFilter());
}

// While a record is read on another thread the board is only copied from its last picture.
void TSgMainForm::BanPaint(TObject*) {
  if (loading) {
    CopyBan(Ban);
    return;
  }
  Redraw();
  if (startFile.empty() && !restoreAtStart) return;
  // After this paint, so the text Open leaves stays until the board is next drawn.
  if (!startPending) Later([this] { AtStart(); });
  startPending = true;
}

void TSgMainForm::KN1Click(TObject*) {
  if (!MayLeaveGame(kLeaveTitle)) return;
  NewGame();
  Redraw();
  ShowStatus("");
  AnnounceTurn(kNewGame);
}

void TSgMainForm::KB1Click(TObject*) { UndoMove(); }

void TSgMainForm::K1Click(TObject*) { UndoMove(); }

// Cancel leaves the picture alone: the highlight stays until the next redraw.
void TSgMainForm::K3Click(TObject*) { sgFlags.ClearBanSelected(); }

// REZO_VERSION is the project's version, given by the build.
void TSgMainForm::KA1Click(TObject*) {
  Application->MessageBox(
      Arg(Tr("SgMain", "REzo Version %1 Copyright (C) 2026 the REzo developers"), REZO_VERSION),
      Tr("SgMain", "REzo for Windows"), MB_OK);
}

void TSgMainForm::ExitX1Click(TObject*) { Close(); }

// Exit and the close button: a game with moves since it was last started, opened or saved is
// offered for saving first; Cancel, or a save that did not happen, keeps the window open.
void TSgMainForm::FormCloseQuery(TObject*, bool& canClose) {
  // A close that arrives while a record is read on the other thread is refused, as a click
  // is: the read still needs the window, and a close held back would end the program the
  // moment the record opened.
  if (loading) {
    canClose = false;
    ShowStatus(kBusy);
    return;
  }
  canClose = MayLeaveGame(kExitTitle);
  // A normal end: the game is saved or deliberately not, so nothing is left to recover.
  if (canClose) autosave.End();
}

// A match in progress asks as unsaved moves do; its clocks stand still while it asks, and a
// record saved then ends 中断.
bool TSgMainForm::MayLeaveGame(const char* title) {
  if (!HasUnsavedMoves() && !match.InProgress()) return true;
  const bool running = match.State() == MatchState::Playing;
  match.Pause();
  RecordMatch();
  bool leave = false;
  switch (Application->MessageBox(Tr("SgMain", "棋譜を保存しますか？"), Tr("SgMain", title),
                                  MB_YESNOCANCEL | MB_DEFBUTTON1)) {
    case IDYES:
      leave = SaveGame();
      break;
    case IDNO:
      leave = true;
      break;
    default:
      break;
  }
  if (!leave && running) {
    match.Resume();
    RecordMatch();
  }
  ShowClocks();
  return leave;
}

void TSgMainForm::MarkSaved() {
  savedDigest = DigestOf(game.Record());
  restored = false;
  autosave.Remove();  // the game is the one saved: nothing to recover, nothing to compare
}

// Everything the record holds counts, not only the position shown: a step back is no change,
// and a new variation or comment is one.
bool TSgMainForm::HasUnsavedMoves() const {
  return restored || !SameDigest(game.Record(), savedDigest);
}

// The dialogs open where they were last left, with the filter they were left with, in this run
// and the next.
void TSgMainForm::K4Click(TObject*) {
  if (!MayLeaveGame(kLeaveTitle)) return;
  const bool chosen = OpenDialog1->Execute();
  Settings().SetOpenFilter(OpenDialog1->FilterIndex());
  if (!chosen) return;
  OpenDialog1->SetInitialDir(FolderOf(OpenDialog1->FileName()));
  Settings().SetOpenFolder(OpenDialog1->InitialDir());
  OpenFile(OpenDialog1->FileName());
}

void TSgMainForm::OpenAfterAsking(const std::string& path) {
  if (loading) {
    ShowStatus(kBusy);
    return;
  }
  if (MayLeaveGame(kLeaveTitle)) OpenFile(path);
}

void TSgMainForm::OpenFile(const std::string& path) {
  // A file dropped while a record is read is ignored, as a click is: the read owns the game.
  if (loading) {
    ShowStatus(kBusy);
    return;
  }
  if (!OpenRecord([&path](SgBan* trial, RecordRead* read) { ReadRecordAt(path, trial, read); }))
    return;
  recordPath = path;
  SetCaption(path);
  RememberFile(path);
}

// A long record takes seconds: it is read on another thread while the window stays painted.
// Clicks, keys, drops and close requests meanwhile are dropped, never played afterwards on the
// game that opens, and the status bar says why nothing happened.
void TSgMainForm::Busy(const std::function<void()>& work) {
  struct Done {
    bool* loading;
    ~Done() { *loading = false; }
  } done{&loading};
  loading = true;
  RunBusy(work, [this] { ShowStatus(kBusy); });
}

// Each record is read and played once, on a trial board that only the reading thread touches;
// the trial takes the game's place only when the user gets what was asked for, so until then the
// game is untouched, running out of memory on the way included (the trial then gives its memory
// back before the window needs any).
bool TSgMainForm::OpenRecord(const std::function<void(SgBan*, RecordRead*)>& read) {
  // What the status bar says when the record does not open, made again on a language change.
  std::function<std::string()> failed;
  try {
    SgBan trial;
    RecordRead result;
    Busy([&] {
      try {
        read(&trial, &result);
      } catch (const std::bad_alloc&) {
        // The memory goes back at once, before this thread or the window needs any.
        trial.Clear();
        result = RecordRead();
        throw;
      }
    });
    if (result.result == KifuRead::Refused ||
        (result.result == KifuRead::Partial && !AskPartialOpen(result))) {
      failed = [error = result.error, why = result.why] { return ReadFailureText(error, why); };
    } else {
      TakeGame(std::move(result.kifu), &trial);
    }
  } catch (const std::bad_alloc&) {
    failed = OutOfMemoryText;
  } catch (const std::system_error&) {
    failed = NoThreadText;
  }
  if (failed) {
    ShowStatus(failed);
    return false;
  }
  LeaveMatch();
  sgFlags.ClearBanSelected();
  MarkSaved();
  Redraw();
  ShowStatus(kLoaded);
  AnnounceTurn(kLoadedNote);
  return true;
}

void TSgMainForm::TakeGame(Kifu record, SgBan* trial) {
  game.Adopt(std::move(record), trial, &sgBan);
  ShowReview();
}

bool TSgMainForm::AskPartialOpen(const RecordRead& read) {
  return Application->MessageBox(PartialQuestionText(read.error), Tr("SgMain", "棋譜の読み込み"),
                                 MB_YESNO | MB_DEFBUTTON1) == IDYES;
}

void TSgMainForm::KS1Click(TObject*) { SaveGame(); }

// A game from another start than the even one cannot be a .kqv: Save says so and offers only
// the formats that can hold it, with the filter the user chose last kept where it still is one.
bool TSgMainForm::SaveGame() {
  const bool kqv = game.Record().IsEvenStart();
  if (!kqv) {
    Application->MessageBox(Tr("SgMain", kNoKqv), Tr("SgMain", kSaveTitle), MB_OK);
    SaveDialog1->SetFilter(SaveFilter(false));
    SaveDialog1->SetDefaultExt(FormatName(Format::Kif));
    SaveDialog1->SetFilterIndex(std::max(1, SaveDialog1->FilterIndex() - 1));
  }
  const bool chosen = SaveDialog1->Execute();
  const int filter = SaveDialog1->FilterIndex();
  if (!kqv) {
    SaveDialog1->SetFilter(SaveFilter());
    SaveDialog1->SetDefaultExt(kKqvExtension);
    SaveDialog1->SetFilterIndex(filter + 1);
  }
  Settings().SetSaveFilter(SaveDialog1->FilterIndex());
  if (!chosen) return false;
  const std::string path = SaveDialog1->FileName();
  SaveDialog1->SetInitialDir(FolderOf(path));
  Settings().SetSaveFolder(SaveDialog1->InitialDir());
  return SaveFile(path, SaveKindOf(path, filter, kqv));
}

bool TSgMainForm::SaveAs(const std::string& path) { return SaveFile(path, SaveKindOf(path, 1)); }

// The board's own record holds the line followed, to its end, whichever position is shown;
// another format the whole record, or that line where it holds no variations.
bool TSgMainForm::SaveFile(const std::string& path, const RecordKind& kind) {
  // A match's time control goes in the words of the format written (CSA has its own).
  Kifu written = game.Record();
  if (!kind.kqv) PutMatchHeader(match, kind.format, &written);
  Kifu line = LineKifu(written, game.Path());
  std::string text;
  KifuError error;
  KifuLoss loss;
  std::string why;
  bool made;
  if (kind.kqv) {
    // The board shows the line's end most of the time; its record is then written from it.
    made = RecordTextOf(line, game.AtEnd() ? &sgBan : nullptr, kind, &text, &error);
    loss.variations = game.Record().main.variations.size();
  } else {
    made = RecordTextOf(written, nullptr, kind, &text, &error, &loss);
    if (made && loss.variations > 0) made = RecordTextOf(line, nullptr, kind, &text, &error);
  }
  if (!made || !WriteFileSafely(path, text, &why)) {
    if (kind.kqv && !line.IsEvenStart()) {
      Application->MessageBox(Tr("SgMain", kNoKqv), Tr("SgMain", kSaveTitle), MB_OK);
    } else if (why == kFolderTakesNoNewFile) {
      Application->MessageBox(FolderAdviceText(), Tr("SgMain", kSaveTitle), MB_OK);
    }
    ShowStatus([error, why] { return SaveFailureText(error, why); });
    return false;
  }
  // What was written is what the Exit question compares with. Where the format left something
  // out, only the line's start and moves count as saved, so the question errs on the side of
  // asking.
  if (!kind.kqv && Lossless(loss)) {
    savedDigest = DigestOf(game.Record());
  } else {
    Kifu saved;
    saved.start = line.start;
    saved.main.moves.swap(line.main.moves);
    savedDigest = DigestOf(saved);
  }
  restored = false;
  recordPath = path;
  SetCaption(path);
  KeepAutosave();
  ShowStatus(loss.variations > 0 ? kSavedWithoutVariations : kSaved);
  RememberFile(path);
  return true;
}

void TSgMainForm::RememberFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  Settings().AddRecentFile(error ? path : absolute.lexically_normal().string());
  ShowRecentFiles();
}

void TSgMainForm::ShowRecentFiles() {
  const std::vector<std::string> files = Settings().RecentFiles();
  for (std::size_t i = 0; i < recentItems.size(); ++i) {
    TMenuItem* item = recentItems[i];
    item->SetVisible(i < files.size());
    if (i >= files.size()) continue;
    item->SetCaption(RecentCaption(static_cast<int>(i) + 1, files[i]));
    item->SetEnabled(IsRegularFile(files[i]));
  }
  KRF1->SetEnabled(!files.empty());
}

// A file may have gone since the list was shown last.
void TSgMainForm::KRF1Popup(TObject*) { ShowRecentFiles(); }

void TSgMainForm::ChooseLanguage(SgLanguage language) {
  Settings().SetLanguage(language);
  ShowLanguageChecks();
  SetLanguage(language);
}

void TSgMainForm::ShowLanguageChecks() {
  const SgLanguage chosen = Settings().Language();
  KLJ1->SetChecked(chosen == SgLanguage::Japanese);
  KLE1->SetChecked(chosen == SgLanguage::English);
  KLD1->SetChecked(chosen == SgLanguage::Desktop);
}
