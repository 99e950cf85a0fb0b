#include "record/kifu_tree.h"

#include <algorithm>
#include <iterator>
#include <utility>

bool SameMove(const Sashite& a, const Sashite& b) {
  if (a.from != b.from || a.to != b.to) return false;
  return a.IsDrop() ? a.kind == b.kind : a.promote == b.promote;
}

namespace {

bool SameLine(const KifuLine& a, const KifuLine& b);

bool SameLines(const std::vector<KifuLine>& a, const std::vector<KifuLine>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!SameLine(a[i], b[i])) return false;
  }
  return true;
}

bool SameLine(const KifuLine& a, const KifuLine& b) {
  if (a.moves.size() != b.moves.size() || a.end != b.end || a.endWord != b.endWord ||
      a.comments != b.comments || a.variations.size() != b.variations.size())
    return false;
  for (std::size_t i = 0; i < a.moves.size(); ++i) {
    if (!SameMove(a.moves[i].te, b.moves[i].te) || a.moves[i].elapsedMs != b.moves[i].elapsedMs)
      return false;
  }
  for (auto i = a.variations.begin(), j = b.variations.begin(); i != a.variations.end(); ++i, ++j) {
    if (i->first != j->first || !SameLines(i->second, j->second)) return false;
  }
  return true;
}

// A line of the tree, an index into its moves, and the path to that line.
struct Place {
  KifuLine* line;
  std::size_t index;
  KifuPath prefix;
};

// Where the path's move `ply` (0-based) is kept, or with `branching`, the line that goes on from
// the position after `ply` moves: at a fork, the line the fork branches from, where the
// variations of that point are.
Place Locate(const Kifu& kifu, const KifuPath& path, std::size_t ply, bool branching = true) {
  auto* line = const_cast<KifuLine*>(&kifu.main);
  std::size_t offset = 0;  // the ply before line->moves[0]
  Place place{line, ply, {}};
  for (const KifuFork& fork : path) {
    const auto it = line->variations.find(fork.at);
    const std::size_t forkPly = offset + fork.at;
    if (forkPly > ply || (branching && forkPly == ply) || it == line->variations.end() ||
        fork.which >= it->second.size())
      break;
    offset = forkPly;
    line = &it->second[fork.which];
    place.prefix.push_back(fork);
  }
  place.line = line;
  place.index = ply - offset;
  return place;
}

// Moves the entries of a map keyed by move index from `from` on into another map, their keys
// shifted by `shift`.
template <typename Map>
void MoveKeys(Map* source, std::size_t from, Map* target, std::ptrdiff_t shift) {
  for (auto it = source->lower_bound(from); it != source->end();) {
    (*target)[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(it->first) + shift)] =
        std::move(it->second);
    it = source->erase(it);
  }
}

}  // namespace

bool SameKifu(const Kifu& a, const Kifu& b) {
  if (a.header.size() != b.header.size()) return false;
  for (std::size_t i = 0; i < a.header.size(); ++i) {
    const KifuHeaderLine& x = a.header[i];
    const KifuHeaderLine& y = b.header[i];
    if (x.key != y.key || x.name != y.name || x.value != y.value) return false;
  }
  return a.start.handicap == b.start.handicap && a.start.position.SamePlacement(b.start.position) &&
         a.start.position.ply == b.start.position.ply && SameLine(a.main, b.main);
}

namespace {

// Folds words into 64 bits through a mixing bijection, so that records differing in one word
// always differ, and in more, by chance alone.
class Hash {
 public:
  std::uint64_t Value() const { return h; }
  void Add(std::uint64_t w) {
    std::uint64_t x = h ^ w;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    h = x ^ (x >> 31);
  }
  void Add(const std::string& s) {
    Add(s.size());
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      w = w << 8 | static_cast<unsigned char>(s[i]);
      if (i % 8 == 7) Add(std::exchange(w, 0));
    }
    if (s.size() % 8 != 0) Add(w);
  }
  void Add(const std::vector<std::string>& lines) {
    Add(lines.size());
    for (const std::string& s : lines) Add(s);
  }

 private:
  std::uint64_t h = 0x9e3779b97f4a7c15ULL;
};

// A move as SameMove and SameLine see it: squares, what a drop drops or whether a move
// promotes, and its time.
std::uint64_t MoveWord(const KifuMove& move) {
  const Sashite& te = move.te;
  const unsigned what = te.IsDrop() ? 0x100u | te.kind : te.promote ? 1u : 0u;
  return static_cast<std::uint64_t>(te.from.Code()) |
         static_cast<std::uint64_t>(te.to.Code()) << 8 | static_cast<std::uint64_t>(what) << 16 |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(move.elapsedMs)) << 32;
}

void AddMoves(const std::vector<KifuMove>& moves, Hash* hash) {
  hash->Add(moves.size());
  for (const KifuMove& move : moves) hash->Add(MoveWord(move));
}

// All of a line but its moves; `variations` hashes a variation whole.
void AddNotes(const KifuLine& line, Hash* hash) {
  hash->Add(static_cast<std::uint64_t>(line.end));
  hash->Add(line.endWord);
  hash->Add(line.comments.size());
  for (const auto& [at, lines] : line.comments) {
    hash->Add(at);
    hash->Add(lines);
  }
  hash->Add(line.variations.size());
  for (const auto& [at, lines] : line.variations) {
    hash->Add(at);
    hash->Add(lines.size());
    for (const KifuLine& variation : lines) {
      AddMoves(variation.moves, hash);
      AddNotes(variation, hash);
    }
  }
}

std::uint64_t RestOf(const Kifu& kifu) {
  Hash hash;
  hash.Add(kifu.header.size());
  for (const KifuHeaderLine& line : kifu.header) {
    hash.Add(static_cast<std::uint64_t>(line.key));
    hash.Add(line.name);
    hash.Add(line.value);
  }
  hash.Add(kifu.start.handicap);
  const Kyokumen& at = kifu.start.position;
  hash.Add(static_cast<std::uint64_t>(at.turn) << 32 | static_cast<std::uint32_t>(at.ply));
  for (const Masu& masu : at.squares) {
    hash.Add(masu.occupied ? 1u | masu.owner << 1 | masu.kind << 2 | (masu.promoted ? 1u : 0u) << 6
                           : 0u);
  }
  for (const auto& hand : at.hands) {
    for (std::uint8_t n : hand) hash.Add(n);
  }
  AddNotes(kifu.main, &hash);
  return hash.Value();
}

std::uint64_t MovesOf(const Kifu& kifu) {
  Hash hash;
  AddMoves(kifu.main.moves, &hash);
  return hash.Value();
}

}  // namespace

KifuDigest DigestOf(const Kifu& kifu) {
  return {kifu.main.moves.size(), RestOf(kifu), MovesOf(kifu)};
}

bool SameDigest(const Kifu& kifu, const KifuDigest& digest) {
  return kifu.main.moves.size() == digest.plies && RestOf(kifu) == digest.rest &&
         MovesOf(kifu) == digest.moves;
}

Kifu LineKifu(const Kifu& kifu, const KifuPath& path) {
  Kifu line;
  line.header = kifu.header;
  line.start = kifu.start;
  const KifuSteps steps = LineSteps(kifu, path);
  line.main.moves.reserve(steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    line.main.moves.push_back(steps[i].Move());
    if (const auto* c = CommentAt(kifu, path, i + 1)) line.main.comments[i + 1] = *c;
  }
  if (const auto* c = CommentAt(kifu, path, 0)) line.main.comments[0] = *c;
  if (const KifuLine* last = PathLine(kifu, path)) {
    line.main.end = last->end;
    line.main.endWord = last->endWord;
  }
  return line;
}

KifuStep KifuSteps::operator[](std::size_t i) const {
  // The last run holds the most moves: the main line's, or the variation the line ends in.
  if (i >= runs.back().first) return {runs.back().line, i - runs.back().first};
  const auto after = std::upper_bound(
      runs.begin(), runs.end(), i, [](std::size_t ply, const Run& run) { return ply < run.first; });
  const Run& run = *std::prev(after);
  return {run.line, i - run.first};
}

KifuSteps LineSteps(const Kifu& kifu, const KifuPath& path) {
  KifuSteps steps;
  const KifuLine* line = &kifu.main;
  for (const KifuFork& fork : path) {
    const auto it = line->variations.find(fork.at);
    if (fork.at >= line->moves.size() || it == line->variations.end() ||
        fork.which >= it->second.size())
      return {};
    // A fork at the line's first move takes none of it.
    if (fork.at > 0) steps.runs.push_back({line, steps.count});
    steps.count += fork.at;
    line = &it->second[fork.which];
  }
  if (!line->moves.empty()) steps.runs.push_back({line, steps.count});
  steps.count += line->moves.size();
  return steps;
}

const KifuLine* PathLine(const Kifu& kifu, const KifuPath& path) {
  const KifuLine* line = &kifu.main;
  for (const KifuFork& fork : path) {
    const auto it = line->variations.find(fork.at);
    if (it == line->variations.end() || fork.which >= it->second.size()) return nullptr;
    line = &it->second[fork.which];
  }
  return line;
}

KifuLine* PathLine(Kifu* kifu, const KifuPath& path) {
  return const_cast<KifuLine*>(PathLine(static_cast<const Kifu&>(*kifu), path));
}

const std::vector<std::string>* CommentAt(const Kifu& kifu, const KifuPath& path, std::size_t ply) {
  const KifuLine* line = &kifu.main;
  std::size_t key = 0;
  if (ply > 0) {
    const Place place = Locate(kifu, path, ply - 1, false);
    line = place.line;
    key = place.index + 1;
  }
  const auto it = line->comments.find(key);
  return it == line->comments.end() ? nullptr : &it->second;
}

void SetCommentAt(Kifu* kifu, const KifuPath& path, std::size_t ply,
                  const std::vector<std::string>& lines) {
  KifuLine* line = &kifu->main;
  std::size_t key = 0;
  if (ply > 0) {
    const Place place = Locate(*kifu, path, ply - 1, false);
    line = place.line;
    key = place.index + 1;
  }
  if (lines.empty()) {
    line->comments.erase(key);
  } else {
    line->comments[key] = lines;
  }
}

std::vector<KifuChoice> ChoicesAt(const Kifu& kifu, const KifuPath& path, std::size_t ply) {
  const Place place = Locate(kifu, path, ply);
  std::vector<KifuChoice> choices;
  if (place.index >= place.line->moves.size()) return choices;
  choices.push_back({&place.line->moves[place.index], place.prefix});
  const auto it = place.line->variations.find(place.index);
  if (it == place.line->variations.end()) return choices;
  for (std::size_t w = 0; w < it->second.size(); ++w) {
    if (it->second[w].moves.empty()) continue;
    KifuPath next = place.prefix;
    next.push_back({place.index, w});
    choices.push_back({&it->second[w].moves[0], std::move(next)});
  }
  return choices;
}

void PlayAt(Kifu* kifu, KifuPath* path, std::size_t ply, const KifuMove& move) {
  const KifuSteps steps = LineSteps(*kifu, *path);
  if (ply < steps.size() && SameMove(steps[ply].Move().te, move.te)) return;
  for (KifuChoice& choice : ChoicesAt(*kifu, *path, ply)) {
    if (SameMove(choice.move->te, move.te)) {
      *path = std::move(choice.path);
      return;
    }
  }
  Place place = Locate(*kifu, *path, ply);
  if (place.index >= place.line->moves.size()) {
    place.line->moves.push_back(move);
    place.line->end = KifuEnd::None;  // a game that goes on has not ended
    place.line->endWord.clear();
    return;
  }
  std::vector<KifuLine>& siblings = place.line->variations[place.index];
  siblings.push_back({});
  siblings.back().moves.push_back(move);
  place.prefix.push_back({place.index, siblings.size() - 1});
  *path = std::move(place.prefix);
}

void CutAfter(Kifu* kifu, KifuPath* path, std::size_t ply) {
  Place place = Locate(*kifu, *path, ply);
  KifuLine* line = place.line;
  *path = std::move(place.prefix);
  if (place.index >= line->moves.size()) return;
  line->moves.resize(place.index);
  line->variations.erase(line->variations.lower_bound(place.index), line->variations.end());
  line->comments.erase(line->comments.upper_bound(place.index), line->comments.end());
  line->end = KifuEnd::None;
  line->endWord.clear();
}

bool PromoteLine(Kifu* kifu, KifuPath* path) {
  if (path->empty()) return false;
  const KifuFork fork = path->back();
  KifuPath prefix(path->begin(), path->end() - 1);
  KifuLine* parent = PathLine(kifu, prefix);
  if (parent == nullptr) return false;
  std::vector<KifuLine>& siblings = parent->variations[fork.at];
  KifuLine promoted = std::move(siblings[fork.which]);

  // The parent's moves from the fork on become a line of their own.
  KifuLine demoted;
  demoted.moves.assign(std::make_move_iterator(parent->moves.begin() + fork.at),
                       std::make_move_iterator(parent->moves.end()));
  parent->moves.resize(fork.at);
  MoveKeys(&parent->comments, fork.at + 1, &demoted.comments,
           -static_cast<std::ptrdiff_t>(fork.at));
  MoveKeys(&parent->variations, fork.at + 1, &demoted.variations,
           -static_cast<std::ptrdiff_t>(fork.at));
  demoted.end = parent->end;
  demoted.endWord = std::move(parent->endWord);
  siblings[fork.which] = std::move(demoted);

  // The variation's moves, notes and end go on the parent.
  parent->moves.insert(parent->moves.end(), std::make_move_iterator(promoted.moves.begin()),
                       std::make_move_iterator(promoted.moves.end()));
  const auto own = promoted.variations.find(0);
  if (own != promoted.variations.end()) {
    for (KifuLine& line : own->second) siblings.push_back(std::move(line));
    promoted.variations.erase(own);
  }
  const auto before = promoted.comments.find(0);
  if (before != promoted.comments.end()) {
    std::vector<std::string>& at = parent->comments[fork.at];
    at.insert(at.end(), before->second.begin(), before->second.end());
    promoted.comments.erase(before);
  }
  MoveKeys(&promoted.comments, 1, &parent->comments, static_cast<std::ptrdiff_t>(fork.at));
  MoveKeys(&promoted.variations, 1, &parent->variations, static_cast<std::ptrdiff_t>(fork.at));
  parent->end = promoted.end;
  parent->endWord = std::move(promoted.endWord);
  *path = std::move(prefix);
  return true;
}

bool DeleteLine(Kifu* kifu, KifuPath* path) {
  if (path->empty()) return false;
  const KifuFork fork = path->back();
  KifuPath prefix(path->begin(), path->end() - 1);
  KifuLine* parent = PathLine(kifu, prefix);
  if (parent == nullptr) return false;
  const auto it = parent->variations.find(fork.at);
  if (it == parent->variations.end() || fork.which >= it->second.size()) return false;
  it->second.erase(it->second.begin() + static_cast<std::ptrdiff_t>(fork.which));
  if (it->second.empty()) parent->variations.erase(it);
  *path = std::move(prefix);
  return true;
}
