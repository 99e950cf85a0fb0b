#include "kifu/kif_end.h"

#include "kifu/lines.h"
#include "kifu/notation.h"

namespace {

// How the closing line says an end.
enum class Says : std::uint8_t {
  Word,        // まで5手で中断
  Winner,      // まで64手で後手の勝ち: the side that made the last move won
  TimeWinner,  // まで64手で時間切れにより後手の勝ち
  Mover,       // まで64手で先手の反則勝ち: the side to move
};

struct EndWord {
  KifuEnd end;
  std::string_view word;
  Says says;
};

// The writers use each end's first row; the readers take every row.
constexpr EndWord kEnds[] = {
    {KifuEnd::Toryo, "投了", Says::Winner},
    {KifuEnd::Chudan, "中断", Says::Word},
    {KifuEnd::Sennichite, "千日手", Says::Word},
    {KifuEnd::Jishogi, "持将棋", Says::Word},
    {KifuEnd::KireMake, "切れ負け", Says::TimeWinner},
    {KifuEnd::JikanGire, "時間切れ", Says::TimeWinner},
    {KifuEnd::HansokuKachi, "反則勝ち", Says::Mover},
    {KifuEnd::HansokuMake, "反則負け", Says::Mover},
    {KifuEnd::Nyugyoku, "入玉勝ち", Says::Mover},
    {KifuEnd::Tsumi, "詰み", Says::Word},
    {KifuEnd::Fuzumi, "不詰", Says::Word},
    {KifuEnd::Tsumi, "詰", Says::Word},  // read only: a shorter spelling
};

constexpr std::string_view kSummary = "まで";
constexpr std::string_view kWin = "の勝ち";
constexpr std::string_view kTimeUp = "時間切れにより";

const EndWord* RowOf(KifuEnd end) {
  for (const EndWord& row : kEnds) {
    if (row.end == end) return &row;
  }
  return nullptr;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

const char* SideName(Side side, bool handicap) {
  if (handicap) return side == Sente ? "下手" : "上手";
  return side == Sente ? "先手" : "後手";
}

}  // namespace

KifuEnd KifEndOfWord(std::string_view word) {
  for (const EndWord& row : kEnds) {
    if (row.word == word) return row.end;
  }
  return KifuEnd::Other;
}

std::string_view KifEndWord(const KifuLine& line) {
  const EndWord* row = RowOf(line.end);
  return row != nullptr ? row->word : std::string_view(line.endWord);
}

bool ReadKifSummary(std::string_view text, KifuEnd* end, std::string* word) {
  Cursor c(Trim(text));
  if (!c.Eat(kSummary)) return false;
  while (EatDigit(&c, false) >= 0 || c.Eat("0") || c.Eat("０")) {
  }
  c.Eat("手");
  if (!c.Eat("で")) c.Eat("、");
  const std::string_view rest = Trim(c.Rest());
  *end = KifuEnd::None;
  word->clear();
  if (rest.empty()) return true;
  if (StartsWith(rest, kTimeUp) && EndsWith(rest, kWin)) {
    *end = KifuEnd::KireMake;
    return true;
  }
  for (const EndWord& row : kEnds) {
    if ((row.says == Says::Mover && EndsWith(rest, row.word)) ||
        (row.says == Says::Word && rest == row.word)) {
      *end = row.end;
      return true;
    }
  }
  if (EndsWith(rest, kWin)) {
    *end = KifuEnd::Toryo;
    return true;
  }
  *end = KifuEnd::Other;
  *word = std::string(rest);
  return true;
}

void AppendKifSummary(const KifuLine& line, int last, Side toMove, bool handicap,
                      std::string* out) {
  if (line.end == KifuEnd::None) return;
  *out += kSummary;
  *out += std::to_string(last);
  *out += "手で";
  const EndWord* row = RowOf(line.end);
  switch (row == nullptr ? Says::Word : row->says) {
    case Says::Word:
      *out += KifEndWord(line);
      break;
    case Says::TimeWinner:
      *out += kTimeUp;
      [[fallthrough]];
    case Says::Winner:
      *out += SideName(OtherSide(toMove), handicap);
      *out += kWin;
      break;
    case Says::Mover:
      *out += SideName(toMove, handicap);
      *out += "の";
      *out += row->word;
      break;
  }
  *out += "\r\n";
}
