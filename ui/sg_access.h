#pragma once

#include <string>

#include "rules/sg_ban.h"
#include "tk/accessible.h"

// The board and the stands as assistive technology reads them, in the window's language. The
// board is a table of its squares as drawn, row by row from the top left, each named by its
// square and what stands on it ("５五 先手 歩", "５五 空き"); a stand is a list of the kinds in
// its hand with their counts ("歩 3"), named for the whole hand ("先手の持駒: 銀 1, 歩 3"). The
// selected piece and the keyboard's cursor are the items' states.

class BanAccess : public TAccessible {
 public:
  explicit BanAccess(const SgBan& ban) : ban(ban) {}
  std::string Name() const override;
  int Columns() const override { return 9; }
  int Count() const override { return kSquareCount; }
  std::string ItemName(int index) const override;
  bool ItemSelected(int index) const override;
  TRect ItemRect(int index) const override;
  int Current() const override;

 private:
  const SgBan& ban;
};

// The right stand holds the hand of the side drawn at the bottom, the left one the other's.
class DaiAccess : public TAccessible {
 public:
  DaiAccess(const SgBan& ban, bool right) : ban(ban), right(right) {}
  std::string Name() const override;
  int Columns() const override { return 0; }
  int Count() const override;
  std::string ItemName(int index) const override;
  bool ItemSelected(int index) const override;
  TRect ItemRect(int index) const override;
  int Current() const override;

 private:
  Side HandSide() const;
  // The kind of the item, and the stand position of its first piece.
  KomaKind KindOf(int item) const;
  int FirstPosition(KomaKind kind) const;

  const SgBan& ban;
  const bool right;
};

// What is announced of the position shown: the move that led to it, as the move list writes it
// ("1 ▲７六歩", "1 P-7f"), then whose turn it is ("後手番です").
std::string PositionAnnouncement(const SgBan& ban, const std::string& move);
// After a take-back, an open or a new game: what happened, then whose turn it is.
std::string TurnAnnouncement(const SgBan& ban, const char* designed);

// What the announcements after a take-back, a new game and an open say before whose turn it is.
extern const char* const kTakenBack;
extern const char* const kNewGame;
extern const char* const kLoadedNote;
