#pragma once

#include <string>

// Writes, for the cross-check, records that hold all the KIF family keeps (header lines,
// comments, times, an end, variations) as DIR/rich_N.{kif,kifu,ki2,ki2u}, each with
// DIR/rich_N.json: what a reader must find in it. False, with the reason on standard error,
// when a record cannot be written.
bool WriteRichGames(const std::string& dir, int count);
