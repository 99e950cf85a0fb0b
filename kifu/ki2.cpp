// KI2, defined beside KIF at http://kakinoki.o.oo7.jp/kif_format.html
// The KIF header, then the plies as players write them: "▲７六歩 △３四歩 ▲２二角成 △同　銀",
// several to a line, with no origin. Where two pieces of the kind could reach the square, a
// relative word says which: 左 右 直 (where it stands) and 上 引 寄 (how it moves), and 打 marks
// a drop. `.ki2` files are Shift_JIS, `.ki2u` files UTF-8.

#include "kifu/ki2.h"

#include <string_view>
#include <utility>

#include "kifu/formats.h"
#include "kifu/kif_end.h"
#include "kifu/kif_family.h"
#include "kifu/kif_header.h"
#include "kifu/lines.h"
#include "kifu/notation.h"
#include "kifu/text_out.h"

namespace {

using Lateral = Ki2Words::Lateral;
using Motion = Ki2Words::Motion;
using Words = Ki2Words;

constexpr std::string_view kLateralText[] = {"", "左", "右", "直"};
constexpr std::string_view kMotionText[] = {"", "上", "引", "寄"};

// From the mover's side: how far to its left a square lies, and whether a step goes forward.
int Leftness(SquareIndex s, Side side) { return side == Sente ? FileOf(s) : 8 - FileOf(s); }
int Advance(SquareIndex from, SquareIndex to, Side side) {
  const int dy = RankOf(to) - RankOf(from);
  return side == Sente ? -dy : dy;
}

Motion MotionOf(SquareIndex from, SquareIndex to, Side side) {
  const int advance = Advance(from, to, side);
  return advance > 0 ? Motion::Up : advance < 0 ? Motion::Back : Motion::Aside;
}

// A few squares, held in place: a move's candidates are read and written for every move, and
// each lies on a square of its own.
class Squares {
 public:
  void Add(SquareIndex s) { at[count++] = s; }
  const SquareIndex* begin() const { return at; }
  const SquareIndex* end() const { return at + count; }
  bool Empty() const { return count == 0; }
  int Size() const { return count; }

 private:
  SquareIndex at[kSquareCount];
  int count = 0;
};

// The squares of the mover's pieces of this kind and promotion that reach `to` (what stands
// there is the same for all of them).
Squares Candidates(const SgBan& ban, KomaKind kind, bool promoted, SquareIndex to) {
  Squares found;
  for (const Koma* koma : ban.BanKoma(ban.Turn())) {
    if (koma->Kind() == kind && koma->IsPromoted() == promoted && ban.CanReach(koma, to))
      found.Add(koma->Square());
  }
  return found;
}

// The one candidate the words leave, or kInHand when none or several remain. A motion word
// keeps the pieces that move so, 直 the one straight behind the square, and 左 or 右 the ones
// farthest that way among those left.
SquareIndex Resolve(const Squares& candidates, SquareIndex to, Side side, Words words) {
  Squares kept;
  for (SquareIndex from : candidates) {
    if (words.motion != Motion::None && MotionOf(from, to, side) != words.motion) continue;
    if (words.lateral == Lateral::Straight &&
        (FileOf(from) != FileOf(to) || Advance(from, to, side) <= 0))
      continue;
    kept.Add(from);
  }
  if (words.lateral == Lateral::Left || words.lateral == Lateral::Right) {
    const int sign = words.lateral == Lateral::Left ? 1 : -1;
    int best = -100;
    for (SquareIndex from : kept) best = std::max(best, sign * Leftness(from, side));
    Squares farthest;
    for (SquareIndex from : kept) {
      if (sign * Leftness(from, side) == best) farthest.Add(from);
    }
    kept = farthest;
  }
  return kept.Size() == 1 ? *kept.begin() : kInHand;
}

// The fewest words that name the piece on `from` among the candidates, in the order the
// notation prefers: none, how it moves, where it stands, then both. False when none do.
bool ChooseWords(const Squares& candidates, SquareIndex from, SquareIndex to, Side side,
                 bool dragonOrHorse, Words* words) {
  const Motion motion = MotionOf(from, to, side);
  const Words tries[] = {{Lateral::None, Motion::None},     {Lateral::None, motion},
                         {Lateral::Straight, Motion::None}, {Lateral::Left, Motion::None},
                         {Lateral::Left, motion},           {Lateral::Right, Motion::None},
                         {Lateral::Right, motion}};
  for (const Words& w : tries) {
    if (dragonOrHorse && w.lateral == Lateral::Straight) continue;
    if (Resolve(candidates, to, side, w) == from) {
      *words = w;
      return true;
    }
  }
  return false;
}

void AppendSquare(const Sashite& te, std::string* out) {
  if (te.dou) {
    *out += "同　";
  } else {
    *out += FileKanji(FileOf(te.to));
    *out += RankKanji(RankOf(te.to));
  }
}

// The ply as KI2 writes it on the board before the ply; false when no words name its piece.
bool AppendKi2Ply(const SgBan& ban, const Sashite& te, std::string* out) {
  *out += SideMark(te.side);
  AppendSquare(te, out);
  *out += KifKomaName(te.kind, te.promoted);
  const Squares candidates = Candidates(ban, te.kind, te.promoted, te.to);
  if (te.IsDrop()) {
    if (!candidates.Empty()) *out += "打";
    return true;
  }
  Words words;
  const bool dragonOrHorse = te.promoted && (te.kind == HI || te.kind == KA);
  if (!ChooseWords(candidates, te.from, te.to, te.side, dragonOrHorse, &words)) return false;
  *out += kLateralText[static_cast<int>(words.lateral)];
  *out += kMotionText[static_cast<int>(words.motion)];
  if (te.promote) {
    *out += "成";
  } else if (te.couldPromote) {
    *out += "不成";
  }
  return true;
}

constexpr int kPliesPerLine = 6;

// Writes the lines of a record, replaying each on a board of its own for the relative words.
class Ki2Writer {
 public:
  Ki2Writer(const Kifu& kifu, TextOut* sink, KifuError* error)
      : sink(sink), out(sink->Text()), error(error), handicap(KifHandicapNames(kifu)) {
    ban.SetUp(kifu.start.position);
  }

  // Writes a line whose first move is move `first` + 1 of its path, the board standing before
  // it; the board is left somewhere along the line's tree (each variation takes the board back
  // to its own start, and the end of the record needs none). False when no words name a move's
  // piece, or when the text cannot be handed on.
  bool Write(const KifuLine& line, std::size_t first) {
    const int before = ban.MoveCount();
    if (!WriteMoves(line, first)) return false;
    const std::size_t last = first + line.moves.size();
    AppendKifSummary(line, static_cast<int>(last), ban.Turn(), handicap, out);
    for (std::size_t at : KifVariationOrder(line)) {
      for (const KifuLine& choice : line.variations.at(at)) {
        while (ban.MoveCount() > before + static_cast<int>(at)) ban.Undo();
        *out += "\r\n変化：";
        *out += std::to_string(first + at + 1);
        *out += "手\r\n";
        if (!Write(choice, first + at)) return false;
      }
    }
    return true;
  }

 private:
  bool WriteMoves(const KifuLine& line, std::size_t first) {
    int onLine = 0;  // moves on the text line so far
    const auto comments = [&](std::size_t at) {
      const auto c = line.comments.find(at);
      if (c == line.comments.end()) return;
      if (onLine > 0) *out += "\r\n";
      onLine = 0;
      AppendKifComments(c->second, out);
    };
    comments(0);
    for (std::size_t i = 0; i < line.moves.size(); ++i) {
      const Sashite& te = line.moves[i].te;
      if (onLine > 0) *out += ' ';
      if (!AppendKi2Ply(ban, te, out) || !ApplySashite(&ban, te)) {
        error->ply = static_cast<int>(first + i) + 1;
        error->reason = "no KI2 words name the piece that moves";
        return false;
      }
      if (++onLine == kPliesPerLine) {
        *out += "\r\n";
        onLine = 0;
        if (!sink->Spill(error)) return false;
      }
      comments(i + 1);
    }
    if (onLine > 0) *out += "\r\n";
    return true;
  }

  SgBan ban;
  TextOut* sink;
  std::string* out;
  KifuError* error;
  bool handicap;
};

}  // namespace

bool WriteKi2(const Kifu& kifu, TextOut* out, KifuError* error, KifuLoss* loss) {
  out->Expect(256 + kifu.main.moves.size() * 20);
  AppendKifHeader(kifu, out->Text());
  if (!Ki2Writer(kifu, out, error).Write(kifu.main, 0)) return false;
  *loss = KifuLoss();
  loss->times = KifTimeCount(kifu.main);
  return true;
}

namespace {

// The movers' marks: ▲ and △ as most write them, ☗ ☖ and ▼ ▽ as some do. The board knows whose
// move it is, so a mark only says where a move begins.
constexpr std::string_view kMarks[] = {"▲", "△", "☗", "☖", "▼", "▽"};

bool EatMark(Cursor* c) { return c->EatOneOf(kMarks) >= 0; }

// The index of the word here among `texts` (their first, empty entry aside), eaten; 0 for none.
template <std::size_t N>
int EatWord(Cursor* c, const std::string_view (&texts)[N]) {
  for (std::size_t i = 1; i < N; ++i) {
    if (c->Eat(texts[i])) return static_cast<int>(i);
  }
  return 0;
}

Words EatWords(Cursor* c) {
  Words words;
  words.lateral = static_cast<Lateral>(EatWord(c, kLateralText));
  words.motion = static_cast<Motion>(EatWord(c, kMotionText));
  return words;
}

// Reads one ply (the text after its mark) and makes it on the board; a text that starts no
// square ends the game, as a word in KIF's move column does.
bool ReadKi2Ply(std::string_view token, std::int64_t number, KifReading* reading,
                KifuError* error) {
  const Line at{number, token};
  Cursor c(token);
  SquareIndex to;
  if (c.Eat("同")) {
    if (reading->LastTo() == kInHand) return Refuse(at, "同 with no previous ply", error);
    to = reading->LastTo();
    c.SkipBlanks();
  } else {
    const int file = EatDigit(&c, false);
    if (file < 0) {
      reading->End(KifuEnd::None, {});
      return true;
    }
    const int rank = EatDigit(&c, true);
    if (rank < 0) return Refuse(at, "no destination square (file and rank 1 to 9)", error);
    to = MakeSquare(file, rank);
  }
  const KomaName* name = EatKomaName(&c);
  if (name == nullptr) return Refuse(at, "an unknown piece name", error);
  const Words words = EatWords(&c);
  const bool drop = c.Eat("打");
  bool promote = false;
  if (!drop && !c.Eat("不成") && !c.Eat("生")) promote = c.Eat("成");
  c.SkipBlanks();
  if (!c.AtEnd()) return Refuse(at, "unexpected text after the ply", error);
  const SgBan& ban = reading->Ban();
  const Squares candidates = Candidates(ban, name->kind, name->promoted, to);
  if (drop || (candidates.Empty() && words.lateral == Lateral::None &&
               words.motion == Motion::None && !promote)) {
    if (name->promoted) return Refuse(at, "a drop of a promoted piece", error);
    return reading->Play(kInHand, to, false, name->kind, -1, at, error);
  }
  const SquareIndex from = Resolve(candidates, to, ban.Turn(), words);
  if (from == kInHand)
    return Refuse(at,
                  candidates.Empty() ? "no piece of that kind can move there"
                                     : "the words do not name one piece that can move there",
                  error);
  return reading->Play(from, to, promote, name->kind, -1, at, error);
}

// Reads the plies of one line, each after its mark.
bool ReadKi2Line(const Line& line, KifReading* reading, KifuError* error) {
  Cursor c(line.text);
  c.SkipBlanks();
  while (!c.AtEnd() && !reading->Ended()) {
    if (!EatMark(&c)) return Refuse(line, "text between the plies", error);
    const std::string_view rest = c.Rest();
    std::size_t end = rest.size();
    for (std::string_view mark : kMarks) end = std::min(end, rest.find(mark));
    std::string_view token = rest.substr(0, end);
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t')) token.remove_suffix(1);
    if (!ReadKi2Ply(Trim(token), line.number, reading, error)) return false;
    c = Cursor(rest.substr(end));
  }
  return true;
}

// Whether a line holds a mark followed by a square.
bool LooksLikePly(std::string_view text) {
  for (std::string_view mark : kMarks) {
    for (std::size_t at = text.find(mark); at != std::string_view::npos;
         at = text.find(mark, at + 1)) {
      Cursor c(text.substr(at + mark.size()));
      if (c.LooksAt("同") || EatDigit(&c, false) >= 0) return true;
    }
  }
  return false;
}

bool StartsWithMark(std::string_view text) {
  Cursor c(Trim(text));
  return EatMark(&c);
}

}  // namespace

bool ReadKi2(std::streambuf* in, std::size_t chunk, Kifu* kifu, KifuError* error) {
  return ReadKifFamily(in, chunk, {StartsWithMark, ReadKi2Line, LooksLikePly}, kifu, error);
}

std::string Ki2WordsText(Ki2Words words) {
  return std::string(kLateralText[static_cast<int>(words.lateral)]) +
         std::string(kMotionText[static_cast<int>(words.motion)]);
}

Ki2Words EatKi2Words(Cursor* c) { return EatWords(c); }

bool EatKi2Mark(Cursor* c, Side* side) {
  const int mark = c->EatOneOf(kMarks);
  if (mark < 0) return false;
  *side = mark % 2 == 0 ? Sente : Gote;
  return true;
}

namespace {

Squares ToSquares(const std::vector<SquareIndex>& list) {
  Squares squares;
  for (SquareIndex s : list) squares.Add(s);
  return squares;
}

}  // namespace

std::vector<SquareIndex> Ki2Candidates(const SgBan& ban, KomaKind kind, bool promoted,
                                       SquareIndex to) {
  const Squares found = Candidates(ban, kind, promoted, to);
  return {found.begin(), found.end()};
}

SquareIndex Ki2Resolve(const std::vector<SquareIndex>& candidates, SquareIndex to, Side side,
                       Ki2Words words) {
  return Resolve(ToSquares(candidates), to, side, words);
}

bool ChooseKi2Words(const std::vector<SquareIndex>& candidates, SquareIndex from, SquareIndex to,
                    Side side, bool dragonOrHorse, Ki2Words* words) {
  return ChooseWords(ToSquares(candidates), from, to, side, dragonOrHorse, words);
}

bool Ki2PlyText(const SgBan& ban, const Sashite& te, std::string* out) {
  std::string text;
  if (!AppendKi2Ply(ban, te, &text)) return false;
  *out = std::move(text);
  return true;
}
