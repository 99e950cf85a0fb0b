#include "kifu/commands.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <sstream>

#include "fileio/safe_file.h"
#include "kifu/check.h"
#include "kifu/departure.h"
#include "kifu/escape.h"
#include "kifu/formats.h"
#include "kifu/kqv.h"
#include "kifu/loss.h"
#include "kifu/refusal.h"
#include "record/sg_record.h"

namespace {

constexpr char kProgram[] = "rezo-kifu";
// REZO_VERSION is the project's version, given by the build.
constexpr char kVersion[] = "rezo-kifu (REzo) " REZO_VERSION "\n";

constexpr char kHelp[] =
    "Usage: rezo-kifu COMMAND [OPTIONS] FILE...\n"
    "Checks REzo game records (.kqv) and converts them to and from the records other shogi\n"
    "programs read.\n"
    "\n"
    "Commands:\n"
    "  check [--from FORMAT] [--json] FILE...\n"
    "                                  read each record as the board's Open does: for .kqv,\n"
    "                                  every entry and what the replay skips and why; for the\n"
    "                                  other formats, how far it reads and why it stops; and\n"
    "                                  where the game first leaves standard shogi\n"
    "  export [--to FORMAT] [-o OUT | -d DIR] FILE...\n"
    "                                  write the replayed game as kif or ki2 (Shift_JIS),\n"
    "                                  kifu or ki2u (UTF-8), csa, usi or sfen (the final\n"
    "                                  position)\n"
    "  import [--from FORMAT] [-o OUT.kqv | -d DIR] FILE...\n"
    "                                  read a kif, kifu, ki2, ki2u, csa or usi record from\n"
    "                                  the even start into a .kqv record\n"
    "  convert [--from FORMAT] [--to FORMAT] [-o OUT | -d DIR] FILE...\n"
    "                                  read a record in any of these formats or .kqv and\n"
    "                                  write it in another, keeping the names, comments,\n"
    "                                  times, end, variations and start the target holds\n"
    "A FILE '-' is standard input. Format names may be written in any case.\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE  write there (atomically) instead of to standard output ('-');\n"
    "                     never the input itself\n"
    "  -d, --directory DIR\n"
    "                     convert each FILE on its own into DIR, named as the FILE is with the\n"
    "                     format's extension; the exit status is the worst of theirs\n"
    "  --partial          for a damaged input, write the plies before the damage (exit 1)\n"
    "  --help             show this help, or a command's after the command\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 done; 1 entries skipped (check), a damaged record or one that cannot be\n"
    "converted (nothing is written then, unless --partial), out of memory, or output that\n"
    "could not be written; 2 a usage error (an output that is the input among them), a\n"
    "file that cannot be read, a DIR that is not there, or a record from another start\n"
    "bound for .kqv; 128+N ended by signal N (no temporary file is left).\n";

constexpr char kCheckHelp[] =
    "Usage: rezo-kifu check [--from FORMAT] [--json] FILE...\n"
    "Replays each .kqv record exactly as the board's Open does and lists every entry: its\n"
    "line, its five numbers, the move in Japanese notation and, for an entry the replay\n"
    "skips, the reason. Then where the stream failed, whether the count matched, the first\n"
    "ply that standard shogi forbids, and a summary line.\n"
    "A record in another format (kif, kifu, ki2, ki2u, csa, usi or sfen, told by its name\n"
    "unless --from names it) is read as import reads it: the line and reason where the read\n"
    "stops, the first ply that standard shogi forbids, and a summary with its start and the\n"
    "number of moves read.\n"
    "  --json  print the same as one JSON document\n"
    "Exit status: 0 every entry replayed and the record read whole; 1 otherwise; 2 a usage\n"
    "error or a file that cannot be read.\n";

constexpr char kExportHelp[] =
    "Usage: rezo-kifu export [--to FORMAT] [--partial] [-o OUT | -d DIR] FILE...\n"
    "Writes the replayed game of a .kqv record (skipped entries left out, and said on\n"
    "standard error) as FORMAT:\n"
    "  kif   KIF in Shift_JIS with CR LF        kifu  the same in UTF-8\n"
    "  ki2   KI2 in Shift_JIS with CR LF        ki2u  the same in UTF-8\n"
    "  csa   CSA version 2.2                    usi   one line 'position startpos moves ...'\n"
    "  sfen  the final position\n"
    "Without --to the format comes from OUT's extension; a --to that disagrees is refused.\n"
    "A ply the format cannot express (a king drop in usi, a king in hand in sfen) is an error,\n"
    "and nothing is written. A kif, ki2 or csa export of a king captured or dropped is written,\n"
    "with a warning naming the first such ply: other programs may stop there.\n"
    "A record that does not read whole (empty, cut short, not a .kqv record) is an error too.\n"
    "  --partial         write the plies before the damage of such a record, and exit 1\n"
    "  -o, --output OUT  write OUT atomically instead of standard output ('-')\n"
    "  -d, --directory DIR\n"
    "                    write each FILE's game into DIR as NAME.FORMAT (game.kqv gives\n"
    "                    DIR/game.kif); --to is needed then\n"
    "The .kqv record holds the moves alone; 'convert' writes a record of another format with\n"
    "its names, comments, times, end and variations as far as the target holds them.\n";

constexpr char kImportHelp[] =
    "Usage: rezo-kifu import [--from FORMAT] [--partial] [-o OUT.kqv | -d DIR] FILE...\n"
    "Reads a kif, kifu, ki2 or ki2u (UTF-8 when it starts with a byte-order mark or is\n"
    "valid UTF-8, Shift_JIS otherwise), csa or usi record from the even (平手) start, makes\n"
    "every ply on the board and writes the game as a .kqv record. The format comes from the "
    "file's\n"
    "extension unless --from names it. Comments, times, names and variations are ignored\n"
    "('convert' keeps them in the other formats). A record from any other start cannot be\n"
    "a .kqv record: that is an error (exit 2), and nothing is written.\n"
    "The first ply that does not parse or that the board refuses is an error, and nothing is\n"
    "written.\n"
    "  --partial             write the plies before that error (an unpromoted knight on\n"
    "                        file 1 or 9, which standard shogi allows and this board does\n"
    "                        not, among them), and exit 1\n"
    "  -o, --output OUT.kqv  write OUT.kqv atomically instead of standard output ('-')\n"
    "  -d, --directory DIR   write each FILE's game into DIR as NAME.kqv\n";

constexpr char kConvertHelp[] =
    "Usage: rezo-kifu convert [--from FORMAT] [--to FORMAT] [--partial] [-o OUT | -d DIR] "
    "FILE...\n"
    "Reads a record (kif, kifu, ki2, ki2u, csa, usi, sfen or kqv, told by the file's name\n"
    "unless --from names it) and writes it as FORMAT (--to, else the output name's extension),\n"
    "keeping all of it that FORMAT holds: the header, comments, times, the end, variations\n"
    "and a start other than the even one. What FORMAT cannot hold is named on standard error\n"
    "(\"USI keeps no comments; 23 comment lines left out\") and the exit status stays 0. A\n"
    "kqv record holds the moves from the even start alone: a record from another start\n"
    "cannot be one (exit 2). sfen writes the position the game ends in.\n"
    "  --partial         write what was read before the first error, and exit 1\n"
    "  -o, --output OUT  write OUT atomically instead of standard output ('-')\n"
    "  -d, --directory DIR\n"
    "                    write each FILE into DIR as NAME.FORMAT; --to is needed then\n";

// What `import` and `convert` say of a record from another start bound for a .kqv record.
constexpr char kNotEvenForKqv[] =
    "a .kqv record holds games from the even start only, and this one starts from another "
    "position; convert it to kif, csa or usi instead";

struct Options {
  std::string command;
  bool help = false;
  bool json = false;
  bool partial = false;  // write the plies before the damage
  std::string to;
  std::string from;
  std::string output;
  std::string dir;
  std::vector<std::string> files;
};

// Record text and file names in a message are shown escaped, never as terminal controls.
void Say(std::ostream& err, const std::string& where, const std::string& message) {
  err << kProgram << ": " << Printable(where) << (where.empty() ? "" : ": ") << Printable(message)
      << "\n";
}

int Usage(std::ostream& err, const std::string& message) {
  Say(err, "", message);
  err << "Try 'rezo-kifu --help'.\n";
  return 2;
}

// How messages name an input: "-" is standard input.
std::string Shown(const std::string& file) { return file == "-" ? "standard input" : file; }

std::string At(const std::string& file, std::int64_t line) {
  return line > 0 ? Shown(file) + ":" + std::to_string(line) : Shown(file);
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
    } else if (name == "--partial" && o->command != "check") {
      o->partial = true;
    } else if (name == "--to" && (o->command == "export" || o->command == "convert")) {
      target = &o->to;
    } else if (name == "--from" && o->command != "export") {
      target = &o->from;
    } else if ((name == "-o" || name == "--output") && o->command != "check") {
      target = &o->output;
    } else if ((name == "-d" || name == "--directory") && o->command != "check") {
      target = &o->dir;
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

bool ReadStream(std::istream& in, std::string* bytes) {
  bytes->clear();
  char buf[1 << 16];
  while (in.read(buf, sizeof buf) || in.gcount() > 0)
    bytes->append(buf, static_cast<std::size_t>(in.gcount()));
  return !in.bad();
}

// Reads the file, or standard input for "-"; false with the reason.
bool ReadFile(const std::string& path, std::istream& in, std::string* bytes, std::string* why) {
  if (path != "-") return ReadRegularFile(path, bytes, why);
  if (ReadStream(in, bytes)) return true;
  *why = "a read error";
  return false;
}

// Reads a record in a format of its own from the file, or standard input for "-", as a stream:
// memory holds the record, not its text. 2, said, when the file cannot be read; else 0, with
// `read` whether it read whole.
int ReadRecord(Format format, const std::string& path, std::istream& in, Kifu* kifu,
               KifuError* error, bool* read, std::string* why) {
  if (path == "-") {
    *read = ReadKifu(format, in.rdbuf(), kifu, error);
    if (!in.bad()) return 0;
    *why = "a read error";
    return 2;
  }
  why->clear();
  *read = ReadKifuFile(format, path, kifu, error, why);
  return why->empty() ? 0 : 2;
}

bool ReadInput(const std::string& path, std::istream& in, std::string* bytes, std::ostream& err) {
  std::string why;
  if (ReadFile(path, in, bytes, &why)) return true;
  Say(err, Shown(path), "cannot read: " + why);
  return false;
}

// The file an input is, under whichever name it was given ("-" is standard input's).
std::optional<FileIdentity> InputFile(const std::string& input) {
  struct stat info;
  if (::stat(input == "-" ? "/dev/stdin" : input.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{true, info.st_dev, info.st_ino, ""};
}

// Whether an output would replace an input or another output, told by the files the names
// resolve to (a hard or a symbolic link gives one file two names); the clash in `message`.
bool OutputsClash(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs,
                  std::string* message) {
  std::vector<std::optional<FileIdentity>> read;
  for (const std::string& input : inputs) read.push_back(InputFile(input));
  std::vector<std::optional<FileIdentity>> written;
  for (const std::string& output : outputs) {
    FileIdentity id;
    // A target that cannot be told is left to the write, which says why it fails.
    if (output.empty() || output == "-" || !WriteTarget(output, &id)) {
      written.emplace_back();
      continue;
    }
    for (std::size_t j = 0; j < inputs.size(); ++j) {
      if (read[j] && *read[j] == id) {
        *message = "'" + output + "' is the input" +
                   (inputs.size() > 1 ? " " + Shown(inputs[j]) : std::string());
        return true;
      }
    }
    for (std::size_t k = 0; k < written.size(); ++k) {
      if (written[k] && *written[k] == id) {
        *message = "two inputs would both write one file: " + outputs[k] + " and " + output;
        return true;
      }
    }
    written.push_back(id);
  }
  return false;
}

// Runs the work on one input; running out of memory is one line and exit 1, not an abort.
template <typename Work>
int Guarded(const std::string& file, std::ostream& err, Work work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    Say(err, "", "out of memory reading " + Shown(file));
    return 1;
  }
}

// A stream buffer that takes everything and keeps nothing.
class NullBuf : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// What Emit did with a record.
enum class Emitted {
  Written,
  Refused,  // its format cannot write it: nothing written, and the caller says why
  Failed,   // the output could not be written, said (or, for standard output, left to RunKifu)
};

// Writes what `make` makes, in pieces, to standard output, or atomically to the named file: at
// once, or into the batch of a run over many files, which puts it in place with the others.
// `make` answers false, with `error`, when the record cannot be written or the output takes no
// more (error.output). Standard output, or an open stream named as the output, cannot be
// taken back: when the format may refuse a record partway, the record is made into nothing
// first.
Emitted Emit(const std::string& output, SafeBatch* batch, const FileMaker& make, bool partway,
             const KifuError& error, std::ostream& out, std::ostream& err) {
  const bool standard = output.empty() || output == "-";
  NullBuf nothing;
  if (partway && (standard || NamesOpenStream(output)) && !make(&nothing)) return Emitted::Refused;
  if (standard) {
    const bool made = make(out.rdbuf());
    if (made && out.flush()) return Emitted::Written;
    if (!error.output && !made) return Emitted::Refused;
    out.setstate(std::ios::badbit);
    return Emitted::Failed;
  }
  std::string why;
  if (batch != nullptr ? batch->Add(output, make, &why) : WriteFileSafely(output, make, &why))
    return Emitted::Written;
  if (why.empty()) return Emitted::Refused;
  Say(err, output, "cannot write: " + why);
  return Emitted::Failed;
}

// The file in `dir` named as `input` is, with `extension` in place of its own.
std::string OutputIn(const std::string& dir, const std::string& input,
                     const std::string& extension) {
  std::string name = input.substr(input.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return dir + (dir.back() == '/' ? "" : "/") + name + extension;
}

// Converts one input to one output ("" for standard output); the exit status.
using FileJob =
    std::function<int(const std::string& file, const std::string& output, SafeBatch* batch)>;

// With -d DIR each input is converted on its own, into DIR under its own name with
// `extension`, and the status is the worst of theirs; without it the one input goes to -o or
// to standard output. Two inputs that would write one file, or an output that is any input,
// under its own name or through a link, are a usage error, and nothing is written.
int RunEach(const Options& o, const std::string& extension, const FileJob& job, std::ostream& err) {
  std::vector<std::string> outputs;
  if (o.dir.empty()) {
    if (o.files.size() != 1)
      return Usage(err, o.command + " takes one FILE, or several with -d DIR");
    outputs.push_back(o.output);
  } else {
    if (!o.output.empty())
      return Usage(err, "-o names one output; -d DIR names them after the inputs");
    if (o.files.empty()) return Usage(err, o.command + " needs at least one FILE");
    // A folder that is not there is said once, not once for every input.
    struct stat folder;
    const bool there = ::stat(o.dir.c_str(), &folder) == 0;
    if (!there || !S_ISDIR(folder.st_mode)) {
      Say(err, o.dir,
          std::string("cannot write into it: ") + (there ? "not a folder" : std::strerror(errno)));
      return 2;
    }
    std::set<std::string> seen;
    for (const std::string& file : o.files) {
      if (file == "-")
        return Usage(err, "-d DIR names the outputs after the inputs; '-' has no name");
      outputs.push_back(OutputIn(o.dir, file, extension));
      if (!seen.insert(outputs.back()).second)
        return Usage(err, "two inputs would both write " + outputs.back());
    }
  }
  std::string clash;
  if (OutputsClash(o.files, outputs, &clash)) return Usage(err, clash);
  std::unique_ptr<SafeBatch> batch;
  if (!o.dir.empty()) batch = std::make_unique<SafeBatch>();
  int status = 0;
  for (std::size_t i = 0; i < o.files.size(); ++i) {
    const std::string& file = o.files[i];
    status =
        std::max(status, Guarded(file, err, [&] { return job(file, outputs[i], batch.get()); }));
  }
  // The outputs of many files are made durable together once all are written.
  if (batch) {
    for (const SafeBatch::Failure& failure : batch->Commit()) {
      Say(err, failure.path, "cannot write: " + failure.why);
      status = std::max(status, 1);
    }
  }
  return status;
}

// A format the tool reads or writes: one of the record formats, or the board's own .kqv.
struct AnyFormat {
  bool kqv = false;
  Format format = Format::Kif;
};

bool AnyFormatByName(const std::string& name, AnyFormat* format) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == kKqvExtension) {
    *format = {true};
    return true;
  }
  *format = {};
  return FormatByName(name, &format->format);
}

bool AnyFormatByExtension(const std::string& path, AnyFormat* format) {
  if (IsKqvName(path)) {
    *format = {true};
    return true;
  }
  *format = {};
  return FormatByExtension(path, &format->format);
}

std::string AnyFormatName(const AnyFormat& format) {
  return format.kqv ? kKqvExtension : FormatName(format.format);
}

// The report of one file, text or one JSON object, in `shown`; returns the file's status.
int CheckFile(const Options& o, const AnyFormat& format, const std::string& file, std::istream& in,
              std::string* shown, std::ostream& err) {
  std::string bytes;
  std::string why;
  Kifu kifu;
  KifuError error;
  bool whole = false;
  if (format.kqv ? !ReadFile(file, in, &bytes, &why)
                 : ReadRecord(format.format, file, in, &kifu, &error, &whole, &why) != 0) {
    Say(err, Shown(file), "cannot read: " + why);
    if (o.json)
      *shown =
          "{\"file\":" + JsonString(file) + ",\"error\":" + JsonString("cannot read: " + why) + "}";
    return 2;
  }
  std::ostringstream text;
  if (!format.kqv) {
    const RecordCheck check = CheckRecord(format.format, kifu, whole, error);
    if (o.json) {
      WriteRecordCheckJson(file, check, text);
    } else {
      WriteRecordCheckText(Shown(file), check, text);
    }
    *shown = text.str();
    return check.whole ? 0 : 1;
  }
  SgBan ban;
  KqvReport report;
  std::vector<Sashite> plies;
  ReplayKqv(bytes, &ban, &report, &plies);
  if (o.json) {
    WriteCheckJson(file, report, text);
  } else {
    WriteCheckText(Shown(file), report, text);
  }
  *shown = text.str();
  return KqvClean(report) ? 0 : 1;
}

int RunCheck(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
  if (o.files.empty()) return Usage(err, "check needs at least one FILE");
  AnyFormat named;
  if (!o.from.empty() && !AnyFormatByName(o.from, &named))
    return Usage(err, "unknown format '" + o.from + "'");
  int status = 0;
  if (o.json) out << "{\"files\":[";
  for (std::size_t i = 0; i < o.files.size(); ++i) {
    const std::string& file = o.files[i];
    std::string shown;
    // A name of no other format is read as the board's own record, as the board opens it.
    AnyFormat format = named;
    if (o.from.empty() && !AnyFormatByExtension(file, &format)) format = AnyFormat{true};
    status = std::max(
        status, Guarded(file, err, [&] { return CheckFile(o, format, file, in, &shown, err); }));
    if (!o.json) {
      out << shown;
      continue;
    }
    // A JSON report is never empty, so an empty one ran out of memory.
    if (shown.empty())
      shown = "{\"file\":" + JsonString(file) + ",\"error\":\"out of memory reading\"}";
    out << (i ? "," : "") << shown;
  }
  if (o.json) out << "]}\n";
  return status;
}

// The line of the entry that made each ply.
std::vector<KqvLine> PlyLines(const KqvReport& report) {
  std::vector<KqvLine> lines;
  for (const KqvEntry& e : report.entries) {
    if (e.refusal == Refusal::None) lines.push_back(e.line);
  }
  return lines;
}

// The format of an export: --to, else the output name's extension; a pair that disagrees is
// refused rather than writing one format under another's name.
bool ExportFormat(const Options& o, Format* format, std::string* message) {
  Format named = Format::Kif;
  const bool byName = !o.output.empty() && FormatByExtension(o.output, &named);
  if (o.to.empty()) {
    *format = named;
    if (!byName)
      *message =
          "export needs --to FORMAT (kif, kifu, ki2, ki2u, csa, usi or sfen) or an output name "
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

// Other programs stop reading a KIF, KI2 or CSA record at a king captured or dropped (USI and
// SFEN refuse what they cannot say).
// `ply(i)` and `line(i)` give the i-th of `count` plies and its line, so that no copy of a long
// record's plies is made for the look.
template <typename PlyAt, typename LineOf>
void WarnKingDeparture(Format format, std::size_t count, PlyAt ply, LineOf line,
                       const std::string& file, std::ostream& err) {
  if (format == Format::Usi || format == Format::Sfen) return;
  for (std::size_t i = 0; i < count; ++i) {
    const DepartureKind kind = KingDeparture(ply(i));
    if (kind == DepartureKind::None) continue;
    Say(err, At(file, line(i)),
        "warning: ply " + std::to_string(i + 1) + ": " + DepartureText(kind) +
            "; other programs may stop there");
    return;
  }
}

// Says what the replay of a .kqv record skipped and where it was damaged; whether it read
// whole. Like the board's Open, a record that does not read whole is not taken for a game.
bool SayReplay(const Options& o, const std::string& file, const KqvReport& report,
               std::ostream& err) {
  for (const KqvEntry& e : report.entries) {
    if (e.refusal != Refusal::None)
      Say(err, At(file, e.line), std::string("entry skipped, left out: ") + RefusalText(e.refusal));
  }
  if (report.ReadWhole()) return true;
  Say(err, At(file, report.failLine),
      "record damaged: expected " + report.expected + ", found " + report.found +
          (o.partial ? "; the plies before it are written" : "; nothing written"));
  return false;
}

int ExportFile(const Options& o, Format format, const std::string& file, const std::string& output,
               SafeBatch* batch, std::istream& in, std::ostream& out, std::ostream& err) {
  std::string bytes;
  if (!ReadInput(file, in, &bytes, err)) return 2;
  SgBan ban;
  KqvReport report;
  std::vector<Sashite> plies;
  ReplayKqv(bytes, &ban, &report, &plies, false);
  const bool whole = SayReplay(o, file, report, err);
  if (!whole && !o.partial) return 1;
  const std::vector<KqvLine> lines = PlyLines(report);
  KifuError error;
  const auto make = [&](std::streambuf* sink) { return Export(format, plies, ban, sink, &error); };
  const Emitted emitted = Emit(output, batch, make, RefusesPartway(format), error, out, err);
  if (emitted == Emitted::Refused) {
    const KqvLine line = error.ply > 0 ? lines[error.ply - 1] : 0;
    Say(err, At(file, line),
        "ply " + std::to_string(error.ply) + ": " + error.reason + "; nothing written");
    return 1;
  }
  WarnKingDeparture(
      format, plies.size(), [&](std::size_t i) { return plies[i]; },
      [&](std::size_t i) { return lines[i]; }, file, err);
  return whole && emitted == Emitted::Written ? 0 : 1;
}

int RunExport(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
  Format format;
  std::string message;
  if (!ExportFormat(o, &format, &message)) return Usage(err, message);
  const auto job = [&](const std::string& file, const std::string& output, SafeBatch* batch) {
    return ExportFile(o, format, file, output, batch, in, out, err);
  };
  return RunEach(o, std::string(".") + FormatName(format), job, err);
}

// The record's main line as the board saves it, handed on as it is made.
FileMaker KqvMaker(const Kifu& kifu) {
  return [&kifu](std::streambuf* out) { return RecordText(kifu.main.moves, out); };
}

int ImportFile(const Options& o, const std::string& file, const std::string& output,
               SafeBatch* batch, std::istream& in, std::ostream& out, std::ostream& err) {
  Format format;
  if (!o.from.empty()) {
    if (!FormatByName(o.from, &format) || format == Format::Sfen)
      return Usage(err, "unknown format '" + o.from + "' (kif, kifu, ki2, ki2u, csa or usi)");
  } else if (!ImportFormatOf(file, &format)) {
    return Usage(err, "cannot tell the format of '" + Shown(file) + "' from its name; use --from");
  }
  Kifu kifu;
  KifuError error;
  bool imported;
  std::string why;
  if (ReadRecord(format, file, in, &kifu, &error, &imported, &why) != 0) {
    Say(err, Shown(file), "cannot read: " + why);
    return 2;
  }
  if (!kifu.IsEvenStart()) {
    Say(err, Shown(file), kNotEvenForKqv);
    return 2;
  }
  if (!imported) {
    Say(err, At(file, error.line),
        ReadErrorText(error) +
            (o.partial ? "; the plies before it are written" : "; nothing written"));
    if (!o.partial) return 1;
  }
  const Emitted emitted = Emit(output, batch, KqvMaker(kifu), false, KifuError(), out, err);
  return imported && emitted == Emitted::Written ? 0 : 1;
}

int RunImport(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
  const auto job = [&](const std::string& file, const std::string& output, SafeBatch* batch) {
    return ImportFile(o, file, output, batch, in, out, err);
  };
  return RunEach(o, ".kqv", job, err);
}

// The format convert writes: --to, else the output name's extension, as export decides it.
bool ConvertFormat(const Options& o, AnyFormat* format, std::string* message) {
  AnyFormat named;
  const bool byName = !o.output.empty() && AnyFormatByExtension(o.output, &named);
  if (o.to.empty()) {
    *format = named;
    if (!byName)
      *message =
          "convert needs --to FORMAT (kif, kifu, ki2, ki2u, csa, usi, sfen or kqv) or an output "
          "name that ends in one";
    return byName;
  }
  if (!AnyFormatByName(o.to, format)) {
    *message = "unknown format '" + o.to + "'";
    return false;
  }
  if (byName && (named.kqv != format->kqv || (!named.kqv && named.format != format->format))) {
    *message = "--to " + o.to + " but the output name says " + AnyFormatName(named);
    return false;
  }
  return true;
}

// Reads the input in its format into the record; false, said, when it did not read whole; 2
// in `status`, said, when it could not be read.
bool ReadAny(const Options& o, const AnyFormat& format, const std::string& file, std::istream& in,
             Kifu* kifu, int* status, std::ostream& err) {
  *status = 0;
  if (format.kqv) {
    std::string bytes;
    if (!ReadInput(file, in, &bytes, err)) {
      *status = 2;
      return false;
    }
    SgBan ban;
    KqvReport report;
    std::vector<Sashite> plies;
    ReplayKqv(bytes, &ban, &report, &plies, false);
    kifu->main.moves.reserve(plies.size());
    for (const Sashite& te : plies) kifu->main.moves.push_back({te, -1});
    return SayReplay(o, file, report, err);
  }
  KifuError error;
  bool read;
  std::string why;
  if (ReadRecord(format.format, file, in, kifu, &error, &read, &why) != 0) {
    Say(err, Shown(file), "cannot read: " + why);
    *status = 2;
    return false;
  }
  if (read) return true;
  Say(err, At(file, error.line),
      ReadErrorText(error) +
          (o.partial ? "; what was read before it is written" : "; nothing written"));
  return false;
}

int ConvertFile(const Options& o, const AnyFormat& to, const std::string& file,
                const std::string& output, SafeBatch* batch, std::istream& in, std::ostream& out,
                std::ostream& err) {
  AnyFormat from;
  if (!o.from.empty()) {
    if (!AnyFormatByName(o.from, &from)) return Usage(err, "unknown format '" + o.from + "'");
  } else if (!AnyFormatByExtension(file, &from)) {
    return Usage(err, "cannot tell the format of '" + Shown(file) + "' from its name; use --from");
  }
  Kifu kifu;
  int status;
  const bool whole = ReadAny(o, from, file, in, &kifu, &status, err);
  if (status != 0) return status;
  if (!whole && !o.partial) return 1;
  KifuLoss loss;
  Emitted emitted;
  KifuError error;
  if (to.kqv) {
    if (!kifu.IsEvenStart()) {
      Say(err, Shown(file), kNotEvenForKqv);
      return 2;
    }
    loss = MovesOnlyLoss(kifu);
    emitted = Emit(output, batch, KqvMaker(kifu), false, error, out, err);
  } else {
    const auto make = [&](std::streambuf* sink) {
      return WriteKifu(to.format, kifu, sink, &error, &loss);
    };
    emitted = Emit(output, batch, make, RefusesPartway(to.format), error, out, err);
    if (emitted == Emitted::Refused) {
      Say(err, Shown(file),
          (error.ply > 0 ? "ply " + std::to_string(error.ply) + ": " : std::string()) +
              error.reason + "; nothing written");
      return 1;
    }
    const std::vector<KifuMove>& moves = kifu.main.moves;
    WarnKingDeparture(
        to.format, moves.size(), [&](std::size_t i) { return moves[i].te; },
        [](std::size_t) { return KqvLine{0}; }, file, err);
  }
  // What the format left out is known once the record is made.
  if (!error.output) {
    // Only the moves-only formats keep no header at all.
    const bool keepsHeader = !to.kqv && to.format != Format::Usi && to.format != Format::Sfen;
    const std::string title = to.kqv ? "KQV" : FormatTitle(to.format);
    for (const std::string& message : LossMessages(title, keepsHeader, kifu, loss))
      Say(err, Shown(file), message);
  }
  return whole && emitted == Emitted::Written ? 0 : 1;
}

int RunConvert(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
  AnyFormat to;
  std::string message;
  if (!ConvertFormat(o, &to, &message)) return Usage(err, message);
  const auto job = [&](const std::string& file, const std::string& output, SafeBatch* batch) {
    return ConvertFile(o, to, file, output, batch, in, out, err);
  };
  return RunEach(o, "." + AnyFormatName(to), job, err);
}

int Dispatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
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
  if (command != "check" && command != "export" && command != "import" && command != "convert")
    return Usage(err, "unknown command '" + command + "'");
  Options o;
  o.command = command;
  std::string message;
  if (!ParseOptions(args, &o, &message)) return Usage(err, message);
  if (o.help) {
    out << (command == "check"    ? kCheckHelp
            : command == "export" ? kExportHelp
            : command == "import" ? kImportHelp
                                  : kConvertHelp);
    return 0;
  }
  if (command == "check") return RunCheck(o, in, out, err);
  if (command == "export") return RunExport(o, in, out, err);
  if (command == "convert") return RunConvert(o, in, out, err);
  return RunImport(o, in, out, err);
}

}  // namespace

int RunKifu(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) {
  errno = 0;  // so that a failing standard output can give its reason
  const int status = Dispatch(args, in, out, err);
  out.flush();
  if (out) return status;
  const int reason = errno;
  Say(err, "",
      std::string("cannot write standard output") +
          (reason ? ": " + std::string(std::strerror(reason)) : ""));
  return status == 0 ? 1 : status;
}

int RunKifu(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunKifu(args, std::cin, out, err);
}
