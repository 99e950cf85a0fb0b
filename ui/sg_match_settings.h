#pragma once

// The match dialog's last settings, kept for the next match. They last for the program's run;
// these two calls are the one place that would give them a settings file.

#include "ui/sg_match.h"

// The settings last remembered; false, with `settings` untouched, before the first.
bool RecallMatchSettings(MatchSettings* settings);
void RememberMatchSettings(const MatchSettings& settings);
// Forgets them, as if no match had been started (tests start from there).
void ForgetMatchSettings();
