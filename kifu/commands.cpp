#include "kifu/commands.h"

#include <sstream>

#include "kifu/check.h"
#include "kifu/departure.h"
#include "kifu/files.h"
#include "kifu/formats.h"
#include "kifu/kqv.h"
#include "kifu/refusal.h"

namespace {

constexpr char kProgram[] = "rezo-kifu";
constexpr char kVersion[] = "rezo-kifu (REzo) 0.10\n";

constexpr char kHelp[] =
    "Usage: rezo-kifu COMMAND [OPTIONS] FILE...\n"
    "Checks REzo game records (.kqv) and converts them to and from the records other shogi\n"
    "programs read.\n"
    "\n"
    "Commands:\n"
    "  check [--json] FILE...          replay each record as the board's Open does and list\n"
    "                                  every entry, what the replay skips and why, and where\n"
    "                                  the game first leaves standard shogi\n"
    "  export [--to FORMAT] [-o OUT] FILE\n"
    "                                  write the replayed game as kif (Shift_JIS), kifu\n"
    "                                  (UTF-8), csa, usi or sfen (the final position)\n"
    "  import [--from FORMAT] [-o OUT.kqv] FILE\n"
    "                                  read a kif, kifu, csa or usi record from the even\n"
    "                                  start into a .kqv record\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE  write there (atomically) instead of to standard output\n"
    "  --help             show this help, or a command's after the command\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 done; 1 entries skipped, a damaged record, or a record that cannot be\n"
    "converted (nothing is written then); 2 a usage error or a file that cannot be read.\n";

constexpr char kCheckHelp[] =
    "Usage: rezo-kifu check [--json] FILE...\n"
    "Replays each .kqv record exactly as the board's Open does and lists every entry: its\n"
    "line, its five numbers, the move in Japanese notation and, for an entry the replay\n"
    "skips, the reason. Then where the stream failed, whether the count matched, the first\n"
    "ply that standard shogi forbids, and a summary line.\n"
    "  --json  print the same as one JSON document\n"
    "Exit status: 0 every entry replayed and the record read whole; 1 otherwise; 2 a usage\n"
    "error or a file that cannot be read.\n";

constexpr char kExportHelp[] =
    "Usage: rezo-kifu export [--to FORMAT] [-o OUT] FILE\n"
    "Writes the replayed game of a .kqv record (skipped entries left out, and said on\n"
    "standard error) as FORMAT:\n"
    "  kif   KIF in Shift_JIS with CR LF        kifu  the same in UTF-8\n"
    "  csa   CSA version 2.2                    usi   one line 'position startpos moves ...'\n"
    "  sfen  the final position\n"
    "Without --to the format comes from OUT's extension; a --to that disagrees is refused.\n"
    "A ply the format cannot express (a king drop in usi, a king in hand in sfen) is an error,\n"
    "and nothing is written. A kif or csa export of a king captured or dropped is written,\n"
    "with a warning naming the first such ply: other programs may stop there.\n"
    "  -o, --output OUT  write OUT atomically instead of standard output\n";

constexpr char kImportHelp[] =
    "Usage: rezo-kifu import [--from FORMAT] [-o OUT.kqv] FILE\n"
    "Reads a kif or kifu (UTF-8 when it starts with a byte-order mark or is valid UTF-8,\n"
    "Shift_JIS otherwise), csa or usi record from the even (平手) start, makes every ply on\n"
    "the board and writes the game as a .kqv record. The format comes from the file's\n"
    "extension unless --from names it. Comments, times, names and variations are ignored.\n"
    "The first ply that does not parse or that the board refuses is an error, and nothing is\n"
    "written.\n"
    "  -o, --output OUT.kqv  write OUT.kqv atomically instead of standard output\n";

struct Options {
  std::string command;
  bool help = false;
  bool json = false;
  std::string to;
  std::string from;
  std::string output;
  std::vector<std::string> files;
};

void Say(std::ostream& err, const std::string& where, const std::string& message) {
  err << kProgram << ": " << where << (where.empty() ? "" : ": ") << message << "\n";
}

int Usage(std::ostream& err, const std::string& message) {
  Say(err, "", message);
  err << "Try 'rezo-kifu --help'.\n";
  return 2;
}

std::string At(const std::string& file, int line) {
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

// Parses the words after the command; false with the message on a usage error.
bool ParseOptions(const std::vector<std::string>& args, Options* o, std::string* message) {
  bool endOfOptions = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (endOfOptions || a.empty() || a[0] != '-' || a == "-") {
      o->files.push_back(a);
      continue;
    }
    std::string name = a;
    std::string value;
    bool hasValue = false;
    const std::size_t eq = a.find('=');
    if (a.compare(0, 2, "--") == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      hasValue = true;
    }
    std::string* target = nullptr;
    if (name == "--") {
      endOfOptions = true;
    } else if (name == "--help") {
      o->help = true;
    } else if (name == "--json" && o->command == "check") {
      o->json = true;
    } else if (name == "--to" && o->command == "export") {
      target = &o->to;
    } else if (name == "--from" && o->command == "import") {
      target = &o->from;
    } else if ((name == "-o" || name == "--output") && o->command != "check") {
      target = &o->output;
    } else {
      *message = "unknown option '" + a + "' for " + o->command;
      return false;
    }
    if (target == nullptr) continue;
    if (!hasValue) {
      if (++i >= args.size()) {
        *message = "option '" + name + "' needs a value";
        return false;
      }
      value = args[i];
    }
    *target = value;
  }
  return true;
}

bool ReadInput(const std::string& path, std::string* bytes, std::ostream& err) {
  std::string why;
  if (ReadWholeFile(path, bytes, &why)) return true;
  Say(err, path, "cannot read: " + why);
  return false;
}

// Writes to standard output, or atomically to the named file.
int Emit(const Options& o, const std::string& data, std::ostream& out, std::ostream& err) {
  if (o.output.empty() || o.output == "-") {
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.flush();
    return out ? 0 : 1;
  }
  std::string why;
  if (WriteFileAtomically(o.output, data, &why)) return 0;
  Say(err, o.output, "cannot write: " + why);
  return 1;
}

int RunCheck(const Options& o, std::ostream& out, std::ostream& err) {
  if (o.files.empty()) return Usage(err, "check needs at least one FILE");
  int status = 0;
  if (o.json) out << "{\"files\":[";
  bool first = true;
  for (const std::string& file : o.files) {
    std::string bytes;
    if (o.json) out << (first ? "" : ",");
    first = false;
    std::string why;
    if (!ReadWholeFile(file, &bytes, &why)) {
      Say(err, file, "cannot read: " + why);
      if (o.json)
        out << "{\"file\":" << JsonString(file)
            << ",\"error\":" << JsonString("cannot read: " + why) << "}";
      status = 2;
      continue;
    }
    SgBan ban;
    KqvReport report;
    std::vector<Sashite> plies;
    ReplayKqv(bytes, &ban, &report, &plies);
    if (o.json) {
      WriteCheckJson(file, report, out);
    } else {
      WriteCheckText(file, report, out);
    }
    if (!KqvClean(report) && status == 0) status = 1;
  }
  if (o.json) out << "]}\n";
  return status;
}

// The line of the entry that made each ply.
std::vector<int> PlyLines(const KqvReport& report) {
  std::vector<int> lines;
  for (const KqvEntry& e : report.entries) {
    if (e.refusal == Refusal::None) lines.push_back(e.line);
  }
  return lines;
}

// The format of an export: --to, else the output name's extension; a pair that disagrees is
// refused rather than writing one format under another's name.
bool ExportFormat(const Options& o, Format* format, std::string* message) {
  Format named;
  const bool byName = !o.output.empty() && FormatByExtension(o.output, &named);
  if (o.to.empty()) {
    *format = named;
    if (!byName)
      *message =
          "export needs --to FORMAT (kif, kifu, csa, usi or sfen) or an output name "
          "that ends in one";
    return byName;
  }
  if (!FormatByName(o.to, format)) {
    *message = "unknown format '" + o.to + "'";
    return false;
  }
  if (byName && named != *format) {
    *message = "--to " + o.to + " but the output name says " + FormatName(named);
    return false;
  }
  return true;
}

// Other programs stop reading a KIF or CSA record at a king captured or dropped.
void WarnKingDeparture(Format format, const std::vector<Sashite>& plies,
                       const std::vector<int>& lines, const std::string& file, std::ostream& err) {
  if (format != Format::Kif && format != Format::Kifu && format != Format::Csa) return;
  for (std::size_t i = 0; i < plies.size(); ++i) {
    const DepartureKind kind = KingDeparture(plies[i]);
    if (kind == DepartureKind::None) continue;
    Say(err, At(file, lines[i]),
        "warning: ply " + std::to_string(i + 1) + ": " + DepartureText(kind) +
            "; other programs may stop there");
    return;
  }
}

int RunExport(const Options& o, std::ostream& out, std::ostream& err) {
  Format format;
  std::string message;
  if (!ExportFormat(o, &format, &message)) return Usage(err, message);
  if (o.files.size() != 1) return Usage(err, "export takes one FILE");
  const std::string& file = o.files[0];
  std::string bytes;
  if (!ReadInput(file, &bytes, err)) return 2;
  SgBan ban;
  KqvReport report;
  std::vector<Sashite> plies;
  ReplayKqv(bytes, &ban, &report, &plies, false);
  for (const KqvEntry& e : report.entries) {
    if (e.refusal != Refusal::None)
      Say(err, At(file, e.line), std::string("entry skipped, left out: ") + RefusalText(e.refusal));
  }
  if (!report.ReadWhole())
    Say(err, At(file, report.failLine),
        "record damaged: expected " + report.expected + ", found " + report.found +
            "; the plies before it are written");
  std::string data;
  KifuError error;
  const std::vector<int> lines = PlyLines(report);
  if (!Export(format, plies, ban, &data, &error)) {
    const int line = error.ply > 0 ? lines[error.ply - 1] : 0;
    Say(err, At(file, line),
        "ply " + std::to_string(error.ply) + ": " + error.reason + "; nothing written");
    return 1;
  }
  WarnKingDeparture(format, plies, lines, file, err);
  return Emit(o, data, out, err);
}

int RunImport(const Options& o, std::ostream& out, std::ostream& err) {
  if (o.files.size() != 1) return Usage(err, "import takes one FILE");
  const std::string& file = o.files[0];
  Format format;
  if (!o.from.empty()) {
    if (!FormatByName(o.from, &format) || format == Format::Sfen)
      return Usage(err, "unknown format '" + o.from + "' (kif, kifu, csa or usi)");
  } else if (!FormatByExtension(file, &format) || format == Format::Sfen) {
    return Usage(err, "cannot tell the format of '" + file + "' from its name; use --from");
  }
  std::string bytes;
  if (!ReadInput(file, &bytes, err)) return 2;
  SgBan ban;
  KifuError error;
  if (!Import(format, bytes, &ban, &error)) {
    std::string message = error.reason;
    if (error.ply > 0) message = "ply " + std::to_string(error.ply) + ": " + message;
    if (!error.text.empty()) message += ": \"" + error.text + "\"";
    Say(err, At(file, error.line), message + "; nothing written");
    return 1;
  }
  std::ostringstream record;
  ban.Save(record);
  return Emit(o, record.str(), out, err);
}

}  // namespace

int RunKifu(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return Usage(err, "no command given");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h") {
    out << kHelp;
    return 0;
  }
  if (command == "--version") {
    out << kVersion;
    return 0;
  }
  if (command != "check" && command != "export" && command != "import")
    return Usage(err, "unknown command '" + command + "'");
  Options o;
  o.command = command;
  std::string message;
  if (!ParseOptions(args, &o, &message)) return Usage(err, message);
  if (o.help) {
    out << (command == "check" ? kCheckHelp : command == "export" ? kExportHelp : kImportHelp);
    return 0;
  }
  if (command == "check") return RunCheck(o, out, err);
  if (command == "export") return RunExport(o, out, err);
  return RunImport(o, out, err);
}
