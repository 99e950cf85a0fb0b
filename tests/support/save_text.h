#pragma once

#include <string>

#include "rules/sg_ban.h"

// The record Save writes for this board. Save cannot fail on a string stream; if it does, this
// fails the run (see Fail).
std::string SaveText(const SgBan& ban);
