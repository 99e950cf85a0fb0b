// KIF, the text record of the common desktop programs: a header of "key：value" lines, then
// one numbered line per ply in Japanese notation. `.kif` files are Shift_JIS (code page 932),
// `.kifu` files UTF-8; both end lines with CR LF.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "kifu/encoding.h"
#include "kifu/formats.h"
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

bool WriteKif(const std::vector<Sashite>& plies, bool shiftJis, std::string* out,
              KifuError* error) {
  std::string text = kHeader;
  text.reserve(text.size() + plies.size() * 24);
  int n = 0;
  for (const Sashite& te : plies) {
    AppendNumber(++n, &text);
    text += KifMoveText(te);
    text += "\r\n";
  }
  if (!shiftJis) {
    *out = std::move(text);
    return true;
  }
  std::size_t bad = 0;
  if (Utf8ToCp932(text, out, &bad)) return true;
  out->clear();
  error->reason = "a character with no Shift_JIS form";  // never for the texts above
  return false;
}

namespace {

// A cursor over one UTF-8 line. Literals are views, so matching one is a length test and a
// short memcmp.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : rest(text) {}
  bool LooksAt(std::string_view literal) const { return rest.substr(0, literal.size()) == literal; }
  bool Eat(std::string_view literal) {
    if (!LooksAt(literal)) return false;
    rest.remove_prefix(literal.size());
    return true;
  }
  // The index of the first of `choices` found here, or -1; it is eaten.
  template <std::size_t N>
  int EatOneOf(const std::string_view (&choices)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      if (Eat(choices[i])) return static_cast<int>(i);
    }
    return -1;
  }
  void SkipBlanks() {
    while (Eat(" ") || Eat("\t") || Eat("　")) {
    }
  }
  bool AtEnd() const { return rest.empty(); }
  char Peek() const { return AtEnd() ? '\0' : rest[0]; }
  void Skip() { rest.remove_prefix(1); }

 private:
  std::string_view rest;
};

constexpr std::string_view kWideDigits[9] = {"１", "２", "３", "４", "５", "６", "７", "８", "９"};
constexpr std::string_view kKanjiDigits[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

// A digit 1..9 as an index 0..8, in any of the forms records use; -1 when none is here.
int EatDigit(Cursor* c, bool kanji) {
  if (c->Peek() >= '1' && c->Peek() <= '9') {
    const int d = c->Peek() - '1';
    c->Skip();
    return d;
  }
  int d = c->EatOneOf(kWideDigits);
  if (d < 0 && kanji) d = c->EatOneOf(kKanjiDigits);
  return d;
}

struct KomaName {
  std::string_view text;
  KomaKind kind;
  bool promoted;
};

// Two-kanji names first, so that "成銀" is not read as a promotion mark.
constexpr KomaName kKomaNames[] = {
    {"成銀", GI, true}, {"成桂", KE, true}, {"成香", KY, true}, {"玉", OU, false},
    {"王", OU, false},  {"飛", HI, false},  {"龍", HI, true},   {"竜", HI, true},
    {"角", KA, false},  {"馬", KA, true},   {"金", KI, false},  {"銀", GI, false},
    {"全", GI, true},   {"桂", KE, false},  {"圭", KE, true},   {"香", KY, false},
    {"杏", KY, true},   {"歩", FU, false},  {"と", FU, true},
};

const KomaName* EatKomaName(Cursor* c) {
  for (const KomaName& name : kKomaNames) {
    if (c->Eat(name.text)) return &name;
  }
  return nullptr;
}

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

// What the header and diagram lines say about the start position.
const char* StartRefusal(std::string_view line) {
  const std::size_t colon = line.find("：");
  if (colon != std::string_view::npos) {
    const std::string_view key = Trim(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + std::strlen("：")));
    if (key == "手合割" && value != "平手")
      return "a handicap start; only the even (平手) start is read";
    if (key.find("持駒") != std::string_view::npos || key.find("持ち駒") != std::string_view::npos)
      return "a position diagram; only the even (平手) start is read";
    return nullptr;
  }
  if (StartsWith(line, "|") || StartsWith(line, "+") ||
      line.find("９ ８") != std::string_view::npos || Trim(line) == "先手番" ||
      Trim(line) == "後手番" || Trim(line) == "上手番" || Trim(line) == "下手番")
    return "a position diagram; only the even (平手) start is read";
  return nullptr;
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
bool ReadPly(Cursor* c, const Line& line, SgBan* ban, SquareIndex* lastTo, bool* ended,
             KifuError* error) {
  c->SkipBlanks();
  if (!StartsPly(*c)) {
    *ended = true;
    return true;
  }
  SquareIndex to;
  if (c->Eat("同")) {
    if (*lastTo == kInHand) return Refuse(line, "同 with no previous ply", error);
    to = *lastTo;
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
    const Koma* koma = ban->KomaAt(from);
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
  return PlayRead(ban, from, to, promote, name->kind, lastTo, line, error);
}

// The text as UTF-8: a byte-order mark or valid UTF-8 says UTF-8, else it is Shift_JIS. When
// it is neither, the stray byte is where the encoding the file mostly holds stops, which is
// the farther of the two.
bool DecodeKif(const std::string& bytes, std::string* text, KifuError* error) {
  const bool bom = StartsWith(bytes, kBom);
  *text = bom ? bytes.substr(kBom.size()) : bytes;
  const std::size_t utf8Bad = Utf8ErrorOffset(*text);
  if (utf8Bad == std::string::npos) return true;
  std::size_t at = utf8Bad + (bom ? kBom.size() : 0);
  std::size_t sjisBad = 0;
  if (!bom) {
    if (Cp932ToUtf8(bytes, text, &sjisBad)) return true;
    at = std::max(at, sjisBad);
  }
  error->line = LineAt(bytes, at);
  error->reason = "neither UTF-8 nor Shift_JIS (code page 932) text";
  return false;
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

}  // namespace

bool ReadKif(const std::string& bytes, SgBan* ban, KifuError* error) {
  ban->Clear();
  ban->Init();
  std::string text;
  if (!RejectNul(bytes, error) || !DecodeKif(bytes, &text, error)) return false;
  SquareIndex lastTo = kInHand;
  bool ended = false;
  LineReader lines(text);
  for (Line line; lines.Next(&line);) {
    const std::string_view s = line.text;
    if (s.empty() || s[0] == '#' || s[0] == '*' || s[0] == '&' || StartsWith(s, "手数")) continue;
    if (StartsWith(s, "変化") || StartsWith(s, "まで")) break;
    Cursor c(s);
    const long number = EatPlyNumber(&c);
    if (number < 0) {
      if (const char* refusal = StartRefusal(s)) return Refuse(line, refusal, error);
      if (s.find("：") != std::string_view::npos || Trim(s).empty()) continue;
      return Refuse(line, "neither a ply nor a header nor a comment", error);
    }
    const long expected = ban->MoveCount() + 1;
    if (number != expected)
      return Refuse(
          line,
          (number > kPlyNumberLimit ? "a ply number over " + std::to_string(kPlyNumberLimit)
                                    : "ply number " + std::to_string(number)) +
              " where " + std::to_string(expected) + " was expected",
          error);
    if (!ReadPly(&c, line, ban, &lastTo, &ended, error)) return false;
    if (ended) break;
  }
  return ended || ban->MoveCount() > 0 || RefuseUnreadPlies(text, LooksLikePly, error);
}
