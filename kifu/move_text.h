#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kifu/refusal.h"
#include "rules/sg_ban.h"

// A move as a player types it, read on the position it is to be made on: Japanese notation as
// KIF and KI2 write it, with or without the mover's mark ("７六歩", "76歩", "▲7六歩", "同銀",
// "５八金右", "４五角打", "２二角成", "２二角不成", "７六歩(77)"), USI ("7g7f", "P*5e", "8h2b+")
// or CSA ("7776FU", "+7776FU"). Each notation is read with its record reader's own pieces (the
// digits, piece names and relative words of KIF and KI2, USI's squares and letters, CSA's names).

enum class MoveTextError : std::uint8_t {
  None,
  Unreadable,  // no notation reads the text
  OtherSide,   // its mark or sign names the side that is not to move
  NoPrevious,  // 同 before any move
  NoPiece,     // no piece of that kind of the side to move goes there so, nor is one in hand
  Ambiguous,   // more than one could go, and the text does not say which: see `choices`
  Refused,     // the board refuses the move: see `refusal`
};

enum class Promotion : std::uint8_t { Unsaid, Promote, Decline };

struct TypedMove {
  MoveTextError error = MoveTextError::None;
  SquareIndex from = kInHand;  // kInHand for a drop
  SquareIndex to;
  KomaKind kind = FU;     // the piece's kind, as named or as it stands on `from`
  bool promoted = false;  // the piece named is a promoted one
  // What the move does: as the text says, or as the move allows where only one is possible;
  // Unsaid where promotion is optional and the text says nothing of it (Japanese notation).
  Promotion promotion = Promotion::Decline;
  Refusal refusal = Refusal::None;
  // For Ambiguous, each piece that could go, named as KI2 names it ("５八金右"), or with its
  // origin as KIF does ("５八金(69)") where no words name it.
  std::vector<std::string> choices;
};

// Reads `text` as a move of the side to move on `ban`. `lastTo` is the last move's destination,
// which 同 names; kInHand before any move.
TypedMove ReadMoveText(const SgBan& ban, std::string_view text, SquareIndex lastTo);
