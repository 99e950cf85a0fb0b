// The window as assistive technology reads it: the board and the stands described to it and
// told after every drawing, and each change of the game announced.

#include "tk/accessible.h"
#include "ui/sg_access.h"
#include "ui/sg_main.h"

void TSgMainForm::ConnectAccess() {
  SetAccessible(Ban, &banAccess);
  SetAccessible(Dai0, &dai0Access);
  SetAccessible(Dai1, &dai1Access);
}

void TSgMainForm::TellAccess() {
  AccessibleChanged(Ban);
  AccessibleChanged(Dai0);
  AccessibleChanged(Dai1);
}

// The move that led to the position shown, numbered as the move list numbers it.
void TSgMainForm::AnnouncePosition() {
  const std::size_t shown = game.Shown();
  if (shown == 0) {
    Announce(this, PositionAnnouncement(sgBan, KifuRowText(0)));
    return;
  }
  const int number = game.Record().start.position.ply + static_cast<int>(shown) - 1;
  const std::string move = LineMoveText(shown - 1);
  Announce(this, PositionAnnouncement(sgBan, std::to_string(number) + " " + move));
}

void TSgMainForm::AnnounceTurn(const char* designed) {
  Announce(this, TurnAnnouncement(sgBan, designed));
}
