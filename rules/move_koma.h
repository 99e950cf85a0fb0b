#pragma once

#include <cstdint>
#include <deque>

#include "koma.h"
#include "square.h"

// One move of the history, in four bytes: a long record keeps tens of millions of them. A drop
// has From() == kInHand, no promotion and no capture. The pieces are named by their numbers on
// the board that made the move (Koma::Number), which resolves them (SgBan::MovedKoma and
// CapturedKoma). The two flags ride in the top bits of the squares, which never reach 128.
class MoveKoma {
 public:
  static constexpr std::uint8_t kNoKoma = 0xFF;

  // `capturedPromoted` is the captured piece's flag before the capture unpromotes it.
  MoveKoma(SquareIndex from, SquareIndex to, std::uint8_t koma, bool promote, std::uint8_t captured,
           bool capturedPromoted)
      : from(static_cast<std::uint8_t>(from.Code() | (promote ? kFlag : 0))),
        to(static_cast<std::uint8_t>(to.Code() | (capturedPromoted ? kFlag : 0))),
        koma(koma),
        captured(captured) {}

  SquareIndex From() const { return SquareIndex(from & ~kFlag); }
  SquareIndex To() const { return SquareIndex(to & ~kFlag); }
  bool Promote() const { return (from & kFlag) != 0; }
  bool Captures() const { return captured != kNoKoma; }
  bool CapturedPromoted() const { return (to & kFlag) != 0; }
  std::uint8_t KomaNumber() const { return koma; }
  // kNoKoma when the move took nothing.
  std::uint8_t CapturedNumber() const { return captured; }

 private:
  static constexpr std::uint8_t kFlag = 0x80;
  static_assert(kInHand.Code() < kFlag, "a square code leaves the top bit free");

  std::uint8_t from;
  std::uint8_t to;
  std::uint8_t koma;
  std::uint8_t captured;
};

// The moves made, oldest first. A deque grows by fixed blocks: no heap node per move, and a
// long history is never copied whole nor held twice while it grows.
using MoveHistory = std::deque<MoveKoma>;

enum class MoveCheck : std::uint8_t {
  Illegal = 0,
  NoPromotion = 1,
  PromotionOptional = 2,
  PromotionForced = 3,
};
