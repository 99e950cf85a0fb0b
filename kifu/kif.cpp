// KIF and KIFU: http://kakinoki.o.oo7.jp/kif_format.html
// KIF, the text record of the common desktop programs: a header of "key：value" lines, then
// one numbered line per ply in Japanese notation. `.kif` files are Shift_JIS (code page 932),
// `.kifu` files UTF-8; both end lines with CR LF.

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "kifu/formats.h"
#include "kifu/kif_header.h"
#include "kifu/lines.h"
#include "kifu/notation.h"

namespace {

constexpr char kHeader[] = "手合割：平手\r\n手数----指手---------消費時間--\r\n";

// Right-aligned in four columns, as the desktop programs number their plies.
void AppendNumber(int n, std::string* out) {
  char buf[16];
  const int len = std::snprintf(buf, sizeof buf, "%4d ", n);
  out->append(buf, static_cast<std::size_t>(len));
}

}  // namespace

bool WriteKif(const Kifu& kifu, bool shiftJis, std::string* out, KifuError* error, KifuLoss* loss) {
  if (!kifu.IsEvenStart()) {
    error->reason = "a start other than the even one has no KIF form here";
    return false;
  }
  const std::vector<KifuMove>& moves = kifu.main.moves;
  std::string text = kHeader;
  text.reserve(text.size() + moves.size() * 24);
  int n = 0;
  for (const KifuMove& move : moves) {
    AppendNumber(++n, &text);
    AppendKifMoveText(move.te, &text);
    text += "\r\n";
  }
  if (!EncodeKifText(std::move(text), shiftJis, out, error)) return false;
  *loss = MovesOnlyLoss(kifu);
  return true;
}

namespace {

// Whether the text after the ply number starts a ply: a square in any of the digit forms
// records use (a zero included, to be refused), or 同. Anything else ends the game, as 投了 does:
// writers have many words for it (Time-up, 時間切れ, トライ, 宣言勝ち, エラー...).
bool StartsPly(const Cursor& c) {
  constexpr std::string_view kStarts[] = {"同", "０", "0"};
  for (std::string_view s : kStarts) {
    if (c.LooksAt(s)) return true;
  }
  Cursor probe = c;
  return EatDigit(&probe, true) >= 0;
}

// Ply numbers above this are read as one past it, so that no number of digits overflows.
constexpr long kPlyNumberLimit = 100000000;

// The ply number at the start of a move line, or -1 when the line has none.
long EatPlyNumber(Cursor* c) {
  c->SkipBlanks();
  long n = -1;
  while (c->Peek() >= '0' && c->Peek() <= '9') {
    n = (n < 0 ? 0 : n) * 10 + (c->Peek() - '0');
    if (n > kPlyNumberLimit) n = kPlyNumberLimit + 1;
    c->Skip();
  }
  return n;
}

// Reads one ply after its number and makes it on the board.
bool ReadPly(Cursor* c, const Line& line, KifReading* reading, KifuError* error) {
  c->SkipBlanks();
  if (!StartsPly(*c)) {
    reading->ended = true;
    return true;
  }
  SquareIndex to;
  if (c->Eat("同")) {
    if (reading->lastTo == kInHand) return Refuse(line, "同 with no previous ply", error);
    to = reading->lastTo;
    c->SkipBlanks();
  } else {
    const int file = EatDigit(c, false);
    const int rank = file < 0 ? -1 : EatDigit(c, true);
    if (rank < 0) return Refuse(line, "no destination square (file and rank 1 to 9)", error);
    to = MakeSquare(file, rank);
  }
  const KomaName* name = EatKomaName(c);
  if (name == nullptr) return Refuse(line, "an unknown piece name", error);
  bool promote = false;
  if (c->Eat("不成") || c->Eat("生")) {
  } else if (c->Eat("成")) {
    promote = true;
  }
  SquareIndex from = kInHand;
  if (c->Eat("打")) {
    if (promote || name->promoted) return Refuse(line, "a drop of a promoted piece", error);
  } else if (c->Eat("(")) {
    const int file = EatDigit(c, false);
    const int rank = file < 0 ? -1 : EatDigit(c, false);
    if (rank < 0 || !c->Eat(")")) return Refuse(line, "an origin that is not (11) to (99)", error);
    from = MakeSquare(file, rank);
    const Koma* koma = reading->ban.KomaAt(from);
    if (koma != nullptr && (koma->Kind() != name->kind || koma->IsPromoted() != name->promoted))
      return Refuse(line,
                    std::string("the piece on the origin is ") +
                        KifKomaName(koma->Kind(), koma->IsPromoted()) + ", not " +
                        std::string(name->text),
                    error);
  } else if (name->promoted || promote) {
    return Refuse(line, "no origin", error);
  }
  // What may follow: the time used, in parentheses, and a mark that a variation branches here.
  c->SkipBlanks();
  if (c->Eat("(")) {
    while (!c->AtEnd() && c->Peek() != ')') c->Skip();
    if (!c->Eat(")")) return Refuse(line, "an unclosed time", error);
  }
  c->SkipBlanks();
  c->Eat("+");
  c->SkipBlanks();
  if (!c->AtEnd()) return Refuse(line, "unexpected text after the ply", error);
  return reading->Play(from, to, promote, name->kind, line, error);
}

// Whether a line other than a comment holds what looks like a ply with its origin or a drop:
// "７六歩(77)", "４五角打".
bool LooksLikePly(std::string_view text) {
  if (!text.empty() && (text[0] == '*' || text[0] == '#')) return false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    Cursor c(text.substr(at));
    if (EatDigit(&c, false) < 0 || EatDigit(&c, true) < 0 || EatKomaName(&c) == nullptr) continue;
    c.Eat("成");
    if (c.LooksAt("(") || c.LooksAt("打")) return true;
  }
  return false;
}

// A ply line starts with its number.
bool HoldsPly(std::string_view line) {
  Cursor c(line);
  return EatPlyNumber(&c) >= 0;
}

bool ReadKifLine(const Line& line, KifReading* reading, KifuError* error) {
  Cursor c(line.text);
  const long number = EatPlyNumber(&c);
  const long expected = reading->ban.MoveCount() + 1;
  if (number != expected)
    return Refuse(line,
                  (number > kPlyNumberLimit ? "a ply number over " + std::to_string(kPlyNumberLimit)
                                            : "ply number " + std::to_string(number)) +
                      " where " + std::to_string(expected) + " was expected",
                  error);
  return ReadPly(&c, line, reading, error);
}

}  // namespace

bool ReadKif(const std::string& bytes, Kifu* kifu, KifuError* error) {
  return ReadKifFamily(bytes, {HoldsPly, ReadKifLine, LooksLikePly}, kifu, error);
}
