#pragma once

#include <cstdint>

#include "square.h"

// The eight kinds of piece (駒, koma), by the romanised codes of their Japanese names.
enum KomaKind : std::uint8_t {
  OU = 0,  // 玉将 gyokushō or 王将 ōshō: the king
  HI,      // 飛車 hisha: the rook; promoted, 龍王 ryūō, the dragon
  KA,      // 角行 kakugyō: the bishop; promoted, 龍馬 ryūma, the horse
  KI,      // 金将 kinshō: the gold general
  GI,      // 銀将 ginshō: the silver general
  KE,      // 桂馬 keima: the knight
  KY,      // 香車 kyōsha: the lance
  FU,      // 歩兵 fuhyō: the pawn; promoted, と tokin
};

constexpr int kKomaKindCount = 8;

// Display names by kind, unpromoted and promoted (成り, nari, is promotion); the promoted king and
// gold have "".
extern const char* const kKomaNames[kKomaKindCount];
extern const char* const kNariKomaNames[kKomaKindCount];
// The kinds' two-letter codes, spelt as the enum is: "OU" .. "FU". CSA records name
// unpromoted pieces by them.
extern const char* const kKomaCodes[kKomaKindCount];

// One piece (Koma): its kind, square, owner and promotion. It answers the rule questions from its
// own fields and the destination alone; it never looks at other pieces (the board does that).
class Koma {
 public:
  virtual ~Koma() = default;
  Koma(const Koma&) = delete;
  Koma& operator=(const Koma&) = delete;

  KomaKind Kind() const { return kind; }
  SquareIndex Square() const { return square; }
  Side Owner() const { return owner; }
  bool IsPromoted() const { return promoted != 0; }
  // Its place in its board's table of pieces, by which the history names it.
  std::uint8_t Number() const { return number; }

  void SetSquare(SquareIndex s) { square = s; }
  void SetOwner(Side side) { owner = side; }
  void SetNumber(std::uint8_t n) { number = n; }
  // Sets the flag when asked to; never clears it (Unpromote does).
  void Promote(bool flag) { promoted = flag ? 1 : promoted; }
  void Unpromote() { promoted = 0; }

  // Never null: the promoted name when promoted, else the base name.
  const char* Name() const { return promoted ? kNariKomaNames[kind] : kKomaNames[kind]; }

  // Whether the movement pattern reaches `to` (a board square), ignoring other pieces.
  virtual bool CanMoveTo(SquareIndex to) const = 0;
  // Whether the piece may stand unpromoted on `to`.
  virtual bool CanStayUnpromoted(SquareIndex to) const;
  // Whether the piece is drawn with a small "成" beside its name.
  virtual bool HasNariMark() const;

  bool IsKingStep(SquareIndex to) const { return IsNeighbour(square, to); }
  // A king step other than the two backward diagonals.
  bool IsGoldStep(SquareIndex to) const {
    if (!IsKingStep(to)) return false;
    const int dx = FileOf(to) - FileOf(square);
    const int dy = RankOf(to) - RankOf(square);
    return !((dx == 1 || dx == -1) && dy == -Forward());
  }
  bool IsBeforeLastRank(SquareIndex to) const { return RelativeRank(owner, to) >= 1; }

 protected:
  Koma(KomaKind kind, SquareIndex square, Side owner) : kind(kind), square(square), owner(owner) {}

  // -1 for Sente (toward rank 0), +1 for Gote.
  int Forward() const { return owner == Sente ? -1 : 1; }

 private:
  KomaKind kind;
  SquareIndex square;
  Side owner;
  std::uint8_t promoted = 0;
  std::uint8_t number = 0;
};

class KomaOU : public Koma {
 public:
  KomaOU(SquareIndex square, Side owner) : Koma(OU, square, owner) {}
  bool CanMoveTo(SquareIndex to) const override;
};

class KomaHI : public Koma {
 public:
  KomaHI(SquareIndex square, Side owner) : Koma(HI, square, owner) {}
  bool CanMoveTo(SquareIndex to) const override;
};

class KomaKA : public Koma {
 public:
  KomaKA(SquareIndex square, Side owner) : Koma(KA, square, owner) {}
  bool CanMoveTo(SquareIndex to) const override;
};

class KomaKI : public Koma {
 public:
  KomaKI(SquareIndex square, Side owner) : Koma(KI, square, owner) {}
  bool CanMoveTo(SquareIndex to) const override;
};

class KomaGI : public Koma {
 public:
  KomaGI(SquareIndex square, Side owner) : Koma(GI, square, owner) {}
  bool CanMoveTo(SquareIndex to) const override;
  bool HasNariMark() const override { return IsPromoted(); }
};

class KomaKE : public Koma {
 public:
  KomaKE(SquareIndex square, Side owner) : Koma(KE, square, owner) {}
  bool CanMoveTo(SquareIndex to) const override;
  bool CanStayUnpromoted(SquareIndex to) const override;
  bool HasNariMark() const override { return IsPromoted(); }
};

class KomaKY : public Koma {
 public:
  KomaKY(SquareIndex square, Side owner) : Koma(KY, square, owner) {}
  bool CanMoveTo(SquareIndex to) const override;
  bool CanStayUnpromoted(SquareIndex to) const override { return IsBeforeLastRank(to); }
  bool HasNariMark() const override { return IsPromoted(); }
};

class KomaFU : public Koma {
 public:
  KomaFU(SquareIndex square, Side owner) : Koma(FU, square, owner) {}
  bool CanMoveTo(SquareIndex to) const override;
  bool CanStayUnpromoted(SquareIndex to) const override { return IsBeforeLastRank(to); }
};

// A new unpromoted piece of the kind's class; the caller owns it.
Koma* NewKoma(KomaKind kind, SquareIndex square, Side owner);
