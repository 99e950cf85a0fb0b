// KI2, defined beside KIF at http://kakinoki.o.oo7.jp/kif_format.html
// The KIF header, then the plies as players write them: "▲７六歩 △３四歩 ▲２二角成 △同　銀",
// several to a line, with no origin. Where two pieces of the kind could reach the square, a
// relative word says which: 左 右 直 (where it stands) and 上 引 寄 (how it moves), and 打 marks
// a drop. `.ki2` files are Shift_JIS, `.ki2u` files UTF-8.

#include <string_view>

#include "kifu/formats.h"
#include "kifu/kif_header.h"
#include "kifu/lines.h"
#include "kifu/notation.h"

namespace {

enum class Lateral : std::uint8_t { None, Left, Right, Straight };  // 左 右 直
enum class Motion : std::uint8_t { None, Up, Back, Aside };         // 上 引 寄

struct Words {
  Lateral lateral = Lateral::None;
  Motion motion = Motion::None;
};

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

// The squares of the mover's pieces of this kind and promotion that reach `to` (what stands
// there is the same for all of them).
std::vector<SquareIndex> Candidates(const SgBan& ban, KomaKind kind, bool promoted,
                                    SquareIndex to) {
  std::vector<SquareIndex> found;
  for (const Koma* koma : ban.BanKoma(ban.Turn())) {
    if (koma->Kind() == kind && koma->IsPromoted() == promoted && ban.CanReach(koma, to))
      found.push_back(koma->Square());
  }
  return found;
}

// The one candidate the words leave, or kInHand when none or several remain. A motion word
// keeps the pieces that move so, 直 the one straight behind the square, and 左 or 右 the ones
// farthest that way among those left.
SquareIndex Resolve(std::vector<SquareIndex> candidates, SquareIndex to, Side side, Words words) {
  std::vector<SquareIndex> kept;
  for (SquareIndex from : candidates) {
    if (words.motion != Motion::None && MotionOf(from, to, side) != words.motion) continue;
    if (words.lateral == Lateral::Straight &&
        (FileOf(from) != FileOf(to) || Advance(from, to, side) <= 0))
      continue;
    kept.push_back(from);
  }
  if (words.lateral == Lateral::Left || words.lateral == Lateral::Right) {
    const int sign = words.lateral == Lateral::Left ? 1 : -1;
    int best = -100;
    for (SquareIndex from : kept) best = std::max(best, sign * Leftness(from, side));
    candidates.swap(kept);
    kept.clear();
    for (SquareIndex from : candidates) {
      if (sign * Leftness(from, side) == best) kept.push_back(from);
    }
  }
  return kept.size() == 1 ? kept[0] : kInHand;
}

// The fewest words that name the piece on `from` among the candidates, in the order the
// notation prefers: none, how it moves, where it stands, then both. False when none do.
bool ChooseWords(const std::vector<SquareIndex>& candidates, SquareIndex from, SquareIndex to,
                 Side side, bool dragonOrHorse, Words* words) {
  const Motion motion = MotionOf(from, to, side);
  std::vector<Words> tries = {{Lateral::None, Motion::None}, {Lateral::None, motion}};
  if (!dragonOrHorse) tries.push_back({Lateral::Straight, Motion::None});
  for (Lateral lateral : {Lateral::Left, Lateral::Right}) {
    tries.push_back({lateral, Motion::None});
    tries.push_back({lateral, motion});
  }
  for (const Words& w : tries) {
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
  const std::vector<SquareIndex> candidates = Candidates(ban, te.kind, te.promoted, te.to);
  if (te.IsDrop()) {
    if (!candidates.empty()) *out += "打";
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

}  // namespace

bool WriteKi2(const Kifu& kifu, bool shiftJis, std::string* out, KifuError* error, KifuLoss* loss) {
  if (!kifu.IsEvenStart()) {
    error->reason = "a start other than the even one has no KI2 form here";
    return false;
  }
  const std::vector<KifuMove>& plies = kifu.main.moves;
  std::string text = "手合割：平手\r\n";
  text.reserve(text.size() + plies.size() * 20);
  SgBan ban;
  for (std::size_t i = 0; i < plies.size(); ++i) {
    const Sashite& te = plies[i].te;
    if (!AppendKi2Ply(ban, te, &text) || !ApplySashite(&ban, te)) {
      error->ply = static_cast<int>(i) + 1;
      error->reason = "no KI2 words name the piece that moves";
      return false;
    }
    text += (i + 1) % kPliesPerLine == 0 || i + 1 == plies.size() ? "\r\n" : " ";
  }
  if (!EncodeKifText(std::move(text), shiftJis, out, error)) return false;
  *loss = MovesOnlyLoss(kifu);
  return true;
}

namespace {

constexpr std::string_view kMarks[] = {"▲", "△", "☗", "☖"};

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
    if (reading->lastTo == kInHand) return Refuse(at, "同 with no previous ply", error);
    to = reading->lastTo;
    c.SkipBlanks();
  } else {
    const int file = EatDigit(&c, false);
    if (file < 0) {
      reading->ended = true;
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
  const SgBan& ban = reading->ban;
  const std::vector<SquareIndex> candidates = Candidates(ban, name->kind, name->promoted, to);
  if (drop || (candidates.empty() && words.lateral == Lateral::None &&
               words.motion == Motion::None && !promote)) {
    if (name->promoted) return Refuse(at, "a drop of a promoted piece", error);
    return reading->Play(kInHand, to, false, name->kind, at, error);
  }
  const SquareIndex from = Resolve(candidates, to, ban.Turn(), words);
  if (from == kInHand)
    return Refuse(at,
                  candidates.empty() ? "no piece of that kind can move there"
                                     : "the words do not name one piece that can move there",
                  error);
  return reading->Play(from, to, promote, name->kind, at, error);
}

// Reads the plies of one line, each after its mark.
bool ReadKi2Line(const Line& line, KifReading* reading, KifuError* error) {
  Cursor c(line.text);
  c.SkipBlanks();
  while (!c.AtEnd() && !reading->ended) {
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

bool ReadKi2(const std::string& bytes, Kifu* kifu, KifuError* error) {
  return ReadKifFamily(bytes, {StartsWithMark, ReadKi2Line, LooksLikePly}, kifu, error);
}
