#pragma once

// The match dialog's last settings, kept for the next match in the board's settings file
// (ui/sg_settings.h), under "match/".

#include "ui/sg_match.h"

// The settings last remembered; false, with `settings` untouched, before the first. A value the
// file holds damaged gives the one `settings` had.
bool RecallMatchSettings(MatchSettings* settings);
void RememberMatchSettings(const MatchSettings& settings);
// Forgets them, as if no match had been started (tests start from there).
void ForgetMatchSettings();
