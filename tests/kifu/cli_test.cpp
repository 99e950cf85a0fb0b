/*
 * Runs the rezo-kifu command line inside the test process and compares its exit status, standard
 * output and standard error with exact or partial expected text. Arguments go through a small
 * helper to RunKifu with string streams for the three standard streams, while the files named in
 * the arguments are real ones in a temporary directory made afresh for each test. The expected
 * statuses are 0 for work done, 1 for a damaged record or a failed output, and 2 for cases such as
 * bad arguments or unreadable input. Many tests also list the directory or reread an old target
 * afterwards, to show that a refused run left neither a temporary file nor a changed one. Signal
 * handling is tried in a forked child, because there the handler ends the process.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fileio/interrupt.h"
#include "kifu/commands.h"
#include "tests/kifu/fixtures.h"

namespace {

// The two output streams are kept apart, so a test can demand that one is empty while it inspects
// the other.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// The tool runs in this process, so a crash in it takes the test program down too. The input text
// is what the tool reads when an argument is "-"; by default it is empty and reads as end of file
// at once.
Outcome Kifu(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunKifu(args, in, out, err);
  return {status, out.str(), err.str()};
}

// GoogleTest builds a new fixture object for each test, so each has a directory of its own and
// names such as game.kqv can be reused without clashes.
class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/rezo-kifu-test-XXXXXX";
    // A fatal failure here makes GoogleTest skip the test body, so no test runs with an empty dir,
    // which would turn its paths into names under the root.
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  // remove_all deletes links and pipes themselves without following or opening them, so the tests
  // may leave both behind.
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Binary mode keeps the CR LF pairs as given. The temporary stream closes at the end of its
  // statement, so the bytes are in the file before the path is returned. An existing file is
  // overwritten, and a name such as sub/a.kqv needs its folder made first.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // A file that cannot be opened reads as an empty string, so an expected "" does not show that
  // the file exists; tests for absence use Exists instead.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // access follows links, so a link whose target is absent counts as not existing.
  static bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }
  // Lists the top level of the directory only, with links, pipes and folders included, so a
  // forgotten temporary file shows up in the count or the list. Directory order is unspecified,
  // hence the sort.
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir;
};

TEST_F(Cli, HelpVersionAndUsageErrors) {
  EXPECT_EQ(Kifu({"--help"}).status, 0);
  EXPECT_NE(Kifu({"--help"}).out.find("Usage: rezo-kifu COMMAND"), std::string::npos);
  // The neighbouring literals are joined at compile time, so REZO_VERSION has to be a string
  // literal.
  EXPECT_EQ(Kifu({"--version"}).out, "rezo-kifu (REzo) " REZO_VERSION "\n");
  for (const char* command : {"check", "export", "import", "convert"}) {
    const Outcome help = Kifu({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_NE(help.out.find(std::string("Usage: rezo-kifu ") + command), std::string::npos);
  }
  // The cases run from no command at all, through an unknown command, a missing file and an option
  // of another command, to a format that is absent, unknown or without its value. The last two are
  // an extension that names no format and a format that import does not take.
  const std::vector<std::vector<std::string>> usage = {
      {},
      {"frobnicate"},
      {"check"},
      {"check", "--to", "kif", "a.kqv"},
      {"export", "a.kqv"},
      {"export", "--to", "ki3", "a.kqv"},
      {"export", "--to"},
      {"import", "game.txt"},
      {"import", "--from", "sfen", "a.sfen"},
  };
  for (const auto& args : usage) {
    const Outcome r = Kifu(args);
    EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
    // rfind with position 0 can match at the very start only, which makes it a test for a prefix.
    // The same form is used throughout these tests.
    EXPECT_EQ(r.err.rfind("rezo-kifu: ", 0), 0u) << r.err;
    // The files named above do not exist, and an unreadable file gives status 2 as well. The hint
    // is what shows that the arguments themselves were refused.
    EXPECT_NE(r.err.find("Try 'rezo-kifu --help'."), std::string::npos);
  }
}

TEST_F(Cli, CheckExitStatus) {
  const std::string clean = Write("clean.kqv", kWorkedRecord);
  // A record is a header line, a count, then one entry per line. This count is right, but the
  // entry takes the pawn on 7g two squares ahead to 7e, so it is skipped.
  const std::string skipped = Write("skipped.kqv", "# \r\n1\r\n6 6 6 4 0\r\n");
  // The entry is a good one, but the count announces three and the text ends after one.
  const std::string damaged = Write("damaged.kqv", "# \r\n3\r\n6 6 6 5 0\r\n");
  EXPECT_EQ(Kifu({"check", clean}).status, 0);
  EXPECT_EQ(Kifu({"check", skipped}).status, 1);
  // One bad file decides the status of the whole run, even after a good one.
  EXPECT_EQ(Kifu({"check", clean, damaged}).status, 1);
  const Outcome missing = Kifu({"check", clean, dir + "/none.kqv"});
  // An unreadable file gives 2, which sets it apart from a damaged one.
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            "rezo-kifu: " + dir + "/none.kqv: cannot read: No such file or directory\n");
  const Outcome json = Kifu({"check", "--json", clean, skipped});
  // The reports of both files sit in one JSON array, opened once and closed once, so the output is
  // a single document.
  EXPECT_EQ(json.out.rfind("{\"files\":[{\"file\":", 0), 0u);
  EXPECT_EQ(json.out.substr(json.out.size() - 3), "]}\n");
}

TEST_F(Cli, ExportWritesAtomicallyAndReportsSkippedEntries) {
  const std::string in = Write("game.kqv", "# \r\n6\r\n6 6 6 5 0\r\n6 6 6 5 0\r\n" +
                                               kWorkedRecord.substr(kWorkedRecord.find("2 2 2 3")));
  const std::string out = dir + "/game.usi";
  // The old file is given mode 0640, which differs from the 0644 a new file gets under the common
  // umask of 022. A replacement that did not copy the mode would therefore show.
  Write("game.usi", "old");
  ::chmod(out.c_str(), 0640);
  const Outcome r = Kifu({"export", "--to", "usi", "-o", out, in});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "rezo-kifu: " + in +
                       ":4: entry skipped, left out: no piece of the side to move on the origin\n");
  EXPECT_EQ(Read(out), "position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e\n");
  struct stat st;
  ASSERT_EQ(::stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's permissions
  EXPECT_EQ(Files().size(), 2u);        // no temporary file left behind
}

TEST_F(Cli, ExportErrorNamesThePlyAndWritesNothing) {
  const std::string in =
      Write("king.kqv",
            "# \r\n7\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n7 7 2 2 0\r\n7 1 6 1 0\r\n2 2 4 0 0\r\n"
            "6 1 7 1 0\r\n9 0 4 4 0\r\n");
  const std::string out = dir + "/king.usi";
  // This call also covers the spelling of long options with an equals sign.
  const Outcome r = Kifu({"export", "--to=usi", "--output=" + out, in});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "rezo-kifu: " + in + ":9: ply 7: a king drop has no USI form; nothing written\n");
  EXPECT_FALSE(Exists(out));
  // The same record succeeds as KIF, so the refusal comes from the target format and not from the
  // record.
  EXPECT_EQ(Kifu({"export", "--to", "kif", "-o", dir + "/king.kif", in}).status, 0);
}

TEST_F(Cli, ImportRoundTripAndErrorsWriteNothing) {
  const std::string usi = Write("w.usi", "position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e\n");
  const std::string kqv = dir + "/w.kqv";
  EXPECT_EQ(Kifu({"import", "-o", kqv, usi}).status, 0);
  EXPECT_EQ(Read(kqv), kWorkedRecord);
  // Without -o the result goes to standard output, with the same bytes as the file.
  EXPECT_EQ(Kifu({"import", "--from", "usi", usi}).out, kWorkedRecord);

  const std::string bad =
      Write("bad.kif", "手合割：平手\r\n   1 ７六歩(77)\r\n   2 ３四猫(33)\r\n");
  const Outcome r = Kifu({"import", "-o", dir + "/bad.kqv", bad});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "rezo-kifu: " + bad +
                       ":3: an unknown piece name: \"   2 ３四猫(33)\"; nothing written\n");
  EXPECT_FALSE(Exists(dir + "/bad.kqv"));
  EXPECT_EQ(Kifu({"import", dir + "/none.csa"}).status, 2);
}

TEST_F(Cli, WriteFailureLeavesTheOldFile) {
  const std::string in = Write("game.kqv", kWorkedRecord);
  // The parent folder is absent, so the output cannot be created. That is a failed write with
  // status 1, unlike an input that cannot be read, which gives 2.
  const Outcome r = Kifu({"export", "--to", "csa", "-o", dir + "/no/such/dir/game.csa", in});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write: No such file or directory"), std::string::npos);
}

TEST_F(Cli, OutputThroughALinkReplacesItsTargetAndPipesAreRefused) {
  const std::string in = Write("game.kqv", kWorkedRecord);
  const std::string target = Write("target.usi", "old");
  const std::string link = dir + "/link.usi";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  EXPECT_EQ(Kifu({"export", "--to", "usi", "-o", link, in}).status, 0);
  struct stat st;
  // lstat looks at the link itself. Renaming a finished file onto the name of the link would have
  // replaced the link and left target.usi with its old text, so the output has to go to the
  // resolved path.
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Read(target), "position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e\n");

  const std::string pipe = dir + "/pipe.usi";
  // Nothing reads from this pipe, so an ordinary open for writing would block and hang the test.
  // The refusal has to come from the type of the file before such an open.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const Outcome r = Kifu({"export", "--to", "usi", "-o", pipe, in});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "rezo-kifu: " + pipe + ": cannot write: not a regular file\n");
  ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(Files().size(), 4u);  // game, target, link and pipe: no temporary file left
}

TEST_F(Cli, ExportTakesTheFormatFromTheOutputName) {
  const std::string in = Write("game.kqv", kWorkedRecord);
  EXPECT_EQ(Kifu({"export", "-o", dir + "/a.kifu", in}).status, 0);
  // The name .kifu stands for the UTF-8 form, so the header matches the bytes of this source file.
  EXPECT_EQ(Read(dir + "/a.kifu").rfind("手合割：平手\r\n", 0), 0u);  // UTF-8
  // kif and kifu are two formats with different encodings, so a disagreement between the option
  // and the name is refused and neither of them wins.
  const Outcome conflict = Kifu({"export", "--to", "kif", "-o", dir + "/b.kifu", in});
  EXPECT_EQ(conflict.status, 2);
  EXPECT_NE(conflict.err.find("--to kif but the output name says kifu"), std::string::npos)
      << conflict.err;
  EXPECT_FALSE(Exists(dir + "/b.kifu"));
  // An unknown extension is an error only while it is the sole hint of the format; the next call
  // names the format and writes to the same path.
  EXPECT_EQ(Kifu({"export", "-o", dir + "/c.txt", in}).status, 2);
  EXPECT_EQ(Kifu({"export", "--to", "csa", "-o", dir + "/c.txt", in}).status, 0);
  EXPECT_EQ(Read(dir + "/c.txt").rfind("V2.2\n", 0), 0u);
}

// Other programs stop reading at a king captured or dropped; the export says where.
TEST_F(Cli, ExportOfAGameBeyondStandardShogiNamesTheFirstSuchPly) {
  const std::string in =
      Write("king.kqv",
            "# \r\n7\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n7 7 2 2 0\r\n7 1 6 1 0\r\n2 2 4 0 0\r\n"
            "6 1 7 1 0\r\n9 0 4 4 0\r\n");
  for (const char* format : {"kif", "csa"}) {
    const Outcome r = Kifu({"export", "--to", format, "-o", dir + "/king." + format, in});
    EXPECT_EQ(r.status, 0) << format;
    EXPECT_EQ(r.err, "rezo-kifu: " + in +
                         ":7: warning: ply 5: a king captured; other programs may stop there\n")
        << format;
  }
  // An ordinary game must give no warning at all.
  EXPECT_EQ(
      Kifu({"export", "--to", "kif", "-o", dir + "/w.kif", Write("w.kqv", kWorkedRecord)}).err, "");
}

// A record that does not read whole: empty, cut inside an entry, a KIF given by mistake,
// random bytes.
const char* const kDamaged[] = {"", "# \r\n5\r\n6 6 6 5 0\r\n2 2 2",
                                "手合割：平手\r\n   1 ７六歩(77)\r\n", "\x8f\x01zz\xff 17 -3 \x1b"};

TEST_F(Cli, ExportOfADamagedRecordWritesNothing) {
  // The old text is the witness here: if the target were opened for writing before the record is
  // read whole, it would already be gone.
  const std::string out = Write("good.kif", "old");
  for (const char* bytes : kDamaged) {
    const std::string in = Write("trunc.kqv", bytes);
    const Outcome r = Kifu({"export", "--to", "kif", "-o", out, in});
    EXPECT_EQ(r.status, 1) << bytes;
    EXPECT_NE(r.err.find("record damaged"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing written"), std::string::npos) << r.err;
    EXPECT_EQ(Read(out), "old") << bytes;
    // Bytes sent to standard output cannot be taken back, so the empty output shows that the
    // record is judged before anything is printed.
    const Outcome sfen = Kifu({"export", "--to", "sfen", in});
    EXPECT_EQ(sfen.status, 1) << bytes;
    EXPECT_EQ(sfen.out, "") << bytes;
  }
  // The two files are trunc.kqv, rewritten in each round, and good.kif.
  EXPECT_EQ(Files().size(), 2u);
}

TEST_F(Cli, PartialWritesThePliesBeforeTheDamage) {
  // This sample announces five entries, holds one whole entry and breaks off inside the second, so
  // one ply can be kept.
  const std::string in = Write("trunc.kqv", kDamaged[1]);
  const Outcome r = Kifu({"export", "--partial", "--to", "usi", in});
  // Keeping part of a game still counts as a failure, so a script can tell it from a whole export.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "position startpos moves 7g7f\n");
  EXPECT_NE(r.err.find("the plies before it are written"), std::string::npos) << r.err;

  // The fourth move takes a pawn backwards from 3d to 3c, so three plies are kept. The count in
  // the new record is 3, the number of plies written and not the number given.
  const std::string bad = Write("bad.usi", "position startpos moves 7g7f 3c3d 7f7e 3d3c\n");
  const std::string kqv = dir + "/bad.kqv";
  const Outcome i = Kifu({"import", "--partial", "-o", kqv, bad});
  EXPECT_EQ(i.status, 1);
  EXPECT_EQ(Read(kqv), "# \r\n3\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n6 5 6 4 0\r\n");
  EXPECT_NE(i.err.find("ply 4: refused"), std::string::npos) << i.err;
}

TEST_F(Cli, OutputNamingTheInputIsRefused) {
  const std::string csa = Write("game.csa", "V2.2\nPI\n+\n+7776FU\n'a comment\n");
  const std::string kqv = Write("g.kqv", kWorkedRecord);
  const std::string other = dir + "/other.kqv";
  // A hard link is a second name for the same file. Comparing paths as text would miss it, just as
  // it would miss the "/./" spelling in the last case, so the input and output have to be compared
  // as files.
  ASSERT_EQ(::link(kqv.c_str(), other.c_str()), 0);
  const std::vector<std::vector<std::string>> cases = {
      {"import", "-o", csa, csa},
      {"export", "--to", "kif", "-o", kqv, kqv},
      {"export", "--to", "usi", "--output=" + other, kqv},
      {"import", "--from", "usi", "-o", dir + "/./game.csa", csa},
  };
  for (const auto& args : cases) {
    const Outcome r = Kifu(args);
    EXPECT_EQ(r.status, 2) << args[args.size() - 2];
    EXPECT_NE(r.err.find("is the input"), std::string::npos) << r.err;
  }
  // Both inputs must still hold their bytes, which shows that the refusal comes before the output
  // is touched.
  EXPECT_EQ(Read(csa), "V2.2\nPI\n+\n+7776FU\n'a comment\n");
  EXPECT_EQ(Read(kqv), kWorkedRecord);
}

TEST_F(Cli, ControlCharactersAndInvalidBytesAreShownEscaped) {
  // On a terminal the first sequence sets the window title and the second clears the screen, so
  // printing the header raw would act on the reader's terminal.
  const std::string hostile = "\x1b]2;PWNED\x07\x1b[2J";
  // A POSIX file name may hold any byte but NUL and the slash. This one has a line break, an
  // escape character and a byte that is not valid UTF-8.
  const std::string name = "a\nb\x1b\xff.kqv";
  const std::string in = Write(name, "#" + hostile + "\r\n1\r\n6 6 6 5 0\r\n");
  // Each such byte is shown as a backslash, an x and two hexadecimal digits, so the line break
  // becomes \x0a and the name stays on one line.
  const std::string shown = dir + "/a\\x0ab\\x1b\\xff.kqv";
  const Outcome check = Kifu({"check", in});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(check.out.find('\x07'), std::string::npos);
  EXPECT_NE(check.out.find("header \"#\\x1b]2;PWNED\\x07\\x1b[2J\""), std::string::npos)
      << check.out;
  int lines = 0;
  // Each find starts just past the last hit, and the loop ends when none is left. A raw line break
  // from the file name would raise the count above five.
  for (std::size_t at = 0; (at = check.out.find('\n', at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(check.out.rfind(shown + ":1: header", 0), 0u) << check.out;
  EXPECT_EQ(lines, 5) << check.out;  // header, count, entry, count matched, summary
  // A C1 control (CSI) counts as a control too; ordinary Japanese text does not.
  const std::string kif = Write("x.kif", "手合割：平手\r\n   1 ７六歩\u009b2J\x1b(77)\r\n");
  // U+009B is two bytes in UTF-8, c2 and 9b, and both are escaped one by one, while the Japanese
  // text around them is quoted as it is.
  const Outcome import = Kifu({"import", kif});
  EXPECT_EQ(import.status, 1);
  EXPECT_EQ(import.err,
            "rezo-kifu: " + kif +
                ":2: unexpected text after the ply: \"   1 ７六歩\\xc2\\x9b2J\\x1b(77)\"; "
                "nothing written\n");
  // The name of a file that cannot be opened goes through the same escaping.
  const Outcome missing = Kifu({"export", "--to", "usi", dir + "/\x1b[2J"});
  EXPECT_EQ(missing.err.find('\x1b'), std::string::npos) << missing.err;
  const Outcome json = Kifu({"check", "--json", in});
  EXPECT_NE(json.out.find("\\u001b]2;PWNED"), std::string::npos);  // JSON escapes as JSON does
}

// A stream whose every write fails, as standard output does on a full disk.
class FullDisk : public std::streambuf {
 protected:
  // The class sets up no buffer, so a single character written to the stream comes straight here,
  // and the end-of-file value reports the failure.
  int overflow(int) override { return traits_type::eof(); }
  // Accepting none of the characters makes the stream mark itself as failed, which is what the
  // caller can detect.
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(Cli, AFailingStandardOutputIsAnError) {
  const std::string in = Write("g.kqv", kWorkedRecord);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"export", "--to", "usi", in},
        std::vector<std::string>{"check", in}, std::vector<std::string>{"--help"}}) {
    FullDisk full;
    std::ostream out(&full);
    std::istringstream input;
    std::ostringstream err;
    // RunKifu is called directly because the helper's string stream accepts whatever is written.
    // The three runs print a converted game, a report and the help text.
    EXPECT_EQ(RunKifu(args, input, out, err), 1) << args[0];
    EXPECT_EQ(err.str().rfind("rezo-kifu: cannot write standard output", 0), 0u) << err.str();
  }
}

// A long record whose comment far into it has no Shift_JIS form: convert has written much of
// the KIF by then, and still nothing reaches standard output or the target, which keeps its old
// bytes; the UTF-8 KIFU of it is written whole.
TEST_F(Cli, ARecordRefusedPartwayWritesNothing) {
  std::string kifu = "手合割：平手\r\n";
  // Both rooks step sideways and back, so after four plies the board is as it was at the start and
  // the cycle can repeat for any length.
  const char* const steps[] = {"３八飛(28)", "７二飛(82)", "２八飛(38)", "８二飛(72)"};
  for (int n = 1; n <= 8000; ++n) {
    // Plies 1, 5 and 9 take the first step, and plies 4, 8 and 12 the last. At 8000, a multiple of
    // 4, the game ends on a full cycle.
    kifu += std::to_string(n) + " " + steps[(n - 1) % 4] + "\r\n";
    // In KIF a line that begins with an asterisk is a comment. The emoji has no Shift_JIS code, so
    // the trouble comes after 7000 plies that encode well.
    if (n == 7000) kifu += "*絵文字😀\r\n";
  }
  const std::string in = Write("g.kifu", kifu);
  // The name g.kif is also what -d derives from g.kifu, so this one old file guards the -o run and
  // the -d run alike.
  const std::string target = Write("g.kif", "old");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"convert", "--to", "kif", in},
        std::vector<std::string>{"convert", "-o", target, in},
        std::vector<std::string>{"convert", "--to", "ki2", in},
        std::vector<std::string>{"convert", "--to", "kif", "-d", dir, in}}) {
    const Outcome r = Kifu(args);
    EXPECT_EQ(r.status, 1) << args[2];
    EXPECT_EQ(r.out, "") << args[2];
    EXPECT_EQ(r.err,
              "rezo-kifu: " + in + ": a character with no Shift_JIS form; nothing written\n");
    EXPECT_EQ(Read(target), "old") << args[2];
    EXPECT_EQ(Files(), (std::vector<std::string>{"g.kif", "g.kifu"}));  // no temporary file
  }
  // An open stream named as the output is written in place, and gets nothing either.
  const int log = ::open((dir + "/log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(log, 0);
  // The path names a descriptor open in this same process, which works because the tool is not run
  // as a separate program. Such a target cannot be swapped for a finished file, so the conversion
  // has to succeed before the first byte goes out.
  const Outcome stream =
      Kifu({"convert", "-o", "/dev/fd/" + std::to_string(log), "--to", "kif", in});
  ::close(log);
  EXPECT_EQ(stream.status, 1);
  EXPECT_EQ(Read(dir + "/log"), "");
  const Outcome utf8 = Kifu({"convert", "--to", "kifu", in});
  EXPECT_EQ(utf8.status, 0) << utf8.err;
  // Ply 7001 follows the comment directly, so the comment kept its place and the game goes on
  // after it.
  EXPECT_NE(utf8.out.find("*絵文字😀\r\n7001 "), std::string::npos);
}

TEST_F(Cli, StandardInputFormatNamesInAnyCaseAndSingularCounts) {
  const Outcome csa = Kifu({"export", "--to", "CSA", "-"}, kWorkedRecord);
  EXPECT_EQ(csa.status, 0) << csa.err;
  EXPECT_EQ(csa.out.rfind("V2.2\n", 0), 0u);
  const Outcome usi = Kifu({"import", "--from", "Usi", "-"}, "position startpos moves 7g7f\n");
  EXPECT_EQ(usi.status, 0) << usi.err;
  EXPECT_EQ(usi.out, "# \r\n1\r\n6 6 6 5 0\r\n");
  EXPECT_EQ(Kifu({"import", "-"}, "").status, 2);  // no extension to tell the format by
  const Outcome bad = Kifu({"import", "--from", "kif", "-"}, "手合割：平手\r\n   1 ７五歩(77)\r\n");
  EXPECT_EQ(bad.err.rfind("rezo-kifu: standard input:2: ", 0), 0u) << bad.err;
  const Outcome one = Kifu({"check", "-"}, "# \r\n1\r\n6 6 6 5 0\r\n");
  EXPECT_NE(one.out.find("standard input: 1 entry: 1 replayed"), std::string::npos) << one.out;
  // The count announces two entries but one is there. The summary gives the number read, in the
  // singular.
  const Outcome cut = Kifu({"check", "--json", "-"}, "# \r\n2\r\n6 6 6 5 0\r\n");
  EXPECT_NE(cut.out.find("\"text\":\"1 entry: 1 replayed"), std::string::npos) << cut.out;
  EXPECT_NE(Kifu({"check", "-"}, "# \r\n2\r\n6 6 6 5 0\r\n").out.find("announced, 1 entry read"),
            std::string::npos);
}

// This board refuses an unpromoted knight on file 1 or 9; --partial keeps the game up to it.
TEST_F(Cli, ImportPartialWritesThePliesBeforeTheFirstRefusedOne) {
  const std::string in =
      Write("knight.kifu",
            "手合割：平手\r\n   1 ７六歩(77)\r\n   2 ３四歩(33)\r\n   3 ２六歩(27)\r\n"
            "   4 ３三桂(21)\r\n   5 ２五歩(26)\r\n   6 同　桂(33)\r\n"
            "   7 同　飛(28)\r\n   8 ４二銀(31)\r\n   9 ９六桂打\r\n");
  const std::string out = dir + "/knight.kqv";
  EXPECT_EQ(Kifu({"import", "-o", out, in}).status, 1);
  EXPECT_FALSE(Exists(out));
  const Outcome r = Kifu({"import", "--partial", "-o", out, in});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "rezo-kifu: " + in +
                       ":10: ply 9: refused: on this board an unpromoted knight may not stand on "
                       "file 1 or 9: \"   9 ９六桂打\"; the plies before it are written\n");
  // The five characters are the header line with its line end and the first digit of the count:
  // eight plies were kept.
  EXPECT_EQ(Read(out).substr(0, 5), "# \r\n8");
}

TEST_F(Cli, ManyFilesInOneRunAreNamedAfterTheirInputs) {
  const std::string a = Write("a.kqv", kWorkedRecord);
  const std::string king =
      Write("king.kqv",
            "# \r\n7\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n7 7 2 2 0\r\n7 1 6 1 0\r\n2 2 4 0 0\r\n"
            "6 1 7 1 0\r\n9 0 4 4 0\r\n");
  // Only the last extension is replaced, so this input gives c.game.usi.
  const std::string c = Write("c.game.kqv", kWorkedRecord);
  ASSERT_TRUE(std::filesystem::create_directory(dir + "/out"));
  const Outcome r = Kifu({"export", "--to", "usi", "-d", dir + "/out", a, king, c});
  // The failing file stands between two good ones, and both of those are still written.
  EXPECT_EQ(r.status, 1);  // the worst of the three: the king drop has no USI form
  EXPECT_EQ(r.err,
            "rezo-kifu: " + king + ":9: ply 7: a king drop has no USI form; nothing written\n");
  const std::string usi = "position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e\n";
  EXPECT_EQ(Read(dir + "/out/a.usi"), usi);
  EXPECT_EQ(Read(dir + "/out/c.game.usi"), usi);
  EXPECT_FALSE(Exists(dir + "/out/king.usi"));

  // The same five moves in KIF and in CSA must give the same record. The folder is also named with
  // a trailing slash here.
  const std::string kif = Write("w.kif",
                                "手合割：平手\r\n   1 ７六歩(77)\r\n   2 ３四歩(33)\r\n"
                                "   3 ２二角成(88)\r\n   4 同　銀(31)\r\n   5 ４五角打\r\n");
  const std::string csa =
      Write("x.csa", "V2.2\nPI\n+\n+7776FU\n-3334FU\n+8822UM\n-3122GI\n+0045KA\n");
  EXPECT_EQ(Kifu({"import", "-d", dir + "/out/", kif, csa}).status, 0);
  EXPECT_EQ(Read(dir + "/out/w.kqv"), kWorkedRecord);
  EXPECT_EQ(Read(dir + "/out/x.kqv"), kWorkedRecord);

  ASSERT_TRUE(std::filesystem::create_directory(dir + "/sub"));
  const std::string twin = Write("sub/a.kqv", kWorkedRecord);
  // In order: two inputs with no folder for them, -d together with -o, two inputs from different
  // folders that would both become a.csa, and standard input, which has no name to derive an
  // output from.
  const std::vector<std::vector<std::string>> usage = {
      {"export", "--to", "usi", a, c},
      {"export", "--to", "usi", "-d", dir + "/out", "-o", dir + "/o.usi", a},
      {"export", "--to", "csa", "-d", dir + "/out", a, twin},
      {"import", "--from", "kif", "-d", dir + "/out", "-"},
  };
  for (const auto& args : usage) EXPECT_EQ(Kifu(args).status, 2) << args.back();
  EXPECT_FALSE(Exists(dir + "/out/a.csa"));  // nothing written before the clash was seen
}

// Outputs are told apart by the files they resolve to: a link in DIR may name an input, or the
// file another input writes.
TEST_F(Cli, OutputsThroughLinksAreComparedAsFiles) {
  for (const char* sub : {"d1", "d3"})
    ASSERT_TRUE(std::filesystem::create_directory(dir + "/" + sub));
  const std::string g = Write("g.kqv", kWorkedRecord);
  const std::string h = Write("d3/h.kqv", kWorkedRecord + std::string("# h\r\n"));
  const std::string b = Write("b.kqv", kWorkedRecord);
  // A relative link is resolved from the folder that holds it. This one leads to d3/h.kqv, an
  // input, and the next leads to d1/b.kif, which does not exist yet, so the comparison must also
  // work for a link without a target.
  ASSERT_EQ(::symlink("h.kqv", (dir + "/d3/g.kif").c_str()), 0);
  ASSERT_EQ(::symlink("b.kif", (dir + "/d1/g.kif").c_str()), 0);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* said;
  };
  // With -d, g.kqv is to become g.kif in that folder, which is one of the links. The last two
  // cases differ in the order of the inputs alone, because the clash must be found whichever comes
  // first.
  const std::vector<Case> cases = {
      {"a link to another input",
       {"export", "--to", "kif", "-d", dir + "/d3", g, h},
       "is the input"},
      {"a link to the file another input makes",
       {"export", "--to", "kif", "-d", dir + "/d1", b, g},
       "two inputs would both write one file"},
      {"the other way round",
       {"export", "--to", "kif", "-d", dir + "/d1", g, b},
       "two inputs would both write one file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = Kifu(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  // The extra last line makes h.kqv differ from g.kqv, so a mix-up of the two would show here.
  EXPECT_EQ(Read(h), kWorkedRecord + std::string("# h\r\n"));
  EXPECT_FALSE(Exists(dir + "/d3/h.kif"));
  EXPECT_FALSE(Exists(dir + "/d1/b.kif"));
  // Once b.kif exists the link names it, and the clash is the same.
  Write("d1/b.kif", "old");
  EXPECT_EQ(Kifu({"export", "--to", "kif", "-d", dir + "/d1", b, g}).status, 2);
  EXPECT_EQ(Read(dir + "/d1/b.kif"), "old");
}

TEST_F(Cli, DashIsStandardOutputAndOnlyRegularFilesAreRead) {
  const std::string in = Write("game.kqv", kWorkedRecord);
  const Outcome r = Kifu({"export", "--to", "usi", "-o", "-", in});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e\n");
  // A dash after -o must not create a file of that name.
  EXPECT_EQ(Files(), std::vector<std::string>{"game.kqv"});
  // /dev/zero has no end, so reading it until end of file would not finish; the type has to be
  // checked first.
  for (const char* device : {"/dev/null", "/dev/zero"}) {
    SCOPED_TRACE(device);
    const Outcome c = Kifu({"check", device});
    EXPECT_EQ(c.status, 2);
    EXPECT_EQ(c.err, "rezo-kifu: " + std::string(device) + ": cannot read: not a regular file\n");
  }
}

// Runs `body` in a child that has the tool's interrupt handling; its exit status, or -1.
template <typename Body>
int InChild(Body body) {
  // The child gets its own copy of the process, so handlers and limits set there do not reach the
  // test program. A failed expectation in the child would not reach it either; the exit status is
  // the one result that comes back.
  const pid_t child = ::fork();
  if (child == 0) {
    CatchInterrupts();
    // If the body returns, _exit ends the child at once with 0, without running the fixture's
    // TearDown, which would delete the directory the parent still needs.
    body();
    ::_exit(0);
  }
  int status = 0;
  // A child killed by a signal has not exited, so it gives -1. That separates a handler that ends
  // the process with 128 plus the signal from the signal's default action.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The write is interrupted by the signal a write past the file size limit raises, routed to
// the tool's own handler, so that it arrives in the middle of the write every time.
TEST_F(Cli, InterruptsRemoveTheTemporaryFileAndExitWith128PlusTheSignal) {
  const std::string in = Write("game.kqv", kWorkedRecord);
  const std::string out = Write("game.kif", "old");
  const int status = InChild([&] {
    // CatchInterrupts has already run in the child, so asking for the SIGTERM action gives the
    // tool's own handler, which is then set for SIGXFSZ too.
    struct sigaction handler;
    ::sigaction(SIGTERM, nullptr, &handler);
    ::sigaction(SIGXFSZ, &handler, nullptr);
    // The limit of 100 bytes is below the size of the KIF, so the write runs into it. It is set
    // after the input was written, and it holds for the child only.
    const struct rlimit limit = {100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Kifu({"export", "--to", "kif", "-o", out, in});
  });
  EXPECT_EQ(status, 128 + SIGXFSZ);
  EXPECT_EQ(Read(out), "old");
  EXPECT_EQ(Files(), (std::vector<std::string>{"game.kif", "game.kqv"}));
  // Here no output is being written, so the handler has to manage without a temporary file to
  // remove.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    EXPECT_EQ(InChild([signal] { ::raise(signal); }), 128 + signal);
  }
}

}  // namespace

namespace {

// A two-piece handicap game with names, an event, a comment, times and its end.
const std::string kHandicapCsa =
    "V2.2\nN+下手の人\nN-上手の人\n$EVENT:研究会\nPI82HI22KA\n-\n-5142OU\nT3\n'*一手目\n+7776FU\n"
    "T4\n%TORYO\n";

TEST_F(Cli, ConvertKeepsWhatTheTargetHoldsAndNamesTheRest) {
  const std::string csa = Write("h.csa", kHandicapCsa);
  const Outcome same = Kifu({"convert", "--to", "csa", csa});
  EXPECT_EQ(same.status, 0) << same.err;
  // Converting a format to itself gives back the very same bytes, with names, comment, times and
  // ending, and reports nothing lost.
  EXPECT_EQ(same.out, kHandicapCsa);
  EXPECT_EQ(same.err, "");
  const Outcome usi = Kifu({"convert", "-o", dir + "/h.usi", csa});
  EXPECT_EQ(usi.status, 0);
  EXPECT_EQ(Read(dir + "/h.usi"),
            "position sfen lnsgkgsnl/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1 moves 5a4b "
            "7g7f\n");
  // The three header lines are the two names and the event; the version and the start position are
  // not counted. The two times are T3 and T4. Each kind of loss has its own line, in this order.
  const std::string at = "rezo-kifu: " + csa + ": ";
  EXPECT_EQ(usi.err, at + "USI keeps no header; 3 header lines left out\n" + at +
                         "USI keeps no comments; 1 comment line left out\n" + at +
                         "USI keeps no times; 2 times left out\n" + at +
                         "USI keeps no end of the game; left out\n");
  // Back from USI to CSA: the start and the moves come through.
  const Outcome back = Kifu({"convert", "--from", "usi", "--to", "csa", "-"}, Read(dir + "/h.usi"));
  EXPECT_EQ(back.out, "V2.2\nPI82HI22KA\n-\n-5142OU\n+7776FU\n");
  // SFEN writes where the game ends.
  const Outcome sfen = Kifu({"convert", "--to", "sfen", csa});
  // The last number is that of the next move: the start has 1, and two moves make it 3. White
  // moved first, so after two moves it is White's turn again.
  EXPECT_EQ(sfen.out, "lnsg1gsnl/5k3/ppppppppp/9/9/2P6/PP1PPPPPP/1B5R1/LNSGKGSNL w - 3\n");
  EXPECT_EQ(sfen.err.rfind(at + "SFEN keeps the final position only; the start and 2 moves left "
                                "out\n",
                           0),
            0u);
  // The board's own record in and out: moves only.
  const std::string kqv = Write("w.kqv", kWorkedRecord);
  EXPECT_EQ(Kifu({"convert", "--to", "usi", kqv}).out,
            "position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e\n");
  // The name line is the one header line lost, and the message uses the singular for it.
  const Outcome toKqv = Kifu({"convert", "--from", "csa", "--to", "kqv", "-"},
                             "V2.2\nN+A\nPI\n+\n+7776FU\n-3334FU\n+8822UM\n-3122GI\n+0045KA\n");
  EXPECT_EQ(toKqv.out, kWorkedRecord);
  EXPECT_EQ(toKqv.err, "rezo-kifu: standard input: KQV keeps no header; 1 header line left out\n");
}

TEST_F(Cli, ConvertUsageErrors) {
  const std::string csa = Write("h.csa", kHandicapCsa);
  const std::vector<std::vector<std::string>> usage = {
      {"convert", csa},                                       // no target format
      {"convert", "--to", "ki3", csa},                        // no such format
      {"convert", "--to", "usi", "-o", dir + "/x.csa", csa},  // two names for the target
      {"convert", "--to", "usi", dir + "/game.txt"},          // no format for the input
      {"convert", "--from", "ki3", "--to", "usi", csa},
      {"convert", "--to", "usi", "-d", dir, "-"},
  };
  for (const auto& args : usage) {
    const Outcome r = Kifu(args);
    EXPECT_EQ(r.status, 2) << args[args.size() - 1];
    EXPECT_NE(r.err.find("Try 'rezo-kifu --help'."), std::string::npos) << r.err;
  }
  // No refused run may leave an output, and the folder still holds just the one input.
  EXPECT_EQ(Files(), std::vector<std::string>{"h.csa"});
}

// A .kqv record holds the even start only: a game from any other start is refused whole.
TEST_F(Cli, OtherStartsCannotBecomeKqvRecords) {
  const std::string rows = "P1-KY-KE-GI-KI-OU-KI-GI-KE * \nP9+KY+KE+GI+KI+OU+KI+GI+KE+KY\n+\n";
  // The starts differ from the even one in different ways: pieces removed, a lance absent from the
  // first row, a rook moved to the other side's hand, and twice the full board with Gote to move.
  // The last has no moves at all, so the start alone is enough for a refusal.
  const std::pair<const char*, std::string> cases[] = {
      {"h.csa", kHandicapCsa},
      {"rows.csa", rows},
      {"hand.csa", "PI82HI\nP+00HI\n-\n"},  // Gote's rook in Sente's hand
      {"gote.csa", "PI\n-\n-3334FU\n"},
      {"s.usi",
       "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1 moves\n"},
  };
  for (const auto& [name, text] : cases) {
    const std::string in = Write(name, text);
    for (const std::string command : {"import", "convert"}) {
      // import and convert share one output path here, which must not exist after any round.
      const std::string out = dir + "/out.kqv";
      const Outcome r = Kifu({command, "-o", out, in});
      EXPECT_EQ(r.status, 2) << command << " " << name;
      EXPECT_EQ(r.err, "rezo-kifu: " + in +
                           ": a .kqv record holds games from the even start only, and this one "
                           "starts from another position; convert it to kif, csa or usi instead\n")
          << name;
      EXPECT_FALSE(Exists(out)) << name;
    }
  }
}

TEST_F(Cli, CheckReadsEveryFormatItImports) {
  const std::string kif = Write("w.kif",
                                "手合割：平手\r\n   1 ７六歩(77)\r\n   2 ３四歩(33)\r\n"
                                "   3 ２二角成(88)\r\n   4 同　銀(31)\r\n   5 ４五角打\r\n");
  const Outcome r = Kifu({"check", kif});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kif +
                       ": kif record from the even start, 5 moves read; read whole; standard "
                       "shogi throughout\n");
  const std::string csa = Write("h.csa", kHandicapCsa);
  EXPECT_EQ(Kifu({"check", csa}).out,
            csa +
                ": csa record from another position, 2 moves read; read whole; standard shogi "
                "throughout\n");
  const std::string bad = Write("bad.csa", "V2.2\nPI\n+\n+7776FU\n-3335FU\n");
  const Outcome damaged = Kifu({"check", bad});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_EQ(damaged.out, bad + ":5: ply 2: refused: not that piece's movement: \"-3335FU\"\n" +
                             bad +
                             ": csa record from the even start, 1 move read; damaged at line 5; "
                             "standard shogi throughout\n");
  // A king taken is read, and named as the first departure from standard shogi.
  const std::string king = Write("k.csa", "P-51OU\nP+59HI\n+\n+5951HI\n");
  const Outcome taken = Kifu({"check", "--json", king});
  EXPECT_EQ(taken.status, 0);
  EXPECT_NE(taken.out.find("\"departure\":{\"ply\":1,\"rule\":\"a king captured\"}"),
            std::string::npos)
      << taken.out;
  // Standard input is read as .kqv unless --from says otherwise.
  EXPECT_EQ(Kifu({"check", "--from", "usi", "-"}, "position startpos moves 7g7f\n").status, 0);
  // The same text that passes as USI is a damaged record when it is read as .kqv.
  EXPECT_EQ(Kifu({"check", "-"}, "position startpos moves 7g7f\n").status, 1);
}

TEST_F(Cli, AMissingFolderIsOneError) {
  const std::string a = Write("a.kqv", kWorkedRecord);
  const std::string b = Write("b.kqv", kWorkedRecord);
  const std::string usi = Write("c.usi", "position startpos moves 7g7f\n");
  const std::string none = dir + "/none";
  // In the last case the folder is an ordinary file, and the second names one input twice. Each
  // must still give a single line about the folder and not one line per input.
  const std::vector<std::vector<std::string>> cases = {
      {"export", "--to", "kif", "-d", none, a, b},
      {"import", "-d", none, usi, usi},
      {"convert", "--to", "csa", "-d", none, a, usi},
      {"convert", "--to", "csa", "-d", a, b, usi},
  };
  for (const auto& args : cases) {
    const Outcome r = Kifu(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Each case ends with two inputs, so the third argument from the end is the folder given to
    // -d.
    EXPECT_EQ(r.err.rfind("rezo-kifu: " + args[args.size() - 3] + ": cannot write into it: ", 0),
              0u)
        << r.err;
  }
}

// The outputs of a -d run are written first and put in place together: one that cannot be
// written fails alone, and no temporary file is left.
TEST_F(Cli, ABatchWritesEveryOutputItCanAndNamesTheRest) {
  const std::string a = Write("a.kqv", kWorkedRecord);
  const std::string b = Write("b.kqv", kWorkedRecord);
  ASSERT_TRUE(std::filesystem::create_directory(dir + "/out"));
  // A folder already has the name that the output of b.kqv needs, so that output cannot be put in
  // place, while a.csa beside it can be replaced.
  ASSERT_TRUE(std::filesystem::create_directory(dir + "/out/b.csa"));
  std::ofstream(dir + "/out/a.csa") << "old";
  const Outcome r = Kifu({"convert", "--to", "csa", "-d", dir + "/out", a, b});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "rezo-kifu: " + dir + "/out/b.csa: cannot write: not a regular file\n");
  EXPECT_EQ(Read(dir + "/out/a.csa"), "V2.2\nPI\n+\n+7776FU\n-3334FU\n+8822UM\n-3122GI\n+0045KA\n");
  // Files() lists the top folder only, so the output folder is listed here in the same way; a
  // temporary file left in it would appear as a third name.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir + "/out"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.csa", "b.csa"}));
}

}  // namespace
