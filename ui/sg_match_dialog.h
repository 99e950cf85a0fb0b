#pragma once

// The match dialog (実行 > 対局): the players' names, the time control (one for both sides, or
// one each), and where the game starts.

#include "ui/sg_match.h"

// The settings a first match starts with: 10 minutes and 30 seconds' byoyomi, the players
// named 先手 and 後手, from the position shown.
MatchSettings DefaultMatchSettings();

// Shows the dialog filled in from `settings`; true, with `settings` as the dialog shows them,
// when the user starts the match.
bool AskMatchSettings(MatchSettings* settings);
