#pragma once

#include <cstdint>
#include <iosfwd>
#include <list>
#include <vector>

#include "koma.h"
#include "kyokumen.h"
#include "move_koma.h"
#include "square.h"

// One side's hand (持ち駒, mochigoma: the captured pieces it may drop), in the order in which it
// is drawn and indexed.
class MochiKoma : public std::list<Koma*> {};

// Reorders a hand by ascending kind (OU first, FU last).
void SortMochiKoma(MochiKoma* hand);

// The whole game (Ban, 盤, is the board): the board, both hands, the move counter and the history.
// It owns all its pieces (created by Init, SetUp or AddKoma, deleted by Clear), numbered in the
// order they came, and its history, which names them by those numbers: two boards share no
// storage and may live on two threads. Moves, captures, drops and undo only move pointers
// between its lists, so a Koma pointer stays valid from Init to Clear. Squares outside 0..80 are
// refused or answered as empty.
class SgBan {
 public:
  SgBan();
  virtual ~SgBan();
  SgBan(const SgBan&) = delete;
  SgBan& operator=(const SgBan&) = delete;

  // The most pieces a board holds (a set has 40); the history numbers them in a byte.
  static constexpr int kMostKoma = MoveKoma::kNoKoma;

  // Deletes all pieces and move records; Init must follow before the board is read.
  void Clear();
  // Sets up the initial position with Sente to move; the hands and history must be empty.
  void Init();
  // Replaces the game with this position and an empty history: new pieces for those on its
  // squares and in its hands, none for those out of play. The move counter counts the moves
  // before the position's next one, so the turn label and records number on from it.
  void SetUp(const Kyokumen& position);
  // The position as it stands, for records and copies.
  Kyokumen Position() const;
  // The position as it stood `moves` moves ago (no further back than the history goes), the
  // board left as it is.
  Kyokumen PositionBefore(int moves) const;
  // Places a new piece by its own square and owner, on the board or in a hand, and numbers it.
  // The board owns it either way; false, with the piece deleted, when it holds kMostKoma.
  bool AddKoma(Koma* koma);
  // Exchanges the whole game (pieces, hands, history, move counter) with `other`'s; pointers
  // into either stay valid and now belong to the other board.
  void Swap(SgBan* other);

  Koma* KomaAt(SquareIndex square) const {
    return IsBoardSquare(square) ? squares[square.Code()] : nullptr;
  }
  bool IsOccupied(SquareIndex square) const { return KomaAt(square) != nullptr; }
  // Sente's hand for 0, Gote's for any other value.
  MochiKoma* Mochi(Side side) { return &mochiKoma[side == Sente ? 0 : 1]; }
  const MochiKoma* Mochi(Side side) const { return &mochiKoma[side == Sente ? 0 : 1]; }
  const std::list<Koma*>& BanKoma(Side side) const { return banKoma[side == Sente ? 0 : 1]; }
  const MoveHistory& History() const { return history; }
  // The pieces a record of this board's history names; the captured one is null for a move
  // that took nothing. They are where the game has taken them since.
  Koma* MovedKoma(const MoveKoma& move) const { return komas[move.KomaNumber()]; }
  Koma* CapturedKoma(const MoveKoma& move) const {
    return move.Captures() ? komas[move.CapturedNumber()] : nullptr;
  }
  // Forgets the history and keeps none from now on, through SetUp and Clear too: moves are
  // made as before and counted, but Undo has nothing to take back. For a reader that plays a
  // long record forward and needs no way back.
  void DropHistory();
  bool KeepsHistory() const { return keepsHistory; }
  // Sente moves on even counts, unless the game was set up with the other side to move.
  Side Turn() const { return (moveCount + turnShift) % 2 != 0 ? Gote : Sente; }
  int MoveCount() const { return moveCount; }
  // True for a piece of the side to move; false for null or an empty square.
  bool IsTurnKoma(const Koma* koma) const { return koma != nullptr && koma->Owner() == Turn(); }
  bool IsTurnKoma(SquareIndex square) const { return IsTurnKoma(KomaAt(square)); }

  // Whether the piece on `from` could promote by moving to `to`.
  bool IsPromotionMove(SquareIndex from, SquareIndex to) const {
    const Koma* koma = KomaAt(from);
    return koma != nullptr && IsBoardSquare(to) && CanPromote(koma, from, to);
  }
  // Whether a move of a piece like this between these squares enters, stays in or leaves its
  // opponent's three rows, and the piece is one that can still promote. Records ask it of moves
  // the history made, without a board in the position before them.
  static bool MayPromote(KomaKind kind, bool promoted, Side owner, SquareIndex from,
                         SquareIndex to) {
    if (promoted || kind == OU || kind == KI) return false;
    return InZone(from, owner) || InZone(to, owner);
  }
  // Checks the move of the piece on `from` to `to` for the side to move; changes nothing.
  // Most pairs start on a square without a piece of the mover, so that test is made here.
  MoveCheck CheckMove(SquareIndex from, SquareIndex to) const {
    const Koma* koma = KomaAt(from);
    return IsTurnKoma(koma) ? CheckTurnKomaMove(koma, from, to) : MoveCheck::Illegal;
  }
  // Whether this piece on the board reaches `to` by its movement, path included: the knight
  // jumps, every other piece needs the squares between clear. What stands on `to` is not asked.
  // Inline: CheckMove asks it for every pair of squares.
  bool CanReach(const Koma* koma, SquareIndex to) const {
    if (!koma->CanMoveTo(to)) return false;
    // The knight jumps; every other pattern beyond one step runs along a line, which must be free.
    const SquareIndex from = koma->Square();
    return koma->Kind() == KE || IsNeighbour(from, to) || IsPathClear(from, to);
  }
  // Makes the move when it is legal with this promotion choice; false, with nothing changed,
  // otherwise. A captured piece goes unpromoted into the mover's hand. When the history cannot
  // grow, std::bad_alloc is thrown with nothing changed; so for Drop.
  bool Move(SquareIndex from, SquareIndex to, bool promote);

  // Whether the hand of the side to move has a piece at this position.
  bool HasMochiIndex(int index) const {
    return index >= 0 && index < static_cast<int>(Mochi(Turn())->size());
  }
  // Drops the piece at this position of the mover's hand onto an empty square where it may
  // stand unpromoted; false, with nothing changed, otherwise.
  bool Drop(int index, SquareIndex to);
  // Position of the first piece of this kind in the mover's hand, or the hand's size.
  int MochiIndexOfKind(KomaKind kind) const;

  // Takes back the last move; false, with nothing changed, when there is none.
  bool Undo();

  // Writes the game record. False when the stream failed.
  bool Save(std::ostream& out) const;
  // Resets to the initial position and replays the record through Move and Drop, skipping
  // refused entries. False when the stream failed before every announced entry was read.
  bool Load(std::istream& in);

 private:
  using KomaList = std::list<Koma*>;

  static bool CanPromote(const Koma* koma, SquareIndex from, SquareIndex to) {
    return MayPromote(koma->Kind(), koma->IsPromoted(), koma->Owner(), from, to);
  }
  static bool InZone(SquareIndex s, Side side) { return RelativeRank(side, s) < 3; }
  // Whether every square strictly between two board squares is empty (a path that is no file,
  // rank or diagonal goes by StepToward).
  bool IsPathClear(SquareIndex from, SquareIndex to) const;
  // CheckMove for a piece of the side to move on `from`.
  MoveCheck CheckTurnKomaMove(const Koma* koma, SquareIndex from, SquareIndex to) const;

  void AddHistory(SquareIndex from, SquareIndex to, const Koma* koma, bool promote,
                  const Koma* captured);
  void Capture(Koma* captured, KomaList* leaving, MochiKoma* joining);
  void UndoDrop(Koma* koma, KomaList* ban, MochiKoma* hand);
  void UndoCapture(Koma* captured, bool wasPromoted, SquareIndex square, MochiKoma* hand,
                   KomaList* ban);

  std::int32_t moveCount = 0;
  std::int32_t turnShift = 0;  // 1 when the side to move is not the one moveCount's parity says
  KomaList banKoma[2];
  std::vector<Koma*> squares;
  MochiKoma mochiKoma[2];
  std::vector<Koma*> komas;  // every piece, by its number
  MoveHistory history;
  bool keepsHistory = true;
};
