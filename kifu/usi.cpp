// USI: http://shogidokoro.starfree.jp/usi.html
// USI, the engine protocol: "position startpos moves 7g7f 3c3d 8h2b+ B*4e", or from any
// position "position sfen ... moves ...". Files are digits 1..9, ranks the letters a..i; a drop
// is the piece letter, "*" and the square. A king drop has no form. USI keeps the start and the
// moves, nothing else.

#include "kifu/usi.h"

#include "kifu/formats.h"
#include "kifu/lines.h"

const char kUsiLetters[kKomaKindCount + 1] = "KRBGSNLP";
constexpr char kNoKingDrop[] = "a king drop has no USI form";

void AppendUsiSquare(SquareIndex s, std::string* out) {
  *out += static_cast<char>('1' + FileOf(s));
  *out += static_cast<char>('a' + RankOf(s));
}

void AppendUsiMove(const Sashite& te, std::string* out) {
  if (te.IsDrop()) {
    *out += kUsiLetters[te.kind];
    *out += '*';
  } else {
    AppendUsiSquare(te.from, out);
  }
  AppendUsiSquare(te.to, out);
  if (te.promote) *out += '+';
}

std::vector<std::string_view> UsiWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

namespace {

const Sashite& TeOf(const Sashite& te) { return te; }
const Sashite& TeOf(const KifuMove& move) { return move.te; }

// The line from `sfen` (empty for the even start) and the moves, of a record or a bare list.
template <typename Moves>
bool WriteUsiLine(const std::string& sfen, const Moves& moves, std::string* out, KifuError* error) {
  // A king drop has no form: looked for first, so that the text can go straight into `out`,
  // whose room a caller may reuse, and `out` is left as it was when it cannot be written.
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (TeOf(moves[i]).IsDrop() && TeOf(moves[i]).kind == OU) {
      error->ply = static_cast<int>(i) + 1;
      error->reason = kNoKingDrop;
      return false;
    }
  }
  std::string& text = *out;
  text.assign(sfen.empty() ? "position startpos" : "position sfen " + sfen);
  if (!moves.empty()) text += " moves";
  text.reserve(text.size() + moves.size() * 6 + 1);
  for (const auto& move : moves) {
    text += ' ';
    AppendUsiMove(TeOf(move), &text);
  }
  text += '\n';
  return true;
}

}  // namespace

bool WriteUsi(const Kifu& kifu, std::string* out, KifuError* error, KifuLoss* loss) {
  std::string sfen;
  if (!kifu.IsEvenStart() && !SfenOf(kifu.start.position, &sfen, &error->reason)) return false;
  if (!WriteUsiLine(sfen, kifu.main.moves, out, error)) return false;
  *loss = MovesOnlyLoss(kifu);
  return true;
}

bool WriteUsiPlies(const std::vector<Sashite>& plies, std::string* out, KifuError* error) {
  return WriteUsiLine("", plies, out, error);
}

bool UsiSquare(std::string_view m, std::size_t at, SquareIndex* s) {
  const int file = m[at] - '1';
  const int rank = m[at + 1] - 'a';
  if (file < 0 || file >= 9 || rank < 0 || rank >= 9) return false;
  *s = MakeSquare(file, rank);
  return true;
}

namespace {

// A reading in progress: the board the moves are made on and the record they go to.
struct UsiReading {
  Kifu* kifu;
  SgBan ban;
  SquareIndex lastTo = kInHand;

  bool Play(SquareIndex from, SquareIndex to, bool promote, KomaKind kind, const Line& at,
            KifuError* error) {
    return PlayRead(&ban, from, to, promote, kind, &lastTo, at, error, &kifu->main.moves);
  }
};

bool ReadUsiMove(std::string_view m, const Line& line, UsiReading* r, KifuError* error) {
  const Line at{line.number, m};
  SquareIndex to;
  if (m.size() == 4 && m[1] == '*') {
    const std::size_t k = std::string_view(kUsiLetters).find(m[0]);
    if (k == 0) return Refuse(at, kNoKingDrop, error);
    if (k == std::string_view::npos) return Refuse(at, "an unknown piece letter", error);
    if (!UsiSquare(m, 2, &to)) return Refuse(at, "a square off the board", error);
    return r->Play(kInHand, to, false, static_cast<KomaKind>(k), at, error);
  }
  SquareIndex from;
  const bool promote = m.size() == 5 && m[4] == '+';
  if (m.size() != 4 && !promote) return Refuse(at, "a move that is not like 7g7f", error);
  if (!UsiSquare(m, 0, &from) || !UsiSquare(m, 2, &to))
    return Refuse(at, "a square off the board", error);
  return r->Play(from, to, promote, FU, at, error);
}

// The words of a position command after "position": "startpos" or "sfen" and its fields.
bool ReadStart(const std::vector<std::string_view>& w, std::size_t* i, const Line& line,
               KifuStart* start, KifuError* error) {
  if (*i < w.size() && w[*i] == "startpos") {
    ++*i;
    return true;
  }
  if (*i < w.size() && w[*i] == "sfen") {
    std::size_t j = *i + 1;
    while (j < w.size() && w[j] != "moves") ++j;
    std::string why;
    Kyokumen position;
    if (!ReadSfenFields({w.begin() + static_cast<std::ptrdiff_t>(*i + 1),
                         w.begin() + static_cast<std::ptrdiff_t>(j)},
                        &position, &why))
      return Refuse(line, why, error);
    *start = StartAt(position);
    *i = j;
    return true;
  }
  return Refuse(line, "a position command without startpos or sfen", error);
}

}  // namespace

bool ReadUsi(const std::string& bytes, Kifu* kifu, KifuError* error) {
  if (!RejectNul(bytes, error)) return false;
  bool seen = false;
  UsiReading reading{kifu, {}, kInHand};
  LineReader lines(bytes);
  for (Line line; lines.Next(&line);) {
    const std::vector<std::string_view> w = UsiWords(line.text);
    if (w.empty() || w[0][0] == '#') continue;
    if (seen) return Refuse(line, "more than one position command", error);
    seen = true;
    std::size_t i = w[0] == "position" ? 1 : 0;
    if (!ReadStart(w, &i, line, &kifu->start, error)) return false;
    reading.ban.SetUp(kifu->start.position);
    if (i < w.size() && w[i] != "moves") return Refuse(line, "text after the start", error);
    if (i < w.size()) kifu->main.moves.reserve(w.size() - i - 1);
    for (++i; i < w.size(); ++i) {
      if (!ReadUsiMove(w[i], line, &reading, error)) return false;
    }
  }
  if (!seen) {
    error->line = 1;
    error->reason = "no position command";
    return false;
  }
  return true;
}
