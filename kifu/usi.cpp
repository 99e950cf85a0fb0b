// USI: http://shogidokoro.starfree.jp/usi.html
// USI, the engine protocol: "position startpos moves 7g7f 3c3d 8h2b+ B*4e". Files are
// digits 1..9, ranks the letters a..i; a drop is the piece letter, "*" and the square. A king
// drop has no form.

#include "kifu/usi.h"

#include "kifu/formats.h"
#include "kifu/lines.h"

const char kUsiLetters[kKomaKindCount + 1] = "KRBGSNLP";
constexpr char kNoKingDrop[] = "a king drop has no USI form";

namespace {

void AppendSquare(SquareIndex s, std::string* out) {
  *out += static_cast<char>('1' + FileOf(s));
  *out += static_cast<char>('a' + RankOf(s));
}

}  // namespace

bool WriteUsi(const std::vector<Sashite>& plies, std::string* out, KifuError* error) {
  std::string text = "position startpos";
  if (!plies.empty()) text += " moves";
  text.reserve(text.size() + plies.size() * 6);
  int ply = 0;
  for (const Sashite& te : plies) {
    ++ply;
    text += ' ';
    if (te.IsDrop()) {
      if (te.kind == OU) {
        error->ply = ply;
        error->reason = kNoKingDrop;
        return false;
      }
      text += kUsiLetters[te.kind];
      text += '*';
    } else {
      AppendSquare(te.from, &text);
    }
    AppendSquare(te.to, &text);
    if (te.promote) text += '+';
  }
  *out = text + "\n";
  return true;
}

namespace {

bool UsiSquare(const std::string& m, std::size_t at, SquareIndex* s) {
  const int file = m[at] - '1';
  const int rank = m[at + 1] - 'a';
  if (file < 0 || file >= 9 || rank < 0 || rank >= 9) return false;
  *s = MakeSquare(file, rank);
  return true;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
    if (j > i) words.emplace_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

bool ReadUsiMove(const std::string& m, const Line& line, SgBan* ban, SquareIndex* lastTo,
                 KifuError* error) {
  const Line at{line.number, m};
  SquareIndex to;
  if (m.size() == 4 && m[1] == '*') {
    const std::size_t k = std::string(kUsiLetters).find(m[0]);
    if (k == 0) return Refuse(at, kNoKingDrop, error);
    if (k == std::string::npos) return Refuse(at, "an unknown piece letter", error);
    if (!UsiSquare(m, 2, &to)) return Refuse(at, "a square off the board", error);
    return PlayRead(ban, kInHand, to, false, static_cast<KomaKind>(k), lastTo, at, error);
  }
  SquareIndex from;
  const bool promote = m.size() == 5 && m[4] == '+';
  if (m.size() != 4 && !promote) return Refuse(at, "a move that is not like 7g7f", error);
  if (!UsiSquare(m, 0, &from) || !UsiSquare(m, 2, &to))
    return Refuse(at, "a square off the board", error);
  return PlayRead(ban, from, to, promote, FU, lastTo, at, error);
}

// The words of a position command after "position": "startpos" or an even-start "sfen ...".
bool ReadStart(const std::vector<std::string>& w, std::size_t* i, const Line& line,
               KifuError* error) {
  if (*i < w.size() && w[*i] == "startpos") {
    ++*i;
    return true;
  }
  if (*i < w.size() && w[*i] == "sfen") {
    std::string sfen;
    std::size_t j = *i + 1;
    for (; j < w.size() && w[j] != "moves"; ++j) sfen += (sfen.empty() ? "" : " ") + w[j];
    if (!IsEvenStartSfen(sfen))
      return Refuse(line, "a SFEN start other than the even start; only the even start is read",
                    error);
    *i = j;
    return true;
  }
  return Refuse(line, "a position command without startpos", error);
}

}  // namespace

bool ReadUsi(const std::string& bytes, SgBan* ban, KifuError* error) {
  ban->Clear();
  ban->Init();
  if (!RejectNul(bytes, error)) return false;
  bool seen = false;
  LineReader lines(bytes);
  for (Line line; lines.Next(&line);) {
    const std::vector<std::string> w = Words(line.text);
    if (w.empty() || w[0][0] == '#') continue;
    if (seen) return Refuse(line, "more than one position command", error);
    seen = true;
    std::size_t i = w[0] == "position" ? 1 : 0;
    if (!ReadStart(w, &i, line, error)) return false;
    if (i < w.size() && w[i] != "moves") return Refuse(line, "text after the start", error);
    SquareIndex lastTo = kInHand;
    for (++i; i < w.size(); ++i) {
      if (!ReadUsiMove(w[i], line, ban, &lastTo, error)) return false;
    }
  }
  if (!seen) {
    error->line = 1;
    error->reason = "no position command";
    return false;
  }
  return true;
}
