#pragma once

#include <ostream>
#include <string>
#include <vector>

// The rezo-kifu command line: `check`, `export` and `import`. Data goes to `out`, diagnostics
// to `err` as "rezo-kifu: FILE:LINE: message". Returns the exit status: 0 done, 1 a record with
// skipped entries or damage (check) or one that could not be converted, 2 a usage error or a
// file that cannot be read.
int RunKifu(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
