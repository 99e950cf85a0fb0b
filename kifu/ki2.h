#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kifu/lines.h"
#include "record/sashite.h"
#include "rules/sg_ban.h"

// KI2's relative words, which say which of the mover's pieces of a kind goes to a square when
// more than one could: 左 右 直 (where it stands) and 上 引 寄 (how it moves). The KI2 reader and
// writer use them, and so does the reading of a move a player types.
struct Ki2Words {
  enum class Lateral : std::uint8_t { None, Left, Right, Straight };  // 左 右 直
  enum class Motion : std::uint8_t { None, Up, Back, Aside };         // 上 引 寄
  Lateral lateral = Lateral::None;
  Motion motion = Motion::None;
};

// The words as KI2 writes them: "右", "左上", "" for none.
std::string Ki2WordsText(Ki2Words words);
// The words here, eaten; none where there are none.
Ki2Words EatKi2Words(Cursor* c);
// A mover's mark here ("▲", "△", "☗", "☖"), eaten, with the side it names.
bool EatKi2Mark(Cursor* c, Side* side);

// The squares of the mover's pieces of this kind and promotion that reach `to` (what stands
// there is the same for all of them).
std::vector<SquareIndex> Ki2Candidates(const SgBan& ban, KomaKind kind, bool promoted,
                                       SquareIndex to);
// The one candidate the words leave, or kInHand when none or several remain.
SquareIndex Ki2Resolve(const std::vector<SquareIndex>& candidates, SquareIndex to, Side side,
                       Ki2Words words);
// The fewest words that name the piece on `from` among the candidates, as KI2 writes them;
// false when none do.
bool ChooseKi2Words(const std::vector<SquareIndex>& candidates, SquareIndex from, SquareIndex to,
                    Side side, bool dragonOrHorse, Ki2Words* words);

// The ply as KI2 writes it, on the board before it is made ("▲７六歩", "△同　銀", "▲５八金右");
// false when no words name its piece.
bool Ki2PlyText(const SgBan& ban, const Sashite& te, std::string* out);
