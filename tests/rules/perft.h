#pragma once

#include <cstdint>

#include "rules/sg_ban.h"

// Counts the positions `depth` plies below this one. A ply is every board move CheckMove allows,
// once for each promotion choice it leaves, and, for each kind in the mover's hand, a drop onto
// every square Drop accepts. Each ply is taken back with Undo, so the board ends as it began
// (up to the order of the hands).
std::int64_t Perft(SgBan& ban, int depth);
