// KIF and KIFU: http://kakinoki.o.oo7.jp/kif_format.html
// KIF, the text record of the common desktop programs: a header of "key：value" lines, then
// one numbered line per move in Japanese notation, with the time it took and the time used so
// far ("   1 ７六歩(77)   ( 0:12/00:00:12)"), comment lines ("*...") after the moves they speak
// of, the game's end as a word in the move column ("  65 投了"), the closing line ("まで64手で
// 後手の勝ち"), and the variations, each after "変化：N手". `.kif` files are Shift_JIS (code page
// 932), `.kifu` files UTF-8; both end lines with CR LF.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string_view>

#include "kifu/formats.h"
#include "kifu/kif_end.h"
#include "kifu/kif_family.h"
#include "kifu/kif_header.h"
#include "kifu/lines.h"
#include "kifu/notation.h"
#include "kifu/text_out.h"

namespace {

constexpr char kColumns[] = "手数----指手---------消費時間--\r\n";

// The move column is padded to this width (a full-width character counting two) before the time.
constexpr std::size_t kMoveWidth = 12;

// Right-aligned in four columns, as the desktop programs number their moves.
void AppendNumber(std::size_t n, std::string* out) {
  char buf[24];
  char* p = buf + sizeof buf;
  *--p = ' ';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (buf + sizeof buf - p < 5) *--p = ' ';
  out->append(p, static_cast<std::size_t>(buf + sizeof buf - p));
}

void AppendTwo(std::int64_t n, std::string* out) {
  *out += static_cast<char>('0' + n / 10 % 10);
  *out += static_cast<char>('0' + n % 10);
}

// Pads the text appended since `from` to the move column's width, then " ( m:ss/hh:mm:ss)".
void AppendTime(std::size_t from, std::int64_t ms, std::int64_t totalMs, std::string* out) {
  std::size_t width = 0;
  for (std::size_t i = from; i < out->size(); ++i) {
    const unsigned char c = static_cast<unsigned char>((*out)[i]);
    if (c < 0x80) {
      ++width;
    } else if ((c & 0xC0) != 0x80) {
      width += 2;
    }
  }
  if (width < kMoveWidth) out->append(kMoveWidth - width, ' ');
  const std::int64_t s = ms / 1000, total = totalMs / 1000;
  *out += " (";
  const std::int64_t minutes = s / 60;
  if (minutes < 10) *out += ' ';
  *out += std::to_string(minutes);
  *out += ':';
  AppendTwo(s % 60, out);
  *out += '/';
  if (total / 3600 >= 100) {
    *out += std::to_string(total / 3600);
  } else {
    AppendTwo(total / 3600, out);
  }
  *out += ':';
  AppendTwo(total / 60 % 60, out);
  *out += ':';
  AppendTwo(total % 60, out);
  *out += ')';
}

class KifWriter {
 public:
  KifWriter(const Kifu& kifu, TextOut* sink, KifuError* error)
      : sink(sink),
        out(sink->Text()),
        error(error),
        times(KifHasTimes(kifu.main)),
        handicap(KifHandicapNames(kifu)),
        firstSide(kifu.start.position.turn) {}

  // Writes a line whose first move is move `first` + 1 of its path, with the sides' times used
  // before it; `more` marks its first move as one that has other choices after it. False when
  // the text cannot be handed on.
  bool Write(const KifuLine& line, std::size_t first, KifClock clock, bool more) {
    std::map<std::size_t, KifClock> forks;
    if (auto c = line.comments.find(0); c != line.comments.end()) AppendKifComments(c->second, out);
    for (std::size_t i = 0; i < line.moves.size(); ++i) {
      if (line.variations.count(i) != 0) forks[i] = clock;
      const KifuMove& move = line.moves[i];
      AppendNumber(first + i + 1, out);
      const std::size_t from = out->size();
      AppendKifMoveText(move.te, out);
      const int side = move.te.side == Sente ? 0 : 1;
      // Whole seconds, as the column says them, so that the sums read back the same.
      const std::int64_t ms = move.elapsedMs > 0 ? move.elapsedMs / 1000 * 1000 : 0;
      clock.used[side] += ms;
      if (times) AppendTime(from, ms, clock.used[side], out);
      if ((i == 0 && more) || line.variations.count(i) != 0) *out += '+';
      *out += "\r\n";
      if (auto c = line.comments.find(i + 1); c != line.comments.end())
        AppendKifComments(c->second, out);
      if (!sink->Spill(error)) return false;
    }
    const std::size_t last = first + line.moves.size();
    const Side toMove = (last % 2 == 0) ? firstSide : OtherSide(firstSide);
    if (line.end != KifuEnd::None) {
      AppendNumber(last + 1, out);
      const std::size_t from = out->size();
      *out += KifEndWord(line);
      const std::int64_t ms = line.endElapsedMs > 0 ? line.endElapsedMs / 1000 * 1000 : 0;
      if (times) AppendTime(from, ms, clock.used[toMove == Sente ? 0 : 1] + ms, out);
      *out += "\r\n";
      AppendKifSummary(line, static_cast<int>(last), toMove, handicap, out);
    }
    for (std::size_t at : KifVariationOrder(line)) {
      const std::vector<KifuLine>& choices = line.variations.at(at);
      const KifClock before = at < line.moves.size() ? forks[at] : clock;
      for (std::size_t j = 0; j < choices.size(); ++j) {
        *out += "\r\n変化：";
        *out += std::to_string(first + at + 1);
        *out += "手\r\n";
        if (!Write(choices[j], first + at, before, j + 1 < choices.size())) return false;
      }
    }
    return true;
  }

 private:
  TextOut* sink;
  std::string* out;
  KifuError* error;
  bool times;
  bool handicap;
  Side firstSide;
};

}  // namespace

bool WriteKif(const Kifu& kifu, TextOut* out, KifuError* error, KifuLoss* loss) {
  out->Expect(256 + kifu.main.moves.size() * (KifHasTimes(kifu.main) ? 48 : 24));
  AppendKifHeader(kifu, out->Text());
  *out->Text() += kColumns;
  if (!KifWriter(kifu, out, error).Write(kifu.main, 0, KifClock(), false)) return false;
  *loss = KifuLoss();
  return true;
}

namespace {

// Whether the text after the move number starts a move: a square in any of the digit forms
// records use (a zero included, to be refused), or 同. Anything else is a word that ends the
// game, as 投了 does: writers have many words for it (Time-up, 時間切れ, トライ, 宣言勝ち...).
bool StartsPly(const Cursor& c) {
  constexpr std::string_view kStarts[] = {"同", "０", "0"};
  for (std::string_view s : kStarts) {
    if (c.LooksAt(s)) return true;
  }
  Cursor probe = c;
  return EatDigit(&probe, true) >= 0;
}

// The move number at the start of a move line, or -1 when the line has none.
long EatPlyNumber(Cursor* c) {
  c->SkipBlanks();
  long n = -1;
  while (c->Peek() >= '0' && c->Peek() <= '9') {
    n = (n < 0 ? 0 : n) * 10 + (c->Peek() - '0');
    if (n > kKifNumberLimit) n = kKifNumberLimit + 1;
    c->Skip();
  }
  return n;
}

std::int64_t EatNumber(Cursor* c) {
  std::int64_t n = -1;
  while (c->Peek() >= '0' && c->Peek() <= '9') {
    n = std::min<std::int64_t>((n < 0 ? 0 : n) * 10 + (c->Peek() - '0'), 1LL << 40);
    c->Skip();
  }
  return n;
}

// The time a move took, from its time column "( 0:12/00:01:05)" (the time used so far after
// the slash is the writer's sum, which the writer makes again); -1 when the column says none.
// False for a column that is not closed.
bool EatTime(Cursor* c, std::int32_t* elapsedMs) {
  *elapsedMs = -1;
  if (!c->Eat("(")) return true;
  c->SkipBlanks();
  const std::int64_t minutes = EatNumber(c);
  const std::int64_t seconds = c->Eat(":") ? EatNumber(c) : -1;
  const std::int64_t ms = (minutes * 60 + seconds) * 1000;
  if (minutes >= 0 && seconds >= 0 && ms <= std::numeric_limits<std::int32_t>::max())
    *elapsedMs = static_cast<std::int32_t>(ms);
  while (!c->AtEnd() && c->Peek() != ')') c->Skip();
  return c->Eat(")");
}

// The word in the move column that ends the game, up to the time column.
std::string_view EndWord(const Cursor& c) {
  std::string_view rest = c.Rest();
  rest = rest.substr(0, std::min(rest.find(" ("), rest.find('(')));
  return Trim(rest.substr(0, rest.find("　(")));
}

// Reads one move after its number and makes it on the board.
bool ReadPly(Cursor* c, const Line& line, KifReading* reading, KifuError* error) {
  c->SkipBlanks();
  if (!StartsPly(*c)) {
    const std::string_view word = EndWord(*c);
    reading->End(word.empty() ? KifuEnd::None : KifEndOfWord(word), word);
    // The end's own time, when its column says one; what else the line holds is passed over.
    Cursor time(c->Rest().substr(std::min(c->Rest().find('('), c->Rest().size())));
    std::int32_t elapsedMs;
    if (EatTime(&time, &elapsedMs)) reading->Line()->endElapsedMs = elapsedMs;
    return true;
  }
  SquareIndex to;
  if (c->Eat("同")) {
    if (reading->LastTo() == kInHand) return Refuse(line, "同 with no previous ply", error);
    to = reading->LastTo();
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
    const Koma* koma = reading->Ban().KomaAt(from);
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
  std::int32_t elapsedMs;
  if (!EatTime(c, &elapsedMs)) return Refuse(line, "an unclosed time", error);
  c->SkipBlanks();
  c->Eat("+");
  c->SkipBlanks();
  if (!c->AtEnd()) return Refuse(line, "unexpected text after the ply", error);
  return reading->Play(from, to, promote, name->kind, elapsedMs, line, error);
}

// Whether a line other than a comment holds what looks like a move with its origin or a drop:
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

// A move line starts with its number.
bool HoldsPly(std::string_view line) {
  Cursor c(line);
  return EatPlyNumber(&c) >= 0;
}

bool ReadKifLine(const Line& line, KifReading* reading, KifuError* error) {
  Cursor c(line.text);
  return reading->TakeNumber(EatPlyNumber(&c), line, error) && ReadPly(&c, line, reading, error);
}

}  // namespace

bool ReadKif(std::streambuf* in, std::size_t chunk, Kifu* kifu, KifuError* error) {
  return ReadKifFamily(in, chunk, {HoldsPly, ReadKifLine, LooksLikePly}, kifu, error);
}
