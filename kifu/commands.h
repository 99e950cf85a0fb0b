#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

// The rezo-kifu command line: `check`, `export` and `import`. A FILE "-" is read from `in`.
// Data goes to `out`, diagnostics to `err` as "rezo-kifu: FILE:LINE: message". Returns the exit
// status: 0 done, 1 a record with skipped entries or damage (check), one that could not be
// converted, out of memory or an `out` that failed, 2 a usage error or a file that cannot be
// read.
int RunKifu(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err);
// The same with standard input as `in`.
int RunKifu(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
