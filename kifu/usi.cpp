// USI: http://shogidokoro.starfree.jp/usi.html
// USI, the engine protocol: "position startpos moves 7g7f 3c3d 8h2b+ B*4e", or from any
// position "position sfen ... moves ...". Files are digits 1..9, ranks the letters a..i; a drop
// is the piece letter, "*" and the square. A king drop has no form. USI keeps the start and the
// moves, nothing else.

#include "kifu/usi.h"

#include <algorithm>

#include "kifu/formats.h"
#include "kifu/lines.h"
#include "kifu/stream_lines.h"
#include "kifu/text_out.h"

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
bool WriteUsiLine(const std::string& sfen, const Moves& moves, TextOut* out, KifuError* error) {
  // A king drop has no form: looked for first, so that nothing is written when it cannot be.
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (TeOf(moves[i]).IsDrop() && TeOf(moves[i]).kind == OU) {
      error->ply = static_cast<int>(i) + 1;
      error->reason = kNoKingDrop;
      return false;
    }
  }
  std::string& text = *out->Text();
  text += sfen.empty() ? "position startpos" : "position sfen " + sfen;
  if (!moves.empty()) text += " moves";
  out->Expect(text.size() + moves.size() * 6 + 1);
  for (const auto& move : moves) {
    text += ' ';
    AppendUsiMove(TeOf(move), &text);
    if (!out->Spill(error)) return false;
  }
  text += '\n';
  return true;
}

}  // namespace

bool WriteUsi(const Kifu& kifu, TextOut* out, KifuError* error, KifuLoss* loss) {
  std::string sfen;
  if (!kifu.IsEvenStart() && !SfenOf(kifu.start.position, &sfen, &error->reason)) return false;
  if (!WriteUsiLine(sfen, kifu.main.moves, out, error)) return false;
  *loss = MovesOnlyLoss(kifu);
  return true;
}

bool WriteUsiPlies(const std::vector<Sashite>& plies, TextOut* out, KifuError* error) {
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

// The words of a text read from a stream in chunks, a line at a time: blanks and tabs part
// them, and lines end as LineReader ends them (LF, CR LF or a lone CR), so that a game on one
// line of any length costs its moves and never its text. A NUL stops the read as soon as its
// chunk comes in, and so does a word too long for any record.
class StreamWords {
 public:
  static constexpr std::size_t kLongestWord = std::size_t{64} << 20;

  StreamWords(std::streambuf* in, std::size_t chunk) : in(in), chunk(chunk) {}

  // Moves to the next line (to the first, at the start); false at the end of the text, or
  // with the error (Failed).
  bool NextLine(KifuError* error);
  // The line's next word, as a view valid until the next call; false at the line's end, or
  // with the error (Failed).
  bool Word(std::string_view* word, KifuError* error);
  // The line being read, as a message shows it: its number and its first bytes.
  Line Head() const { return {number, head}; }
  bool Failed() const { return failed; }

 private:
  // Enough of a line for Excerpt to cut it as it would cut the whole line.
  static constexpr std::size_t kHead = 41;
  static bool Parts(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  bool Fill(KifuError* error);
  bool Have(std::size_t n, KifuError* error);
  bool Fail(std::int64_t line, const char* reason, KifuError* error);

  std::streambuf* in;
  std::size_t chunk;
  std::string raw;  // bytes read and not yet passed, from `pos`
  std::size_t pos = 0;
  bool eof = false;
  bool failed = false;
  bool afterCr = false;     // a CR is passed and the byte after it not yet read
  std::int64_t at = 1;      // the line `pos` is on
  std::int64_t number = 0;  // the line being read
  std::string head;
};

bool StreamWords::Fail(std::int64_t line, const char* reason, KifuError* error) {
  failed = true;
  error->line = line;
  error->reason = reason;
  return false;
}

// Appends a chunk; a NUL in it ends the read.
bool StreamWords::Fill(KifuError* error) {
  raw.erase(0, pos);
  pos = 0;
  const std::size_t had = raw.size();
  AppendChunk(in, chunk, &raw, &eof);
  const std::size_t nul = raw.find('\0', had);
  if (nul == std::string::npos) return true;
  // The LF of a CR LF whose CR is passed is no line end of its own.
  const bool lf = afterCr && !raw.empty() && raw[0] == '\n';
  return Fail(at + LineAt(raw, nul) - 1 - (lf && nul > 0), "a NUL byte (not a text file)", error);
}

bool StreamWords::Have(std::size_t n, KifuError* error) {
  while (raw.size() - pos < n && !eof) {
    if (!Fill(error)) return false;
  }
  return true;
}

bool StreamWords::NextLine(KifuError* error) {
  if (failed) return false;
  if (number > 0) {
    for (;;) {
      const std::size_t end = raw.find_first_of("\r\n", pos);
      if (end != std::string::npos) {
        pos = end;
        break;
      }
      pos = raw.size();
      if (eof) return false;
      if (!Fill(error)) return false;
    }
    afterCr = raw[pos++] == '\r';
    ++at;
    if (afterCr && !Have(1, error)) return false;
    if (afterCr && pos < raw.size() && raw[pos] == '\n') ++pos;
    afterCr = false;
  }
  if (!Have(kHead, error) || pos == raw.size()) return false;
  number = at;
  const std::size_t end = std::min(raw.find_first_of("\r\n", pos), raw.size());
  head.assign(raw, pos, std::min(end - pos, kHead));
  return true;
}

bool StreamWords::Word(std::string_view* word, KifuError* error) {
  if (failed) return false;
  for (;;) {
    while (pos < raw.size() && (raw[pos] == ' ' || raw[pos] == '\t')) ++pos;
    if (pos < raw.size() || eof) break;
    if (!Fill(error)) return false;
  }
  if (pos == raw.size() || raw[pos] == '\r' || raw[pos] == '\n') return false;
  std::size_t end = pos;
  for (;;) {
    while (end < raw.size() && !Parts(raw[end])) ++end;
    if (end < raw.size() || eof) break;
    const std::size_t scanned = end - pos;
    if (scanned > kLongestWord) return Fail(at, "a word longer than 64 MiB (not a record)", error);
    if (!Fill(error)) return false;
    end = pos + scanned;
  }
  *word = std::string_view(raw).substr(pos, end - pos);
  pos = end;
  return true;
}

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

// The line's next word in `w`, or an empty one at its end; false when the read failed.
bool NextWord(StreamWords* words, std::string_view* w, KifuError* error) {
  if (!words->Word(w, error)) *w = {};
  return !words->Failed();
}

// The start a position command gives ("startpos", or "sfen" and its fields), `w` its first
// word; `w` is left at the word after it.
bool ReadStart(StreamWords* words, std::string_view* w, KifuStart* start, KifuError* error) {
  if (*w == "startpos") return NextWord(words, w, error);
  if (*w != "sfen")
    return Refuse(words->Head(), "a position command without startpos or sfen", error);
  // A SFEN has four fields: one more is kept to be refused, and no more.
  std::vector<std::string> kept;
  for (;;) {
    if (!NextWord(words, w, error)) return false;
    if (w->empty() || *w == "moves") break;
    if (kept.size() < 5) kept.emplace_back(*w);
  }
  std::string why;
  Kyokumen position;
  if (!ReadSfenFields({kept.begin(), kept.end()}, &position, &why))
    return Refuse(words->Head(), why, error);
  *start = StartAt(position);
  return true;
}

// The position command of a line, `w` its first word.
bool ReadCommand(StreamWords* words, std::string_view w, UsiReading* reading, KifuError* error) {
  Kifu* kifu = reading->kifu;
  if (w == "position" && !NextWord(words, &w, error)) return false;
  if (!ReadStart(words, &w, &kifu->start, error)) return false;
  reading->ban.SetUp(kifu->start.position);
  reading->ban.DropHistory();  // the moves are made forward only
  if (w.empty()) return true;
  if (w != "moves") return Refuse(words->Head(), "text after the start", error);
  while (words->Word(&w, error)) {
    if (!ReadUsiMove(w, words->Head(), reading, error)) return false;
  }
  return !words->Failed();
}

}  // namespace

bool ReadUsi(std::streambuf* in, std::size_t chunk, Kifu* kifu, KifuError* error) {
  UsiReading reading{kifu, {}, kInHand};
  StreamWords words(in, chunk);
  bool seen = false;
  while (words.NextLine(error)) {
    std::string_view w;
    if (!words.Word(&w, error)) {
      if (words.Failed()) return false;
      continue;
    }
    if (w[0] == '#') continue;
    if (seen) return Refuse(words.Head(), "more than one position command", error);
    seen = true;
    if (!ReadCommand(&words, w, &reading, error)) return false;
  }
  if (words.Failed()) return false;
  if (!seen) {
    error->line = 1;
    error->reason = "no position command";
    return false;
  }
  return true;
}
