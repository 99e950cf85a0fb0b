// The Edit menu: the game's record and the shown position to the clipboard, and a record or a
// position from it, opened as File > Open opens a file.

#include <new>
#include <string>

#include "tk/clipboard.h"
#include "ui/sg_flags.h"
#include "ui/sg_lang.h"
#include "ui/sg_main.h"
#include "ui/sg_why.h"

namespace {

constexpr const char* kRecordCopied = TrMark("SgMain", "棋譜をコピーしました");
constexpr const char* kPositionCopied = TrMark("SgMain", "局面をコピーしました");

}  // namespace

// The record as KIF in UTF-8, the form other programs paste: the whole record, its variations
// too, whichever position is shown.
void TSgMainForm::KK1Click(TObject*) {
  std::string text;
  KifuError error;
  if (!RecordTextOf(game.Record(), nullptr, {false, Format::Kifu}, &text, &error)) {
    ShowStatus([error] { return SaveFailureText(error, ""); });
    return;
  }
  SetClipboardText(text);
  ShowStatus(kRecordCopied);
}

void TSgMainForm::KY2Click(TObject*) {
  std::string text;
  KifuError error;
  // The line followed as far as the position shown, whose end SFEN writes.
  Kifu shown = LineKifu(game.Record(), game.Path());
  shown.main.moves.resize(game.Shown());
  if (!RecordTextOf(shown, nullptr, {false, Format::Sfen}, &text, &error)) {
    ShowStatus([error] { return SaveFailureText(error, ""); });
    return;
  }
  SetClipboardText(text);
  ShowStatus(kPositionCopied);
}

// Pasted text comes from outside as a file does, so it goes the same way: the same readers and
// checks, the same memory handling, the same question about the game in progress.
void TSgMainForm::KH1Click(TObject*) {
  if (loading) return;
  std::string text;
  try {
    text = ClipboardText();
  } catch (const std::bad_alloc&) {
    ShowStatus(OutOfMemoryText);
    return;
  }
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    ShowStatus(EmptyPasteText);
    return;
  }
  if (!MayLeaveGame(TrMark("SgMain", "確認"))) return;
  if (!OpenRecord([&text](SgBan* trial, RecordRead* read) { ReadRecordText(text, trial, read); }))
    return;
  recordPath.clear();
  SetCaption("REzo");
}
