#include "ui/sg_args.h"

#include <vector>

namespace {

constexpr char kHelp[] =
    "Usage: rezo [FILE]\n"
    "A shogi board for two players sharing one window. FILE, a game record (.kqv, or .kif,\n"
    ".kifu, .ki2, .ki2u, .csa or .usi from other shogi programs), is opened at start.\n"
    "\n"
    "  --help     show this help\n"
    "  --version  show the version\n";
// REZO_VERSION is the project's version, given by the build.
constexpr char kVersion[] = "rezo (REzo) " REZO_VERSION "\n";

int Usage(std::ostream& err, const std::string& message) {
  err << "rezo: " << message << "; try 'rezo --help'\n";
  return 2;
}

}  // namespace

int ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                     std::string* file) {
  std::vector<std::string> files;
  bool endOfOptions = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (endOfOptions || a.size() < 2 || a[0] != '-') {
      files.push_back(a);
    } else if (a == "--") {
      endOfOptions = true;
    } else if (a == "--help") {
      out << kHelp;
      return 0;
    } else if (a == "--version") {
      out << kVersion;
      return 0;
    } else {
      return Usage(err, "unknown option '" + a + "'");
    }
  }
  if (files.size() > 1) return Usage(err, "more than one FILE");
  file->assign(files.empty() ? "" : files.front());
  return -1;
}
