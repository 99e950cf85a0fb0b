/*
 * Reads a position diagram line by line into a Kyokumen and writes one out as text. Read sorts a
 * line by its opening characters and passes board rows to ReadRow and hand lines to ReadHand,
 * while it takes the turn and move number itself; all of them fill the one shared position
 * `drawn`. The caller gets that position only from Finish, to be called after the last line, which
 * checks that the diagram is complete. AppendBod goes the other way and draws the files in the
 * same order, from 9 down to 1.
 */
#include "kifu/bod.h"

#include <algorithm>

#include "kifu/notation.h"

namespace {

constexpr char kFileLabels[] = "  ９ ８ ７ ６ ５ ４ ３ ２ １";
constexpr char kBorder[] = "+---------------------------+";
constexpr std::string_view kPlyKey = "手数＝";
constexpr char kNone[] = "なし";

// The one-character names of the diagram's cells; promoted pieces as 龍 馬 全 圭 杏 と.
const char* const kPromotedCells[kKomaKindCount] = {"", "龍", "馬", "", "全", "圭", "杏", "と"};

// The order in which hands are written: the king (a captured one), rook, bishop, gold, silver,
// knight, lance, pawn.
constexpr KomaKind kHandOrder[] = {OU, HI, KA, KI, GI, KE, KY, FU};

// Which side a hand or a turn line names, by its first character: 先 and 下 for Sente, 後 and
// 上 for Gote; false for neither.
bool SideOf(std::string_view text, Side* side) {
  for (std::string_view s : {"先", "下"}) {
    if (StartsWith(text, s)) {
      *side = Sente;
      return true;
    }
  }
  for (std::string_view s : {"後", "上"}) {
    if (StartsWith(text, s)) {
      *side = Gote;
      return true;
    }
  }
  return false;
}

// Tells the handicap names from 先 and 後, which SideOf maps to the same two sides.
bool UpperOrLower(std::string_view text) {
  return StartsWith(text, "上") || StartsWith(text, "下");
}

// A count as hands write it: 二 .. 九, 十, 十一 .. 十八, or in digits; 1 when none is written.
int EatCount(Cursor* c) {
  int n = 0;
  // The bound keeps n at 9999 or below, so it cannot overflow. Digits left over from a longer
  // number are then tried by ReadHand as a piece name.
  while (c->Peek() >= '0' && c->Peek() <= '9' && n < 1000) {
    n = n * 10 + (c->Peek() - '0');
    c->Skip();
  }
  // A written 0 falls through and, with no numeral after it, counts as 1. 十八 gives n = 10 and unit
  // = 7, so 10 + 8 = 18; with nothing written, n is 0 and unit negative, and the last term
  // supplies the 1.
  if (n > 0) return n;
  if (c->Eat("十")) n = 10;
  const int unit = c->EatOneOf(kRankNumerals);  // 一 .. 九
  return n + (unit >= 0 ? unit + 1 : 0) + (n == 0 && unit < 0 ? 1 : 0);
}

// Leaves a count of 1 unwritten, as EatCount reads a missing count as 1. 10 becomes 十 alone, 18
// becomes 十 and 八, and 20 or more is written in digits.
void AppendCount(int n, std::string* out) {
  if (n >= 20) {
    *out += std::to_string(n);
    return;
  }
  if (n >= 10) *out += "十";
  if (n % 10 > 0 && n > 1) *out += kRankNumerals[n % 10 - 1];
}

// Takes the size of a set from the even start and compares kind by kind, whatever the owner or
// promotion. Only an excess fails: a diagram with fewer pieces, as in a handicap or a problem,
// passes.
bool FitsOneSet(const Kyokumen& k) {
  int set[kKomaKindCount] = {}, drawn[kKomaKindCount] = {};
  const Kyokumen even = Kyokumen::Even();
  for (int code = 0; code < kSquareCount; ++code) {
    if (even.squares[code].occupied) ++set[even.squares[code].kind];
    if (k.squares[code].occupied) ++drawn[k.squares[code].kind];
  }
  for (int kind = 0; kind < kKomaKindCount; ++kind) {
    drawn[kind] += k.hands[0][kind] + k.hands[1][kind];
    if (drawn[kind] > set[kind]) return false;
  }
  return true;
}

}  // namespace

bool BodReader::ReadRow(const Line& line, KifuError* error) {
  // `rows` is also the rank being filled, so a tenth row must stop here, before MakeSquare is
  // given a rank off the board.
  if (rows == 9) return Refuse(line, "a tenth row in the position diagram", error);
  Cursor c(Trim(line.text));
  c.Eat("|");
  for (int x = 8; x >= 0; --x) {
    // A cell is an owner mark, "v" for Gote or a blank for Sente, followed by a piece or ・. An
    // empty square takes the blank only, so "v・" is refused.
    const bool gote = c.Eat("v");
    if (!gote && !c.Eat(" ")) return Refuse(line, "a diagram row that is not nine cells", error);
    if (c.Eat("・")) {
      if (gote) return Refuse(line, "a diagram cell that is not a piece", error);
      continue;
    }
    const KomaName* name = EatKomaName(&c);
    if (name == nullptr) return Refuse(line, "a diagram cell that is not a piece", error);
    drawn.At(MakeSquare(x, rows)) = {true, gote ? Gote : Sente, name->kind, name->promoted};
  }
  // What follows the closing bar, such as the rank numeral, is not looked at.
  if (!c.Eat("|")) return Refuse(line, "a diagram row that is not nine cells", error);
  ++rows;
  return true;
}

bool BodReader::ReadHand(const Line& line, Side side, std::string_view value, KifuError* error) {
  hands[side == Sente ? 0 : 1] = true;
  Cursor c(Trim(value));
  if (c.Eat(kNone)) return true;
  while (c.SkipBlanks(), !c.AtEnd()) {
    const KomaName* name = EatKomaName(&c);
    if (name == nullptr || name->promoted)
      return Refuse(line, "a hand that is not pieces with their counts", error);
    // Repeated kinds add up. The cap at 255 keeps the sum from wrapping in eight bits: 256 pawns
    // would otherwise become 0 and get past FitsOneSet, while 255 is refused there.
    std::uint8_t& held = drawn.Hand(side, name->kind);
    held = static_cast<std::uint8_t>(std::min(255, held + EatCount(&c)));
  }
  return true;
}

bool BodReader::Read(const Line& line, bool* taken, KifuError* error) {
  const std::string_view s = Trim(line.text);
  *taken = true;
  Side side;
  const std::size_t colon = s.find("：");
  // The colon alone does not make a hand line: one that names a side but has no 持駒 or 持ち駒 before
  // the colon goes on to the tests below.
  if (colon != std::string_view::npos && SideOf(s, &side)) {
    const std::string_view key = s.substr(0, colon);
    if (key.find("持駒") != std::string_view::npos ||
        key.find("持ち駒") != std::string_view::npos) {
      if (!Seen()) first = line;
      upperAndLower = upperAndLower || UpperOrLower(s);
      return ReadHand(line, side, s.substr(colon + std::string_view("：").size()), error);
    }
  }
  if (StartsWith(s, "|")) {
    if (!Seen()) first = line;
    return ReadRow(line, error);
  }
  // Borders and file labels carry no data, but they do mark the diagram as begun.
  if (StartsWith(s, "+") || StartsWith(s, "９ ８")) {
    if (!Seen()) first = line;
    return true;
  }
  // SideOf must come first: the names it accepts are as long as 先 in UTF-8, so substr starts
  // within the text. This line and the move number below leave `first` alone, so by themselves
  // they do not make Seen true.
  if (SideOf(s, &side) && s.substr(std::string_view("先").size()) == "手番") {
    drawn.turn = side;
    upperAndLower = upperAndLower || UpperOrLower(s);
    return true;
  }
  if (StartsWith(s, kPlyKey)) {
    Cursor c(s.substr(kPlyKey.size()));
    long n = 0;
    while (c.Peek() >= '0' && c.Peek() <= '9') {
      // The cap keeps n * 10 + 9 within even a 32-bit long, and the sum below within an int.
      n = std::min(100000000L, n * 10 + (c.Peek() - '0'));
      c.Skip();
    }
    // The line gives the moves already made, while `ply` is the number of the next one: 手数＝32
    // gives 33.
    drawn.ply = static_cast<int>(n) + 1;
    return true;
  }
  *taken = false;
  return false;
}

bool BodReader::Finish(Kyokumen* position, KifuError* error) const {
  // Errors found here concern the diagram as a whole, so they point at its first line. `position`
  // is written only once both checks have passed.
  if (rows != 9 || !hands[0] || !hands[1])
    return Refuse(first.View(), "a position diagram without its nine rows and both hands", error);
  if (!FitsOneSet(drawn))
    return Refuse(first.View(), "a position diagram with more pieces of a kind than a set holds",
                  error);
  *position = drawn;
  return true;
}

namespace {

void AppendHand(const Kyokumen& k, Side side, bool handicap, std::string* out) {
  *out += side == Sente ? (handicap ? "下手" : "先手") : (handicap ? "上手" : "後手");
  *out += "の持駒：";
  // Comparing the length with this mark afterwards shows whether a piece was written; if none was,
  // the hand reads なし.
  const std::size_t start = out->size();
  for (KomaKind kind : kHandOrder) {
    const int n = k.Hand(side, kind);
    if (n == 0) continue;
    *out += kKomaNames[kind];
    AppendCount(n, out);
    *out += "　";
  }
  if (out->size() == start) *out += kNone;
  *out += "\r\n";
}

}  // namespace

void AppendBod(const Kyokumen& position, bool handicap, std::string* out) {
  AppendHand(position, Gote, handicap, out);
  *out += kFileLabels;
  *out += "\r\n";
  *out += kBorder;
  *out += "\r\n";
  for (int y = 0; y < 9; ++y) {
    *out += '|';
    // x runs down because file 9 stands at the left. Kinds with an empty entry in kPromotedCells
    // keep their plain name even if marked promoted.
    for (int x = 8; x >= 0; --x) {
      const Masu& m = position.At(MakeSquare(x, y));
      if (!m.occupied) {
        *out += " ・";
        continue;
      }
      *out += m.owner == Gote ? 'v' : ' ';
      *out += m.promoted && *kPromotedCells[m.kind] ? kPromotedCells[m.kind] : kKomaNames[m.kind];
    }
    *out += '|';
    *out += kRankNumerals[y];
    *out += "\r\n";
  }
  *out += kBorder;
  *out += "\r\n";
  AppendHand(position, Sente, handicap, out);
  *out +=
      position.turn == Sente ? (handicap ? "下手番" : "先手番") : (handicap ? "上手番" : "後手番");
  *out += "\r\n";
  // Turns the next move's number back into the moves made: 33 writes 32, and a position at ply 1
  // gets no line.
  if (position.ply > 1) *out += std::string(kPlyKey) + std::to_string(position.ply - 1) + "\r\n";
}
