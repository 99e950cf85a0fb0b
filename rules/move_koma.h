#pragma once

#include <cstdint>

#include "koma.h"
#include "square.h"

// One move of the history. A drop has From() == kInHand, no promotion and no capture.
// The record points at its pieces without owning them. The pointers come first so that the
// record takes no padding beyond its fields. Records live in their board's MovePool.
class MoveKoma {
 public:
  // Build it before the capture unpromotes the captured piece: its flag is taken from it here.
  MoveKoma(SquareIndex from, SquareIndex to, Koma* koma, bool promote, Koma* captured)
      : koma(koma),
        captured(captured),
        from(from),
        to(to),
        promote(promote ? 1 : 0),
        capturedPromoted(captured != nullptr && captured->IsPromoted() ? 1 : 0) {}

  SquareIndex From() const { return from; }
  SquareIndex To() const { return to; }
  Koma* MovedKoma() const { return koma; }
  bool Promote() const { return promote != 0; }
  Koma* Captured() const { return captured; }
  bool CapturedPromoted() const { return capturedPromoted != 0; }

 private:
  Koma* koma;
  Koma* captured;
  SquareIndex from;
  SquareIndex to;
  std::uint8_t promote;
  std::uint8_t capturedPromoted = 0;
};

enum class MoveCheck : std::uint8_t {
  Illegal = 0,
  NoPromotion = 1,
  PromotionOptional = 2,
  PromotionForced = 3,
};
