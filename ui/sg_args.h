#pragma once

// The board's command line: `rezo [FILE]`, `rezo --help`, `rezo --version`. It is read before
// any window exists; Qt never sees it.

#include <ostream>
#include <string>

// Reads the words after the program's name. Returns -1 when the board is to start, `file` then
// holding the record named (or empty); otherwise the exit status, the help or version written
// to `out` (0) or a one-line usage error to `err` (2).
int ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                     std::string* file);
