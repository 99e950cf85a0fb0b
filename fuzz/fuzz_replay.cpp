// Structure-aware fuzzing of the record reader and the rules behind it. The input's bytes choose
// among the legal moves and drops of each position and now and then write an entry that the
// replay must skip (a refused move or drop, a wrong promotion flag, a number out of range) or end
// the record early (a word for a number, a cut inside an entry), and they choose the count. The
// record is loaded over a game in progress: the result, the position and the saved record must be
// what a model of the replay predicts; then every move is undone, the board sound at each step
// and back where the model was.

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "record/sg_record.h"
#include "rules/sg_ban.h"
#include "tests/support/ban_check.h"
#include "tests/support/fail.h"
#include "tests/support/save_text.h"

namespace {

constexpr int kMaxEntries = 400;

void CheckBan(const char* what, const SgBan& ban) {
  const std::string error = BanInvariantError(ban);
  if (!error.empty()) Fail(what, error);
}

// The input, read a byte at a time; zeros once it is used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
  bool Empty() const { return pos >= size; }
  int Next() { return pos < size ? data[pos++] : 0; }
  // A number in 0..n-1 (n > 0).
  int Below(int n) { return ((Next() << 8) | Next()) % n; }

 private:
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
};

// One legal move or drop of the side to move.
struct Action {
  bool drop;
  SquareIndex from;  // board moves
  KomaKind kind;     // drops
  SquareIndex to;
  bool promote;
  MoveCheck check;  // board moves
};

// The legal actions of one piece of the side to move: a piece on the board, or a kind in hand.
std::vector<Action> ActionsOf(const SgBan& ban, const Koma* koma) {
  std::vector<Action> actions;
  for (int code = 0; code < kSquareCount; ++code) {
    const SquareIndex to(code);
    if (koma->Square() == kInHand) {
      if (!ban.IsOccupied(to) && koma->CanStayUnpromoted(to))
        actions.push_back({true, kInHand, koma->Kind(), to, false, MoveCheck::NoPromotion});
      continue;
    }
    const MoveCheck check = ban.CheckMove(koma->Square(), to);
    if (check == MoveCheck::Illegal) continue;
    if (check != MoveCheck::PromotionForced)
      actions.push_back({false, koma->Square(), koma->Kind(), to, false, check});
    if (check != MoveCheck::NoPromotion)
      actions.push_back({false, koma->Square(), koma->Kind(), to, true, check});
  }
  return actions;
}

// The legal actions of the first piece, from the chosen one on, that has any; none when no piece
// of the side to move can act.
std::vector<Action> LegalActions(const SgBan& ban, int choice) {
  std::vector<const Koma*> pieces(ban.BanKoma(ban.Turn()).begin(), ban.BanKoma(ban.Turn()).end());
  pieces.insert(pieces.end(), ban.Mochi(ban.Turn())->begin(), ban.Mochi(ban.Turn())->end());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::vector<Action> actions = ActionsOf(ban, pieces[(choice + i) % pieces.size()]);
    if (!actions.empty()) return actions;
  }
  return {};
}

// The whole observable state, compactly: every square, both hands by kind and the move count.
std::string Position(const SgBan& ban) {
  std::string key(kSquareCount + 2 * kKomaKindCount, '.');
  for (int code = 0; code < kSquareCount; ++code) {
    if (const Koma* koma = ban.KomaAt(SquareIndex(code)))
      key[code] =
          static_cast<char>('A' + koma->Kind() + 8 * koma->Owner() + 16 * koma->IsPromoted());
  }
  for (Side side : {Sente, Gote}) {
    for (const Koma* koma : *ban.Mochi(side))
      ++key[kSquareCount + kKomaKindCount * side + koma->Kind()];
  }
  return key + std::to_string(ban.MoveCount()) + "/" + std::to_string(ban.History().size());
}

bool Apply(SgBan* ban, const Action& a) {
  if (a.drop) return ban->Drop(ban->MochiIndexOfKind(a.kind), a.to);
  return ban->Move(a.from, a.to, a.promote);
}

std::vector<int> Fields(const Action& a) {
  if (a.drop) return {kDropMarker, a.kind, FileOf(a.to), RankOf(a.to), 0};
  return {FileOf(a.from), RankOf(a.from), FileOf(a.to), RankOf(a.to), a.promote ? 1 : 0};
}

// The record being written, with what the replay must make of it.
struct Record {
  std::string header;
  std::string lineEnd;
  std::string body;
  int entries = 0;                     // complete entries in the body
  std::vector<int> movesAfter{0};      // accepted moves after each number of entries read
  std::vector<std::string> positions;  // the model after each number of accepted moves
  std::vector<Action> accepted;

  void Add(const std::vector<int>& fields, const Action* legal) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      body += std::to_string(fields[i]);
      body += i + 1 < fields.size() ? " " : lineEnd;
    }
    ++entries;
    if (legal) accepted.push_back(*legal);
    movesAfter.push_back(static_cast<int>(accepted.size()));
  }
};

// An entry the replay must refuse in the model's position, or none when the bytes find none.
bool RefusedEntry(const SgBan& model, const std::vector<Action>& legal, Bytes* in,
                  std::vector<int>* fields) {
  switch (in->Next() % 5) {
    case 0: {  // a promotion flag that does not fit: promoting where it cannot, or not where forced
      std::vector<const Action*> fixed;
      for (const Action& a : legal)
        if (!a.drop && a.check != MoveCheck::PromotionOptional) fixed.push_back(&a);
      if (fixed.empty()) return false;
      *fields = Fields(*fixed[in->Below(static_cast<int>(fixed.size()))]);
      (*fields)[4] = 1 - (*fields)[4];
      return true;
    }
    case 1: {  // a piece that is not the mover's, or no piece
      const SquareIndex from(in->Below(kSquareCount));
      if (model.IsTurnKoma(from)) return false;
      const SquareIndex to(in->Below(kSquareCount));
      *fields = {FileOf(from), RankOf(from), FileOf(to), RankOf(to), in->Next() % 2};
      return true;
    }
    case 2: {  // a drop of a kind not in hand, or onto an occupied square
      const int kind = in->Below(kKomaKindCount);
      const SquareIndex to(in->Below(kSquareCount));
      const bool held = model.MochiIndexOfKind(static_cast<KomaKind>(kind)) <
                        static_cast<int>(model.Mochi(model.Turn())->size());
      if (held && !model.IsOccupied(to)) return false;
      *fields = {kDropMarker, kind, FileOf(to), RankOf(to), 0};
      return true;
    }
    case 3: {  // an unpromoted knight dropped on an edge file, where it may not stand
      const SquareIndex to = MakeSquare(in->Next() % 2 ? 8 : 0, in->Below(9));
      const bool held =
          model.MochiIndexOfKind(KE) < static_cast<int>(model.Mochi(model.Turn())->size());
      if (!held || model.IsOccupied(to)) return false;
      *fields = {kDropMarker, KE, FileOf(to), RankOf(to), 0};
      return true;
    }
    default: {  // a pattern the piece cannot make
      const SquareIndex from(in->Below(kSquareCount));
      const SquareIndex to(in->Below(kSquareCount));
      if (!model.IsTurnKoma(from) || model.CheckMove(from, to) != MoveCheck::Illegal) return false;
      *fields = {FileOf(from), RankOf(from), FileOf(to), RankOf(to), in->Next() % 2};
      return true;
    }
  }
}

// A legal entry with one number that names no square, kind or marker.
std::vector<int> OutOfRange(const Action& a, Bytes* in) {
  std::vector<int> fields = Fields(a);
  const int field = in->Below(4);
  const int low = field == 0 ? kDropMarker + 1 : (field == 1 && a.drop ? kKomaKindCount : 9);
  switch (in->Next() % 3) {
    case 0:
      fields[field] = low + in->Below(100);
      break;
    case 1:
      fields[field] = -1 - in->Below(100);
      break;
    default:
      fields[field] = 2147483647;
      break;
  }
  return fields;
}

Record Generate(Bytes* in) {
  static const char* const kHeaders[] = {"#", "#", "kqv", "##"};
  static const char* const kLineEnds[] = {"\r\n", "\r\n", "\n", " "};
  Record record;
  const int style = in->Next();
  record.header = kHeaders[style % 4];
  record.lineEnd = kLineEnds[(style / 4) % 4];
  SgBan model;
  record.positions.push_back(Position(model));
  while (!in->Empty() && record.entries < kMaxEntries) {
    const std::vector<Action> legal = LegalActions(model, in->Next());
    if (legal.empty()) break;
    const Action& some = legal[in->Below(static_cast<int>(legal.size()))];
    const int op = in->Next();
    std::vector<int> fields;
    if (op < 220) {
      if (!Apply(&model, some)) Fail("a legal action was refused", DescribeBan(model));
      CheckBan("after a legal action", model);
      record.positions.push_back(Position(model));
      record.Add(Fields(some), &some);
    } else if (op < 230) {
      record.Add(OutOfRange(some, in), nullptr);
    } else if (op < 252) {
      if (RefusedEntry(model, legal, in, &fields)) record.Add(fields, nullptr);
    } else {
      // The record ends inside an entry: a word for a number, or the rest cut off.
      fields = Fields(some);
      const int kept = in->Below(5);
      for (int i = 0; i < kept; ++i) record.body += std::to_string(fields[i]) + " ";
      if (op < 254) record.body += op % 2 ? "x" : "kqv";
      break;
    }
  }
  return record;
}

std::string CanonicalRecord(const std::vector<Action>& moves) {
  std::string text = "# \r\n" + std::to_string(moves.size()) + "\r\n";
  for (const Action& a : moves) {
    const std::vector<int> fields = Fields(a);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      text += std::to_string(fields[i]);
      text += i + 1 < fields.size() ? " " : "\r\n";
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  const Record record = Generate(&in);
  // The count: usually the entries written, sometimes more (the record ends early), fewer (the
  // rest is never read) or negative (nothing is replayed).
  const int shift = in.Next();
  int count = record.entries;
  if (shift >= 240)
    count = -1 - shift % 3;
  else if (shift >= 200)
    count = std::max(0, count + shift % 5 - 2);
  const std::string text =
      record.header + " " + record.lineEnd + std::to_string(count) + record.lineEnd + record.body;

  const int read = count <= 0 ? 0 : std::min(count, record.entries);
  const bool whole = count <= record.entries;
  const int moves = record.movesAfter[read];

  SgBan ban;
  ban.Move(MakeSquare(2, 6), MakeSquare(2, 5), false);  // a game in progress, to be discarded
  std::istringstream stream(text);
  const bool loaded = ban.Load(stream);
  CheckBan("after load", ban);
  if (loaded != whole) Fail(loaded ? "a short record loaded whole" : "a whole record failed", text);
  if (Position(ban) != record.positions[moves]) Fail("load gave another position", text);
  const std::vector<Action> kept(record.accepted.begin(), record.accepted.begin() + moves);
  if (SaveText(ban) != CanonicalRecord(kept)) Fail("the saved record differs", text);

  for (int left = moves; left > 0; --left) {
    if (!ban.Undo()) Fail("undo refused with moves left", text);
    CheckBan("after undo", ban);
    if (Position(ban) != record.positions[left - 1]) Fail("undo gave another position", text);
  }
  if (ban.Undo()) Fail("undo at the start", text);
  return 0;
}
