// CSA: http://www2.computer-shogi.org/protocol/record_v22.html
// CSA, the record of the computer-shogi association's protocol: a version line, the players
// ("N+", "N-") and other header lines ("$EVENT:..."), the start position, the side to move
// first ("+" or "-"), then one signed move per line, "+7776FU", naming the piece as it stands
// after the move, each followed by the seconds it took ("T12") and its comments ("'*..."), and
// a closing word ("%TORYO"). Statements may share a line, separated by commas. The start is
// "PI", the even start, with the pieces it takes away ("PI82HI22KA"); the nine rows "P1".."P9";
// pieces placed one by one ("P+63TO", "P-00KI" into a hand, "P-00AL" every piece not placed
// otherwise); or rows and single pieces together. CSA numbers no moves and has no variations.

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "kifu/csa.h"

#include "kifu/encoding.h"
#include "kifu/formats.h"
#include "kifu/kif_header.h"
#include "kifu/lines.h"
#include "kifu/stream_lines.h"
#include "kifu/text_out.h"

namespace {

// Unpromoted pieces go by their kind's code (kKomaCodes); promoted ones by these.
const char* const kCsaNariNames[kKomaKindCount] = {"", "RY", "UM", "", "NG", "NK", "NY", "TO"};

struct CsaKey {
  KifuKey key;
  const char* name;
};

// The header keys the record names, as CSA spells them. The others keep their own "$NAME".
constexpr CsaKey kCsaKeys[] = {
    {KifuKey::Sente, "N+"},
    {KifuKey::Gote, "N-"},
    {KifuKey::Event, "$EVENT"},
    {KifuKey::Site, "$SITE"},
    {KifuKey::Start, "$START_TIME"},
    {KifuKey::End, "$END_TIME"},
    {KifuKey::TimeLimit, "$TIME_LIMIT"},
    {KifuKey::Opening, "$OPENING"},
};

struct CsaEnd {
  KifuEnd end;
  const char* word;  // after the "%"
};

// The ends by their CSA words. Both of the record's time losses are TIME_UP, which is read as
// 時間切れ. A foul is written by the side that made it (+ILLEGAL_ACTION, -ILLEGAL_ACTION) or,
// for the side to move, as ILLEGAL_MOVE.
constexpr CsaEnd kCsaEnds[] = {
    {KifuEnd::Toryo, "TORYO"},
    {KifuEnd::Chudan, "CHUDAN"},
    {KifuEnd::Sennichite, "SENNICHITE"},
    {KifuEnd::Jishogi, "JISHOGI"},
    {KifuEnd::JikanGire, "TIME_UP"},
    {KifuEnd::KireMake, "TIME_UP"},
    {KifuEnd::HansokuMake, "ILLEGAL_MOVE"},
    {KifuEnd::Nyugyoku, "KACHI"},
    {KifuEnd::Tsumi, "TSUMI"},
    {KifuEnd::Fuzumi, "FUZUMI"},
};
constexpr char kSenteFoul[] = "+ILLEGAL_ACTION";
constexpr char kGoteFoul[] = "-ILLEGAL_ACTION";

// The order in which hands and PI's removals name the kinds.
constexpr KomaKind kHandOrder[] = {HI, KA, KI, GI, KE, KY, FU, OU};

constexpr char kVersionLine[] = "V2.2\n";

// The first line of a version 3.0 record names its encoding, which the reader tells itself.
constexpr std::string_view kEncodingLine = "'CSA encoding=";

const char* CsaName(KomaKind kind, bool promoted) {
  return promoted && *kCsaNariNames[kind] ? kCsaNariNames[kind] : kKomaCodes[kind];
}

void AppendSquare(SquareIndex s, std::string* out) {
  *out += static_cast<char>('1' + FileOf(s));
  *out += static_cast<char>('1' + RankOf(s));
}

// A word of capitals, "_", "+" and "-", as CSA's keys and ends are spelt.
bool IsCsaWord(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '+' || c == '-';
  });
}

// The CSA spelling of a header line's key; null when CSA has none.
const char* HeaderName(const KifuHeaderLine& line) {
  for (const CsaKey& k : kCsaKeys) {
    if (k.key == line.key) return k.name;
  }
  if (line.key == KifuKey::Other && line.name.size() > 1 && line.name[0] == '$' &&
      IsCsaWord(std::string_view(line.name).substr(1)))
    return line.name.c_str();
  return nullptr;
}

void AppendHeader(const Kifu& kifu, std::string* out, KifuLoss* loss) {
  for (const KifuHeaderLine& line : kifu.header) {
    if (line.key == KifuKey::Handicap) continue;  // CSA says it with the start position
    const char* name = HeaderName(line);
    if (name == nullptr) {
      ++loss->headerLines;
      continue;
    }
    *out += name;
    if (name[0] == '$') *out += ':';
    *out += line.value;
    *out += '\n';
  }
}

// The pieces the even start loses to give this position, as PI names them ("82HI22KA"); false
// when the position is something else than the even start less some of its pieces.
bool PiRemovals(const Kyokumen& p, std::string* removals) {
  for (const auto& hand : p.hands) {
    if (std::any_of(std::begin(hand), std::end(hand), [](std::uint8_t n) { return n != 0; }))
      return false;
  }
  const Kyokumen even = Kyokumen::Even();
  for (int code = 0; code < kSquareCount; ++code) {
    const Masu& m = p.squares[code];
    if (m.occupied && !(m == even.squares[code])) return false;
  }
  for (KomaKind kind : kHandOrder) {
    for (int x = 0; x < 9; ++x) {
      for (int y = 0; y < 9; ++y) {
        const SquareIndex s = MakeSquare(x, y);
        if (p.At(s).occupied || !even.At(s).occupied || even.At(s).kind != kind) continue;
        AppendSquare(s, removals);
        *removals += kKomaCodes[kind];
      }
    }
  }
  return true;
}

void AppendRows(const Kyokumen& p, std::string* out) {
  for (int y = 0; y < 9; ++y) {
    *out += 'P';
    *out += static_cast<char>('1' + y);
    for (int x = 8; x >= 0; --x) {
      const Masu& m = p.At(MakeSquare(x, y));
      if (!m.occupied) {
        *out += " * ";
        continue;
      }
      *out += m.owner == Sente ? '+' : '-';
      *out += CsaName(m.kind, m.promoted);
    }
    *out += '\n';
  }
  for (Side side : {Sente, Gote}) {
    *out += side == Sente ? "P+" : "P-";
    for (KomaKind kind : kHandOrder) {
      for (int n = p.Hand(side, kind); n > 0; --n) {
        *out += "00";
        *out += kKomaCodes[kind];
      }
    }
    *out += '\n';
  }
}

// PI for the even start and for one less some pieces, else the rows and both hands; then the
// side to move. CSA has no move number: one other than 1 is lost.
void AppendStart(const Kyokumen& p, std::string* out, KifuLoss* loss) {
  std::string removals;
  if (PiRemovals(p, &removals)) {
    *out += "PI" + removals + "\n";
  } else {
    AppendRows(p, out);
  }
  *out += p.turn == Sente ? "+\n" : "-\n";
  loss->start = p.ply != 1;
}

struct CommentWalk {
  std::map<std::size_t, std::vector<std::string>>::const_iterator next, end;
};

// "+7776FU" and its line end, put together first and appended at once: one per move.
void AppendMove(const Sashite& te, std::string* out) {
  const char* name = CsaName(te.kind, te.promoted || te.promote);
  const bool drop = te.IsDrop();
  const char line[] = {te.side == Sente ? '+' : '-',
                       drop ? '0' : static_cast<char>('1' + FileOf(te.from)),
                       drop ? '0' : static_cast<char>('1' + RankOf(te.from)),
                       static_cast<char>('1' + FileOf(te.to)),
                       static_cast<char>('1' + RankOf(te.to)),
                       name[0],
                       name[1],
                       '\n'};
  out->append(line, sizeof line);
}

// "T12" for 12 seconds; a part of a second, which only version 3.0 writers give, as "T1.5".
void AppendTime(std::int32_t ms, std::string* out) {
  if (ms < 0) return;
  *out += 'T';
  *out += std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    std::string part = std::to_string(1000 + ms % 1000).substr(1);
    while (part.back() == '0') part.pop_back();
    *out += '.' + part;
  }
  *out += '\n';
}

// Writes the comments kept at `at`, if the next ones are those; the walk goes through the
// comments once, in step with the moves.
void AppendComments(std::size_t at, CommentWalk* walk, std::string* out) {
  if (walk->next == walk->end || walk->next->first != at) return;
  for (const std::string& text : walk->next->second) *out += "'*" + text + "\n";
  ++walk->next;
}

// The end's word, or "" when there is none or CSA has none for it (then `lost`).
std::string EndWord(const KifuLine& line, Side toMove, bool* lost) {
  *lost = false;
  switch (line.end) {
    case KifuEnd::None:
      return "";
    case KifuEnd::HansokuKachi:
      return toMove == Sente ? kGoteFoul : kSenteFoul;
    case KifuEnd::Other:
      *lost = !IsCsaWord(line.endWord);
      return *lost ? "" : line.endWord;
    default:
      break;
  }
  for (const CsaEnd& e : kCsaEnds) {
    if (e.end == line.end) return e.word;
  }
  *lost = true;
  return "";
}

}  // namespace

bool WriteCsa(const Kifu& kifu, TextOut* out, KifuError* error, KifuLoss* loss) {
  const KifuLine& main = kifu.main;
  *loss = KifuLoss();
  loss->variations = MovesOnlyLoss(kifu).variations;
  std::string& text = *out->Text();
  text += kVersionLine;
  out->Expect(64 + main.moves.size() * 8);
  AppendHeader(kifu, &text, loss);
  AppendStart(kifu.start.position, &text, loss);
  CommentWalk comments{main.comments.begin(), main.comments.end()};
  AppendComments(0, &comments, &text);
  for (std::size_t i = 0; i < main.moves.size(); ++i) {
    AppendMove(main.moves[i].te, &text);
    AppendTime(main.moves[i].elapsedMs, &text);
    AppendComments(i + 1, &comments, &text);
    if (!out->Spill(error)) return false;
  }
  const Side toMove =
      main.moves.size() % 2 == 0 ? kifu.start.position.turn : OtherSide(kifu.start.position.turn);
  const std::string end = EndWord(main, toMove, &loss->end);
  if (!end.empty()) {
    text += "%" + end + "\n";
    AppendTime(main.endElapsedMs, &text);
  }
  return true;
}

bool WriteCsaPlies(const std::vector<Sashite>& plies, TextOut* out, KifuError* error) {
  std::string& text = *out->Text();
  text += kVersionLine;
  out->Expect(64 + plies.size() * 8);
  KifuLoss none;
  AppendStart(Kyokumen::Even(), &text, &none);
  for (const Sashite& te : plies) {
    AppendMove(te, &text);
    if (!out->Spill(error)) return false;
  }
  return true;
}

// The kind a CSA piece name stands for, and whether it names the promoted piece. Every name is
// two letters, compared as such: this runs once for every move of a long record.
bool CsaKind(std::string_view name, KomaKind* kind, bool* promoted) {
  if (name.size() != 2) return false;
  const auto is = [name](const char* code) { return code[0] == name[0] && code[1] == name[1]; };
  for (int k = 0; k < kKomaKindCount; ++k) {
    const bool plain = is(kKomaCodes[k]);
    if (plain || (*kCsaNariNames[k] && is(kCsaNariNames[k]))) {
      *kind = static_cast<KomaKind>(k);
      *promoted = !plain;
      return true;
    }
  }
  return false;
}

bool CsaSquare(std::string_view s, std::size_t at, int* file, int* rank) {
  *file = s[at] - '1';
  *rank = s[at + 1] - '1';
  return *file >= 0 && *file < 9 && *rank >= 0 && *rank < 9;
}

namespace {

// A reading in progress: the start as its statements build it, then the board the moves are
// made on, and the record they go to.
class CsaReading {
 public:
  explicit CsaReading(Kifu* kifu) : kifu(kifu) {}

  bool Statement(std::string_view st, const Line& line, KifuError* error);
  // Once every line is read: the start, if only given, taken; false, at `unread` (the first
  // line that looks like a ply, when there is one), for a text that gave no move and no end.
  bool Finish(const KeptLine* unread, KifuError* error);
  // Whether a move or the end was read.
  bool Made() const { return ended || !kifu->main.moves.empty(); }
  // A statement other than a comment or the end's time followed the end: the rest is not read.
  bool Stopped() const { return stopped; }

 private:
  bool Position(std::string_view st, const Line& line, KifuError* error);
  bool Removals(std::string_view st, const Line& line, KifuError* error);
  bool Row(std::string_view st, const Line& line, KifuError* error);
  bool Pieces(std::string_view st, const Line& line, KifuError* error);
  bool Place(SquareIndex s, Side owner, KomaKind kind, bool promoted, const Line& line,
             KifuError* error);
  void Begin();
  bool Move(std::string_view st, const Line& line, KifuError* error);
  bool Time(std::string_view st, const Line& line, KifuError* error);
  void End(std::string_view word);
  void Comment(std::string_view text);
  std::vector<KifuMove>& Moves() { return kifu->main.moves; }

  Kifu* kifu;
  Kyokumen position;    // the start as far as given
  bool given = false;   // a start statement (PI or a P line) was read
  bool fromPi = false;  // the start came from PI
  bool rows[9] = {};    // the rows P1..P9 read
  int allTo = -1;       // the side that takes every piece not placed (00AL), or -1
  bool begun = false;   // the start is taken and the board set up
  bool ended = false;
  bool stopped = false;
  SgBan ban;
  SquareIndex lastTo = kInHand;
};

bool CsaReading::Statement(std::string_view st, const Line& line, KifuError* error) {
  if (st[0] == '\'') {
    if (!(line.number == 1 && StartsWith(st, kEncodingLine))) Comment(st.substr(1));
    return true;
  }
  if (ended) {
    if (st[0] == 'T') return Time(st, line, error);
    stopped = true;
    return true;
  }
  switch (st[0]) {
    case 'V':
      return true;
    case 'N':
      if (st.size() < 2 || (st[1] != '+' && st[1] != '-'))
        return Refuse(line, "an unknown CSA statement", error);
      kifu->header.push_back({st[1] == '+' ? KifuKey::Sente : KifuKey::Gote,
                              std::string(st.substr(0, 2)), std::string(st.substr(2))});
      return true;
    case '$': {
      const std::size_t colon = st.find(':');
      if (colon == std::string_view::npos)
        return Refuse(line, "a header line without its colon", error);
      const std::string name(st.substr(0, colon));
      KifuKey key = KifuKey::Other;
      for (const CsaKey& k : kCsaKeys) {
        if (name == k.name) key = k.key;
      }
      kifu->header.push_back({key, name, std::string(st.substr(colon + 1))});
      return true;
    }
    case 'P':
      return Position(st, line, error);
    case 'T':
      return Time(st, line, error);
    case '%':
      if (!begun && given) Begin();
      End(st.substr(1));
      return true;
    case '+':
    case '-':
      if (st.size() > 1) return Move(st, line, error);
      if (begun) return Refuse(line, "a side to move after the moves", error);
      if (!given)
        return Refuse(line, "a side to move before the start position (PI or P lines)", error);
      position.turn = st[0] == '+' ? Sente : Gote;
      Begin();
      return true;
    default:
      return Refuse(line, "an unknown CSA statement", error);
  }
}

bool CsaReading::Position(std::string_view st, const Line& line, KifuError* error) {
  if (begun) return Refuse(line, "a start position after the moves began", error);
  if (StartsWith(st, "PI")) return Removals(st, line, error);
  if (st.size() >= 2 && st[1] >= '1' && st[1] <= '9') {
    if (fromPi) return Refuse(line, "PI and the rows P1..P9 together", error);
    return Row(st, line, error);
  }
  // Single pieces may join PI's or the rows' position: "PI82HI" then "P+00HI".
  if (st.size() >= 2 && (st[1] == '+' || st[1] == '-')) return Pieces(st, line, error);
  return Refuse(line, "an unknown CSA statement", error);
}

// "PI" and the square and piece of each removal: "PI82HI22KA".
bool CsaReading::Removals(std::string_view st, const Line& line, KifuError* error) {
  if (given) return Refuse(line, "PI after other start lines", error);
  given = fromPi = true;
  const Kyokumen even = Kyokumen::Even();
  position = even;
  if ((st.size() - 2) % 4 != 0) return Refuse(line, "a removal that is not like 82HI", error);
  for (std::size_t at = 2; at < st.size(); at += 4) {
    int file, rank;
    KomaKind kind;
    bool promoted;
    if (!CsaSquare(st, at, &file, &rank)) return Refuse(line, "a square off the board", error);
    if (!CsaKind(st.substr(at + 2, 2), &kind, &promoted))
      return Refuse(line, "an unknown piece name", error);
    Masu& m = position.At(MakeSquare(file, rank));
    if (!m.occupied || m.kind != kind || promoted)
      return Refuse(line,
                    "PI removes " + std::string(st.substr(at, 4)) +
                        ", which the even start does not hold there",
                    error);
    m = Masu();
  }
  return true;
}

// "P1" and nine cells from file 9 to file 1: " * " for none, "+FU", "-RY"...
bool CsaReading::Row(std::string_view st, const Line& line, KifuError* error) {
  const int y = st[1] - '1';
  if (rows[y]) return Refuse(line, "the row P" + std::string(1, st[1]) + " given twice", error);
  rows[y] = true;
  given = true;
  // Blanks at the end of the line may be cut off, the last cell's among them.
  std::string cells(st.substr(2));
  if (cells.size() > 27) return Refuse(line, "a row of more than nine squares", error);
  cells.resize(27, ' ');
  for (int i = 0; i < 9; ++i) {
    const std::string_view cell = std::string_view(cells).substr(3 * i, 3);
    if (cell == " * " || cell == "   ") continue;
    KomaKind kind;
    bool promoted;
    if ((cell[0] != '+' && cell[0] != '-') || !CsaKind(cell.substr(1), &kind, &promoted))
      return Refuse(line, "a square that is not like +FU, -KY or ' * '", error);
    if (!Place(MakeSquare(8 - i, y), cell[0] == '+' ? Sente : Gote, kind, promoted, line, error))
      return false;
  }
  return true;
}

// "P+" or "P-" and pieces by square and name: "63TO", "00KI" into the hand, "00AL" the rest.
bool CsaReading::Pieces(std::string_view st, const Line& line, KifuError* error) {
  given = true;
  const Side side = st[1] == '+' ? Sente : Gote;
  if ((st.size() - 2) % 4 != 0) return Refuse(line, "a piece that is not like 63TO", error);
  for (std::size_t at = 2; at < st.size(); at += 4) {
    const std::string_view item = st.substr(at, 4);
    if (item == "00AL") {
      if (allTo >= 0 && allTo != side) return Refuse(line, "00AL for both sides", error);
      allTo = side;
      continue;
    }
    KomaKind kind;
    bool promoted;
    if (!CsaKind(item.substr(2), &kind, &promoted))
      return Refuse(line, "an unknown piece name", error);
    if (item.substr(0, 2) == "00") {
      if (promoted) return Refuse(line, "a promoted piece in hand", error);
      ++position.Hand(side, kind);
      if (position.Count(kind) > kKomaSet[kind])
        return Refuse(line, std::string("more ") + kKomaCodes[kind] + " than a set holds", error);
      continue;
    }
    int file, rank;
    if (!CsaSquare(item, 0, &file, &rank)) return Refuse(line, "a square off the board", error);
    if (!Place(MakeSquare(file, rank), side, kind, promoted, line, error)) return false;
  }
  return true;
}

bool CsaReading::Place(SquareIndex s, Side owner, KomaKind kind, bool promoted, const Line& line,
                       KifuError* error) {
  Masu& m = position.At(s);
  if (m.occupied) return Refuse(line, "a square given two pieces", error);
  m = {true, owner, kind, promoted};
  if (position.Count(kind) > kKomaSet[kind])
    return Refuse(line, std::string("more ") + kKomaCodes[kind] + " than a set holds", error);
  return true;
}

// Takes the start as given: the pieces 00AL names go to their hand (kings excepted), and the
// board is set up.
void CsaReading::Begin() {
  if (allTo >= 0) {
    for (int kind = HI; kind <= FU; ++kind) {
      const KomaKind k = static_cast<KomaKind>(kind);
      position.Hand(static_cast<Side>(allTo), k) += kKomaSet[k] - position.Count(k);
    }
  }
  position.ply = 1;
  kifu->start = StartAt(position);
  ban.SetUp(position);
  ban.DropHistory();  // CSA has no variations: the moves are made forward only
  begun = true;
}

bool CsaReading::Move(std::string_view st, const Line& line, KifuError* error) {
  if (!begun) {
    if (!given) return Refuse(line, "a move before the start position (PI or P lines)", error);
    Begin();
  }
  const Side side = st[0] == '+' ? Sente : Gote;
  if (side != ban.Turn())
    return Refuse(line,
                  ban.Turn() == Sente ? "Gote's ply where Sente is to move"
                                      : "Sente's ply where Gote is to move",
                  error);
  if (st.size() != 7) return Refuse(line, "a ply that is not like +7776FU", error);
  KomaKind kind;
  bool named;
  if (!CsaKind(st.substr(5), &kind, &named)) return Refuse(line, "an unknown piece name", error);
  int tf, tr;
  if (!CsaSquare(st, 3, &tf, &tr)) return Refuse(line, "a destination off the board", error);
  const SquareIndex to = MakeSquare(tf, tr);
  if (st.compare(1, 2, "00") == 0) {
    if (named) return Refuse(line, "a drop of a promoted piece", error);
    return PlayRead(&ban, kInHand, to, false, kind, &lastTo, line, error, &Moves());
  }
  int ff, fr;
  if (!CsaSquare(st, 1, &ff, &fr)) return Refuse(line, "an origin off the board", error);
  const SquareIndex from = MakeSquare(ff, fr);
  const Koma* koma = ban.KomaAt(from);
  bool promote = false;
  if (koma != nullptr) {
    if (koma->Kind() != kind || (koma->IsPromoted() && !named))
      return Refuse(line, "the piece on the origin is not " + std::string(st.substr(5)), error);
    promote = named && !koma->IsPromoted();
  }
  return PlayRead(&ban, from, to, promote, kind, &lastTo, line, error, &Moves());
}

// "T" and whole seconds, or seconds with a part, as version 3.0 allows: "T12", "T0.5". It is
// the time of the move or end before it; one before the first move has none to go with and is
// passed over, and a second for one move replaces the first.
bool CsaReading::Time(std::string_view st, const Line& line, KifuError* error) {
  constexpr std::int64_t kLimit = 2147483647;  // what a record's time in milliseconds holds
  std::int64_t ms = 0;
  std::size_t at = 1;
  for (; at < st.size() && st[at] >= '0' && st[at] <= '9'; ++at) {
    ms = std::min<std::int64_t>(ms * 10 + (st[at] - '0'), kLimit);
  }
  if (at == 1) return Refuse(line, "a time that is not like T12", error);
  ms = std::min(ms * 1000, kLimit + 1);
  if (at < st.size() && st[at] == '.') {
    std::int64_t unit = 100;
    for (++at; at < st.size() && st[at] >= '0' && st[at] <= '9'; ++at, unit /= 10)
      ms += (st[at] - '0') * unit;
  }
  if (at != st.size()) return Refuse(line, "a time that is not like T12", error);
  if (ms > kLimit) return Refuse(line, "a time over 2147483 seconds", error);
  if (ended) {
    kifu->main.endElapsedMs = static_cast<std::int32_t>(ms);
  } else if (!Moves().empty()) {
    Moves().back().elapsedMs = static_cast<std::int32_t>(ms);
  }
  return true;
}

void CsaReading::End(std::string_view word) {
  KifuLine& main = kifu->main;
  ended = true;
  const Side toMove = begun ? ban.Turn() : position.turn;
  if (word == kSenteFoul || word == kGoteFoul) {
    const Side foul = word[0] == '+' ? Sente : Gote;
    main.end = foul == toMove ? KifuEnd::HansokuMake : KifuEnd::HansokuKachi;
    return;
  }
  for (const CsaEnd& e : kCsaEnds) {
    if (word == e.word) {
      main.end = e.end;
      return;
    }
  }
  main.end = KifuEnd::Other;
  main.endWord = std::string(word);
}

// "'*text", the convention for a move's comment, and a plain "'text" both keep their text.
void CsaReading::Comment(std::string_view text) {
  if (StartsWith(text, "*")) text.remove_prefix(1);
  kifu->main.comments[Moves().size()].emplace_back(text);
}

// Whether a statement runs to the end of its line, commas and all: a comment, a name, a value.
bool RunsToLineEnd(char first) { return first == '\'' || first == 'N' || first == '$'; }

// Whether a line other than a comment holds what looks like a ply, "+7776FU", anywhere.
bool LooksLikePly(std::string_view text) {
  if (StartsWith(text, "'")) return false;
  for (std::size_t at = 0; at + 7 <= text.size(); ++at) {
    if (text[at] != '+' && text[at] != '-') continue;
    const std::string_view t = text.substr(at + 1, 6);
    if (std::all_of(t.begin(), t.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }) &&
        std::all_of(t.begin() + 4, t.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
      return true;
  }
  return false;
}

bool CsaReading::Finish(const KeptLine* unread, KifuError* error) {
  if (given && !begun) Begin();
  return Made() || unread == nullptr || Refuse(unread->View(), "moves found but none read", error);
}

}  // namespace

bool ReadCsa(std::streambuf* in, std::size_t chunk, Kifu* kifu, KifuError* error) {
  CsaReading reading(kifu);
  StreamLines lines(in, chunk);
  KeptLine unread;  // the first line that looks like a ply, for a read that makes none
  bool more = true;
  for (Line line; (more = lines.Next(&line, error));) {
    if (unread.number == 0 && LooksLikePly(line.text)) unread = line;
    if (StartsWith(line.text, "/")) break;  // the next game of a file of several
    // Statements may share a line, comma-separated, up to one that runs to the line's end.
    std::size_t start = 0;
    while (start <= line.text.size() && !reading.Stopped()) {
      std::size_t comma = line.text.find(',', start);
      if (comma == std::string::npos ||
          (start < line.text.size() && RunsToLineEnd(line.text[start])))
        comma = line.text.size();
      std::string_view st = line.text.substr(start, comma - start);
      while (!st.empty() && (st.back() == ' ' || st.back() == '\t')) st.remove_suffix(1);
      if (!st.empty() && !reading.Statement(st, line, error)) return false;
      start = comma + 1;
    }
    if (reading.Stopped()) break;
  }
  // A read that makes no move looks on through the rest of the text for one that looks like a
  // ply, as the whole text would show it.
  if (!reading.Made()) {
    for (Line line; more && unread.number == 0 && (more = lines.Next(&line, error));) {
      if (LooksLikePly(line.text)) unread = line;
    }
  }
  if (lines.Failed()) return false;
  return reading.Finish(unread.number == 0 ? nullptr : &unread, error);
}
