#pragma once

#include <ostream>
#include <string>

#include "kifu/kqv.h"

// The reports of `rezo-kifu check`: every entry with its line, numbers, move and, when the
// replay skipped it, why; where the stream failed; whether the count matched; the first
// departure from standard shogi; a summary line.

// Whether the record replayed every entry and was read whole with a matching count.
bool KqvClean(const KqvReport& report);

// Lines "NAME:LINE: ..." and a closing summary "NAME: ...".
void WriteCheckText(const std::string& name, const KqvReport& report, std::ostream& out);

// One JSON object for the file (the caller puts the objects of all files in one document).
void WriteCheckJson(const std::string& name, const KqvReport& report, std::ostream& out);
