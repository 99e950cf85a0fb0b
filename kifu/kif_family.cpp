#include "kifu/kif_family.h"

#include "kifu/kif_end.h"
#include "kifu/kif_header.h"
#include "kifu/notation.h"
#include "kifu/stream_lines.h"
#include "rules/move_koma.h"

KifReading::KifReading(Kifu* kifu) : kifu(kifu) { path.push_back({&kifu->main, 0}); }

void KifReading::Begin() { ban.SetUp(kifu->start.position); }

std::size_t KifReading::Made() const {
  const int before = kifu->start.position.ply > 1 ? kifu->start.position.ply - 1 : 0;
  return static_cast<std::size_t>(ban.MoveCount() - before);
}

void KifReading::End(KifuEnd end, std::string_view word) {
  KifuLine* line = Line();
  if (line->end == KifuEnd::None) {
    line->end = end;
    line->endWord = end == KifuEnd::Other ? std::string(word) : std::string();
  }
  ended = true;
}

bool KifReading::TakeNumber(long number, const ::Line& text, KifuError* error) {
  if (path.size() == 1 && kifu->main.moves.empty() && number == kifu->start.position.ply)
    firstNumber = number;
  const long expected = firstNumber + static_cast<long>(NextIndex());
  if (number == expected) return true;
  return Refuse(text,
                (number > kKifNumberLimit ? "a ply number over " + std::to_string(kKifNumberLimit)
                                          : "ply number " + std::to_string(number)) +
                    " where " + std::to_string(expected) + " was expected",
                error);
}

bool KifReading::Play(SquareIndex from, SquareIndex to, bool promote, KomaKind kind,
                      std::int32_t elapsedMs, const ::Line& text, KifuError* error) {
  std::vector<KifuMove>& moves = Line()->moves;
  if (!PlayRead(&ban, from, to, promote, kind, &lastTo, text, error, &moves)) return false;
  moves.back().elapsedMs = elapsedMs;
  ++played;
  // A long main line keeps no way back on the board: its record holds the moves already, and a
  // variation after it replays them from the start.
  if (path.size() == 1 && ban.KeepsHistory() && moves.size() > kUndoPlies) ban.DropHistory();
  return true;
}

void KifReading::Comment(std::string_view text) {
  KifuLine* line = Line();
  line->comments[line->moves.size()].emplace_back(text);
}

bool KifReading::Branch(long number, const ::Line& text, KifuError* error) {
  const long at = number - firstNumber;
  // The line that holds the move: the latest of the path that reaches it.
  std::size_t j = path.size();
  while (j > 0 && (at < static_cast<long>(path[j - 1].first) ||
                   at >= static_cast<long>(path[j - 1].first + path[j - 1].line->moves.size())))
    --j;
  if (j == 0)
    return Refuse(text, "a variation of move " + std::to_string(number) + ", which is not read",
                  error);
  const std::size_t q = static_cast<std::size_t>(at);
  // A variation of a variation's own first move is one more choice beside it.
  if (j > 1 && path[j - 1].first == q) --j;
  const Link parent = path[j - 1];
  // Back to the position before the move: undo what is not the parent's (on a board that keeps
  // no history, start again), then replay up to it.
  const std::size_t keep = j < path.size() ? std::min(q, path[j].first) : q;
  while (Made() > keep && ban.Undo()) {
  }
  if (Made() > keep) ban.SetUp(kifu->start.position);
  // The moves up to the fork, each from the line of the path that holds it.
  for (std::size_t k = 0; k < j; ++k) {
    const std::size_t end = k + 1 < j ? path[k + 1].first : q;
    for (std::size_t i = Made(); i < end; ++i) {
      if (++replayed > 8 * played + 100000)
        return Refuse(text, "variations too far apart to follow", error);
      ApplySashite(&ban, path[k].line->moves[i - path[k].first].te);
    }
  }
  lastTo = ban.History().empty() ? kInHand : ban.History().back().To();
  std::vector<KifuLine>& choices = parent.line->variations[q - parent.first];
  choices.emplace_back();
  path.erase(path.begin() + static_cast<std::ptrdiff_t>(j), path.end());
  path.push_back({&choices.back(), q});
  ended = false;
  return true;
}

namespace {

constexpr std::string_view kBranch = "変化：";

// The move number of a variation line ("変化：12手"); -1 when the line is none.
long BranchNumber(std::string_view s) {
  Cursor c(Trim(s));
  if (!c.Eat(kBranch) && !c.Eat("変化:")) return -1;
  c.SkipBlanks();
  long n = -1;
  while (c.Peek() >= '0' && c.Peek() <= '9') {
    n = std::min(kKifNumberLimit + 1, (n < 0 ? 0 : n) * 10 + (c.Peek() - '0'));
    c.Skip();
  }
  return n;
}

bool IsComment(std::string_view s) { return !s.empty() && s[0] == '*'; }

// Between and after the moves: what the reader passes over.
bool IsNote(std::string_view s) {
  s = Trim(s);
  return s.empty() || s[0] == '#' || s[0] == '&' || StartsWith(s, "手数-");
}

}  // namespace

bool ReadKifFamily(std::streambuf* in, std::size_t chunk, const KifPlies& plies, Kifu* kifu,
                   KifuError* error) {
  KifHeader header(kifu);
  KifReading reading(kifu);
  bool begun = false;
  KeptLine unread;  // while no move is read, the first line that looks like one
  StreamLines lines(in, chunk);
  for (Line line; lines.Next(&line, error);) {
    const std::string_view s = line.text;
    if (reading.Played() == 0 && unread.number == 0 && plies.looksLikePly(s)) unread = line;
    // Only a line that starts with a kanji can be a variation's or the closing line.
    const std::string_view t = Trim(s);
    const bool word = !t.empty() && static_cast<unsigned char>(t[0]) >= 0xE3;
    if (begun) {
      const long branch = word ? BranchNumber(s) : -1;
      if (branch >= 0) {
        if (!reading.Branch(branch, line, error)) return false;
        continue;
      }
      if (IsComment(s)) {
        reading.Comment(s.substr(1));
        continue;
      }
    }
    KifuEnd end;
    std::string endWord;
    if (word && ReadKifSummary(s, &end, &endWord)) {
      if (begun && !reading.Ended()) reading.End(end, endWord);
      continue;
    }
    if (plies.holds(s)) {
      if (!begun) {
        if (!header.SetStart(error)) return false;
        reading.Begin();
        begun = true;
      }
      if (!reading.Ended() && !plies.read(line, &reading, error)) return false;
      continue;
    }
    // A header line may also follow the moves (終了日時); other text ends nothing but is
    // refused until the game has ended, after which the reader passes over it.
    if (!begun || s.find("：") != std::string_view::npos) {
      if (BranchNumber(s) < 0 && !header.Read(line, error) && (!begun || !reading.Ended()))
        return false;
    } else if (!reading.Ended() && !IsNote(s)) {
      return Refuse(line, "neither a ply nor a header nor a comment", error);
    }
  }
  if (lines.Failed()) return false;
  if (!begun && !header.SetStart(error)) return false;
  // A game of no plies from a text that holds some is a fault of reading, never a record: a
  // line of marks that starts no square ends the game before its first move, and the header
  // lines after it would be written before the moves.
  return reading.Played() > 0 || unread.number == 0 ||
         Refuse(unread.View(), "moves found but none read", error);
}

bool KifHasTimes(const KifuLine& line) { return KifTimeCount(line) > 0; }

std::size_t KifTimeCount(const KifuLine& line) {
  std::size_t n = 0;
  for (const KifuMove& move : line.moves) n += move.elapsedMs >= 0 ? 1 : 0;
  n += line.endElapsedMs >= 0 ? 1 : 0;
  for (const auto& [at, lines] : line.variations) {
    for (const KifuLine& v : lines) n += KifTimeCount(v);
  }
  return n;
}

std::vector<std::size_t> KifVariationOrder(const KifuLine& line) {
  std::vector<std::size_t> order;
  for (auto it = line.variations.rbegin(); it != line.variations.rend(); ++it)
    order.push_back(it->first);
  return order;
}
