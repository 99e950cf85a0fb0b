#include "record/game_kifu.h"

#include <iterator>

#include "rules/sg_ban.h"

namespace {

bool SameMove(const Sashite& te, const MoveKoma& move, const SgBan& ban) {
  if (te.from != move.From() || te.to != move.To()) return false;
  return te.IsDrop() ? te.kind == ban.MovedKoma(move)->Kind() : te.promote == move.Promote();
}

// Which board squares hold a promoted piece, followed move by move from the start: all a ply
// needs beyond the history's own fields.
class PromotedSquares {
 public:
  explicit PromotedSquares(const Kyokumen& start) {
    for (int i = 0; i < kSquareCount; ++i)
      promoted[i] = start.squares[i].occupied && start.squares[i].promoted;
  }
  bool At(SquareIndex s) const { return promoted[s.Code()]; }
  void Make(const MoveKoma& move) {
    if (move.From() == kInHand) {
      promoted[move.To().Code()] = false;
      return;
    }
    promoted[move.To().Code()] = At(move.From()) || move.Promote();
    promoted[move.From().Code()] = false;
  }

 private:
  bool promoted[kSquareCount];
};

// The ply the history's move made, as MakeSashite would have taken it from the board before.
Sashite PlyOf(const SgBan& ban, const MoveKoma& move, Side side, bool promoted,
              SquareIndex lastTo) {
  Sashite te;
  te.side = side;
  te.from = move.From();
  te.to = move.To();
  te.kind = ban.MovedKoma(move)->Kind();
  te.dou = te.to == lastTo;
  if (te.IsDrop()) return te;
  te.promoted = promoted;
  te.promote = move.Promote();
  te.couldPromote = SgBan::MayPromote(te.kind, promoted, side, te.from, te.to);
  te.capturesKing = move.Captures() && ban.CapturedKoma(move)->Kind() == OU;
  return te;
}

Side Other(Side side) { return side == Sente ? Gote : Sente; }

}  // namespace

std::size_t MatchingMoves(const KifuLine& line, const SgBan& ban) {
  std::size_t n = 0;
  for (const MoveKoma& move : ban.History()) {
    if (n == line.moves.size() || !SameMove(line.moves[n].te, move, ban)) break;
    ++n;
  }
  return n;
}

bool IsLineOf(const KifuLine& line, const SgBan& ban) {
  return ban.History().size() == line.moves.size() && MatchingMoves(line, ban) == line.moves.size();
}

Kifu GameKifu(const Kifu& opened, const SgBan& ban) {
  Kifu kifu;
  kifu.header = opened.header;
  kifu.start = opened.start;
  const std::size_t kept = MatchingMoves(opened.main, ban);
  kifu.main.moves.reserve(ban.History().size());
  PromotedSquares promoted(opened.start.position);
  Side side = opened.start.position.turn;
  SquareIndex lastTo = kInHand;
  for (const MoveKoma& move : ban.History()) {
    const std::size_t i = kifu.main.moves.size();
    const bool wasPromoted = move.From() != kInHand && promoted.At(move.From());
    KifuMove made{PlyOf(ban, move, side, wasPromoted, lastTo)};
    if (i < kept) made.elapsedMs = opened.main.moves[i].elapsedMs;
    kifu.main.moves.push_back(made);
    promoted.Make(move);
    lastTo = move.To();
    side = Other(side);
  }
  // Comments after a kept move (and those before the first) and variations in place of a move
  // whose position is still the opened one.
  for (const auto& [at, lines] : opened.main.comments) {
    if (at <= kept) kifu.main.comments.emplace(at, lines);
  }
  for (const auto& [at, lines] : opened.main.variations) {
    if (at <= kept) kifu.main.variations.emplace(at, lines);
  }
  if (kept == opened.main.moves.size() && kept == kifu.main.moves.size()) {
    kifu.main.end = opened.main.end;
    kifu.main.endWord = opened.main.endWord;
  }
  return kifu;
}
