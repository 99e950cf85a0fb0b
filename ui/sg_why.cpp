#include "ui/sg_why.h"

#include <cerrno>
#include <cstring>

#include "fileio/safe_file.h"
#include "ui/sg_lang.h"

namespace {

constexpr char kContext[] = "SgWhy";

// A text of a table below, marked under "SgWhy".
std::string TrWhy(const char* text) { return Tr(kContext, text); }

// The readers' reasons, in the record tool's English, and their words in the window.
struct Phrase {
  const char* tool;
  const char* window;
};

constexpr Phrase kReasons[] = {
    {"a NUL byte (not a text file)", TrMark("SgWhy", "文字でないデータがあります")},
    {"neither UTF-8 nor Shift_JIS (code page 932) text",
     TrMark("SgWhy", "UTF-8でもShift_JISでもない文字があります")},
    {"neither a ply nor a header nor a comment",
     TrMark("SgWhy", "指し手でも見出しでもコメントでもない行です")},
    {"an unknown piece name", TrMark("SgWhy", "駒の名前が読めません")},
    {"an unknown piece letter", TrMark("SgWhy", "駒の文字が読めません")},
    {"no destination square (file and rank 1 to 9)", TrMark("SgWhy", "移動先のマスがありません")},
    {"a destination off the board", TrMark("SgWhy", "移動先が盤の外です")},
    {"an origin off the board", TrMark("SgWhy", "移動元が盤の外です")},
    {"a square off the board", TrMark("SgWhy", "盤の外のマスです")},
    {"an origin that is not (11) to (99)", TrMark("SgWhy", "移動元が(11)から(99)ではありません")},
    {"no origin", TrMark("SgWhy", "移動元がありません")},
    {"a drop of a promoted piece", TrMark("SgWhy", "成駒を打っています")},
    {"同 with no previous ply", TrMark("SgWhy", "前の指し手がないのに「同」です")},
    {"unexpected text after the ply", TrMark("SgWhy", "指し手の後に余計な文字があります")},
    {"text between the plies", TrMark("SgWhy", "指し手の間に余計な文字があります")},
    {"an unclosed time", TrMark("SgWhy", "消費時間の括弧が閉じていません")},
    {"no KI2 words name the piece that moves", TrMark("SgWhy", "どの駒が動くのか決まりません")},
    {"moves found but none read", TrMark("SgWhy", "指し手を読み取れません")},
    {"an unknown CSA statement", TrMark("SgWhy", "CSA形式の行として読めません")},
    {"a ply that is not like +7776FU", TrMark("SgWhy", "CSA形式の指し手として読めません")},
    {"a ply before the start position (PI)", TrMark("SgWhy", "開始局面より前に指し手があります")},
    {"Sente's ply where Gote is to move", TrMark("SgWhy", "後手の手番に先手の指し手があります")},
    {"Gote's ply where Sente is to move", TrMark("SgWhy", "先手の手番に後手の指し手があります")},
    {"a side to move after the plies", TrMark("SgWhy", "指し手の後に手番があります")},
    {"a move that is not like 7g7f", TrMark("SgWhy", "USI形式の指し手として読めません")},
    {"no position command", TrMark("SgWhy", "positionコマンドがありません")},
    {"more than one position command", TrMark("SgWhy", "positionコマンドが複数あります")},
    {"a position command without startpos", TrMark("SgWhy", "開始局面の指定がありません")},
    {"a position diagram without its nine rows and both hands",
     TrMark("SgWhy", "局面図の段か持駒が欠けています")},
    {"a king drop has no USI form", TrMark("SgWhy", "玉を打つ手はUSI形式で書けません")},
    {"a king in hand has no SFEN form", TrMark("SgWhy", "持駒の玉はSFENで書けません")},
    {"a character with no Shift_JIS form", TrMark("SgWhy", "Shift_JISで書けない文字があります")},
};

constexpr const char* kRefusals[] = {
    "",
    TrMark("SgWhy", "盤の外のマスを指しています"),
    TrMark("SgWhy", "移動元に手番の駒がありません"),
    TrMark("SgWhy", "その駒の動きではありません"),
    TrMark("SgWhy", "移動先に自分の駒があります"),
    TrMark("SgWhy", "途中に駒があって進めません"),
    TrMark("SgWhy", "成れない手で成っています"),
    TrMark("SgWhy", "成らなければならない駒が成っていません"),
    TrMark("SgWhy", "持駒にない駒を打っています"),
    TrMark("SgWhy", "駒のあるマスに打っています"),
    TrMark("SgWhy", "行き所のないマスに打っています"),
    TrMark("SgWhy", "この盤では成らない桂は端の筋に行けません"),
};
static_assert(sizeof kRefusals / sizeof kRefusals[0] ==
                  static_cast<std::size_t>(Refusal::KnightEdgeFile) + 1,
              "one phrase per refusal");

// The reason of a reader's error in the window's words; a reason the window has no words for
// is named by the text found there.
std::string ReasonWords(const KifuError& error) {
  if (error.refusal != Refusal::None) return RefusalWords(error.refusal);
  for (const Phrase& p : kReasons) {
    if (error.reason == p.tool) return TrWhy(p.window);
  }
  if (error.reason.rfind("stream failed", 0) == 0)
    return Tr("SgWhy", "棋譜が途中で切れているか壊れています");
  if (!error.text.empty()) return Arg(Tr("SgWhy", "「%1」を読めません"), error.text);
  return Tr("SgWhy", "この形式の棋譜として読めません");
}

// "12行目: 5手目: " for what is known of where.
std::string Where(const KifuError& error) {
  std::string where;
  // A line number past what an int holds is written out as it stands.
  if (error.line > 0) where += Arg(Tr("SgWhy", "%1行目: "), std::to_string(error.line));
  if (error.ply > 0) where += Arg(Tr("SgWhy", "%1手目: "), error.ply);
  return where;
}

// The safe file module's reasons and the system's commonest, in the window's words; any other is
// shown as the system gives it.
std::string FileWords(const std::string& why, bool saving) {
  const Phrase phrases[] = {
      {std::strerror(EACCES), TrMark("SgWhy", "ファイルを扱う許可がありません")},
      {std::strerror(ENOSPC), TrMark("SgWhy", "ディスクに空きがありません")},
      {std::strerror(EROFS), TrMark("SgWhy", "読み出し専用の場所です")},
      {"is a directory", TrMark("SgWhy", "フォルダです")},
      {"not a regular file", TrMark("SgWhy", "普通のファイルではありません")},
      {"a symbolic link that names nothing", TrMark("SgWhy", "シンボリックリンクの先がありません")},
      {"a loop of symbolic links", TrMark("SgWhy", "シンボリックリンクが循環しています")},
      {"a symbolic link in a shared folder that belongs to someone else",
       TrMark("SgWhy", "共有フォルダにある他の人のシンボリックリンクです")},
      {kFolderTakesNoNewFile, TrMark("SgWhy", "このフォルダには新しいファイルを作れません")},
  };
  // A save makes a new file beside the target, so a name that is missing there is the folder.
  if (why == std::strerror(ENOENT))
    return saving ? Tr("SgWhy", "保存先のフォルダがありません")
                  : Tr("SgWhy", "ファイルがありません");
  for (const Phrase& p : phrases) {
    if (why == p.tool) return TrWhy(p.window);
  }
  return why;
}

}  // namespace

std::string RefusalWords(Refusal refusal) {
  return TrWhy(kRefusals[static_cast<std::size_t>(refusal)]);
}

std::string ReadFailureText(const KifuError& error, const std::string& why) {
  std::string text = Tr("SgWhy", "棋譜を読み込めませんでした");
  if (!why.empty()) return text + ": " + FileWords(why, false);
  return text + ": " + Where(error) + ReasonWords(error);
}

std::string PartialQuestionText(const KifuError& error) {
  const int stopped = error.ply;
  // A move of standard shogi that only this board's own rule refuses is no fault of the record.
  if (error.refusal == Refusal::KnightEdgeFile)
    return Arg(Arg(Tr("SgWhy", "%1手目はこの盤では指せません。%2手目までを開きますか？"), stopped),
               stopped - 1);
  return Arg(
      Arg(Arg(Tr("SgWhy", "%1手目: %2。%3手目までを開きますか？"), stopped), ReasonWords(error)),
      stopped - 1);
}

std::string FolderAdviceText() {
  return Tr(
      "SgWhy",
      "このフォルダには新しいファイルを作れないため、保存できません。保存では新しいファイルを"
      "書いてから元のファイルと置き換えるので、元のファイルは書き換えていません。フォルダを書き込め"
      "るようにするか、別のフォルダに保存してください。");
}

std::string SaveFailureText(const KifuError& error, const std::string& why) {
  std::string text = Tr("SgWhy", "棋譜を保存できませんでした");
  if (!why.empty()) return text + ": " + FileWords(why, true);
  if (!error.reason.empty()) return text + ": " + Where(error) + ReasonWords(error);
  return text;
}

std::string EmptyPasteText() {
  return Tr("SgWhy", "棋譜を読み込めませんでした") + ": " +
         Tr("SgWhy", "クリップボードに文字がありません");
}

std::string OutOfMemoryText() {
  return Tr("SgWhy", "棋譜を読み込めませんでした") + ": " + Tr("SgWhy", "メモリが足りません");
}

std::string NoThreadText() {
  return Tr("SgWhy", "棋譜を読み込めませんでした") + ": " + Tr("SgWhy", "読み込みを始められません");
}
