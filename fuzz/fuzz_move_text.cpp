// Typed moves read on positions of seeded random games, in two ways chosen by the first byte.
//
// Raw: the rest is the typed text. Reading leaves the board as it was; a move read without an
// error is one the board makes (both ways where promotion is left to ask), and one read as
// refused is one it refuses.
//
// Structural (first byte 0): the rest picks a legal ply, which KI2, USI and CSA write; each text
// must read back as that very ply.

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "kifu/formats.h"
#include "kifu/ki2.h"
#include "kifu/move_text.h"
#include "record/sashite.h"
#include "rules/sg_ban.h"
#include "tests/record/random_game.h"
#include "tests/support/fail.h"
#include "tests/support/save_text.h"

namespace {

SquareIndex LastTo(const SgBan& ban) {
  return ban.History().empty() ? kInHand : ban.History().back().To();
}

bool Make(SgBan* ban, const TypedMove& move, bool promote) {
  if (move.from == kInHand) return ban->Drop(ban->MochiIndexOfKind(move.kind), move.to);
  return ban->Move(move.from, move.to, promote);
}

void CheckRaw(SgBan* ban, const std::string& text) {
  const std::string before = SaveText(*ban);
  const TypedMove move = ReadMoveText(*ban, text, LastTo(*ban));
  if (SaveText(*ban) != before) Fail("reading changed the board", text);
  const bool promote = move.promotion == Promotion::Promote;
  if (move.error == MoveTextError::Refused && Make(ban, move, promote))
    Fail("a move read as refused was made", text);
  if (move.error != MoveTextError::None) return;
  if (!Make(ban, move, promote)) Fail("a move read was refused", text);
  if (move.promotion != Promotion::Unsaid) return;
  ban->Undo();
  if (!Make(ban, move, !promote)) Fail("an unsaid promotion has one way only", text);
}

// The last line of a record of one ply, without its line end.
std::string OnlyPly(Format format, const Sashite& te) {
  std::string out;
  KifuError error;
  if (!Export(format, {te}, SgBan(), &out, &error)) return "";
  out.pop_back();
  return out.substr(out.find_last_of(" \n") + 1);
}

void CheckWritten(SgBan* ban, std::size_t pick) {
  std::vector<random_game::Ply> legal;
  random_game::AddBoardMoves(*ban, &legal);
  random_game::AddDrops(*ban, &legal);
  if (legal.empty()) return;
  const random_game::Ply& ply = legal[pick % legal.size()];
  const MochiKoma& hand = *ban->Mochi(ban->Turn());
  const KomaKind kind = ply.drop ? (*std::next(hand.begin(), ply.from))->Kind() : FU;
  const Sashite te = MakeSashite(*ban, ply.drop ? kInHand : SquareIndex(ply.from),
                                 SquareIndex(ply.to), ply.promote, kind, LastTo(*ban));
  std::vector<std::string> texts;
  std::string ki2;
  if (Ki2PlyText(*ban, te, &ki2)) texts.push_back(ki2);
  // The writers of USI and CSA start from the even start, so only its first ply is theirs.
  if (ban->MoveCount() == 0) {
    texts.push_back(OnlyPly(Format::Usi, te));
    texts.push_back(OnlyPly(Format::Csa, te));
  }
  for (const std::string& text : texts) {
    if (text.empty()) continue;  // a ply the format cannot write (USI's king drop)
    const TypedMove move = ReadMoveText(*ban, text, LastTo(*ban));
    const bool promote = move.promotion == Promotion::Promote;
    if (move.error != MoveTextError::None || move.from != te.from || move.to != te.to ||
        move.kind != te.kind || (move.promotion != Promotion::Unsaid && promote != te.promote))
      Fail("a written ply does not read back", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const bool structural = data[0] == 0;
  SgBan ban;
  if (!random_game::Play(&ban, data[1] % 48, data[2])) Fail("random game refused", "");
  if (structural) {
    CheckWritten(&ban, size > 3 ? data[3] * 256u + (size > 4 ? data[4] : 0) : 0);
  } else {
    CheckRaw(&ban, std::string(reinterpret_cast<const char*>(data + 3), size - 3));
  }
  return 0;
}
