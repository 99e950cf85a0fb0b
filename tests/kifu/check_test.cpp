/*
 * Feeds small kqv records, built as strings in memory, to ReplayKqv on a new board and compares
 * the report, the plies and the text or JSON written from them with exact expected values. The
 * usual path is a script of entries made into a record, replayed and rendered by one helper, after
 * which a test reads the report's fields or searches the text. The remaining tests play plies by
 * hand, compare the replay with SgBan::Load on damaged text, or call the JSON and escaping
 * functions directly. Scripts start from the opening position, count squares from 0 and rely on
 * strictly alternating turns, so changing one entry can make later ones be refused.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kifu/check.h"
#include "kifu/escape.h"
#include "kifu/kqv.h"
#include "rules/sg_ban.h"
#include "tests/record/random_game.h"
#include "tests/support/ban_check.h"

namespace {

// A record of these entries with a matching count.
std::string Record(const std::vector<std::string>& entries) {
  std::string text = "# \r\n" + std::to_string(entries.size()) + "\r\n";
  for (const std::string& e : entries) text += e + "\r\n";
  return text;
}

// Sente's entries, each answered by Gote's rook shuttling between (7,1) and (6,1).
std::vector<std::string> SenteScript(const std::vector<std::string>& sente) {
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < sente.size(); ++i) {
    entries.push_back(sente[i]);
    // The last entry gets no answer, so n entries of Sente's give 2n - 1 in all and the one under
    // test ends the record: six give eleven, and the sixth is ply 11. Every earlier entry must be
    // legal, because a skipped one leaves the turn where it was and the rook's answer would then
    // be tried for Sente.
    if (i + 1 < sente.size()) entries.push_back(i % 2 == 0 ? "7 1 6 1 0" : "6 1 7 1 0");
  }
  return entries;
}

// What one replay yields: the structured report, the plies that were played, and the report as the
// text writer prints it.
struct Checked {
  KqvReport report;
  std::vector<Sashite> plies;
  std::string text;
};

// Every call replays on its own new board, so no case sees pieces moved by another. The name
// passed to the writer starts each line it prints, hence the "r.kqv:" in the expected texts.
Checked Check(const std::string& record) {
  Checked c;
  SgBan ban;
  ReplayKqv(record, &ban, &c.report, &c.plies);
  std::ostringstream out;
  WriteCheckText("r.kqv", c.report, out);
  c.text = out.str();
  return c;
}

// The file-0 pawn climbs, takes the pawn on (0,2), and stops on (0,1) unpromoted.
const std::vector<std::string> kRaid = {"0 6 0 5 0", "0 5 0 4 0", "0 4 0 3 0", "0 3 0 2 0",
                                        "0 2 0 1 0"};

// The first list is taken by value, so the shared raid script is copied and stays unchanged for
// the next case.
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct ReasonCase {
  const char* what;
  std::vector<std::string> sente;  // the last entry is the refused one
  const char* line;                // the report's line for it, after "r.kqv:N: "
};

// Where a refusal needs a special position, the case first plays legal moves to reach it. For the
// pawn drop on the last rank, the raiding pawn promotes on (0,0) and then steps to (1,0), so the
// square is empty again and occupation cannot be the reason given.
TEST(Check, NamesEveryReasonForASkippedEntry) {
  const ReasonCase cases[] = {
      {"kind out of range", {"9 9 4 4 0"}, "9 9 4 4 0  skipped  -  a number out of range"},
      {"rank out of range", {"0 9 0 8 0"}, "0 9 0 8 0  skipped  -  a number out of range"},
      {"negative file", {"-1 6 0 5 0"}, "-1 6 0 5 0  skipped  -  a number out of range"},
      {"empty origin",
       {"4 4 4 3 0"},
       "4 4 4 3 0  skipped  ▲５四(55)  no piece of the side to move on the origin"},
      {"opponent's piece",
       {"4 2 4 3 0"},
       "4 2 4 3 0  skipped  ▲５四歩(53)  no piece of the side to move on the origin"},
      {"pawn two steps",
       {"6 6 6 4 0"},
       "6 6 6 4 0  skipped  ▲７五歩(77)  not that piece's movement"},
      {"onto own pawn",
       {"7 7 6 6 0"},
       "7 7 6 6 0  skipped  ▲７七角(88)  own piece on the destination"},
      {"rook through own pawn", {"1 7 1 3 0"}, "1 7 1 3 0  skipped  ▲２四飛(28)  path blocked"},
      // The board looks for its own piece on the destination before the movement.
      {"knight sideways onto own silver",
       {"7 8 6 8 0"},
       "7 8 6 8 0  skipped  ▲７九桂(89)  own piece on the destination"},
      {"promotion outside the zone",
       {"6 6 6 5 1"},
       "6 6 6 5 1  skipped  ▲７六歩成(77)  promotion asked where none is possible"},
      {"pawn onto the last rank unpromoted", Plus(kRaid, {"0 1 0 0 0"}),
       "0 1 0 0 0  skipped  ▲１一歩不成(12)  promotion forced but not asked"},
      {"drop of a kind not in hand",
       {"9 7 4 4 0"},
       "9 7 4 4 0  skipped  ▲５五歩打  a drop of a kind not in hand"},
      {"drop on an occupied square", Plus(kRaid, {"9 7 4 6 0"}),
       "9 7 4 6 0  skipped  ▲５七歩打  a drop on an occupied square"},
      {"pawn drop on the last rank", Plus(kRaid, {"0 1 0 0 1", "0 0 1 0 0", "9 7 0 0 0"}),
       "9 7 0 0 0  skipped  ▲１一歩打  a drop where the piece could never move"},
  };
  for (const ReasonCase& c : cases) {
    const std::vector<std::string> entries = SenteScript(c.sente);
    const Checked r = Check(Record(entries));
    ASSERT_EQ(r.report.entries.size(), entries.size()) << c.what;
    // All but the last entry must have been played; otherwise a slip in the setup could pass for
    // the refusal under test.
    EXPECT_EQ(r.report.Replayed(), static_cast<int>(entries.size()) - 1) << c.what;
    const std::string expected =
        "r.kqv:" + std::to_string(entries.size() + 2) + ": " + c.line + "\n";
    EXPECT_NE(r.text.find(expected), std::string::npos) << c.what << "\n" << r.text;
    EXPECT_FALSE(KqvClean(r.report)) << c.what;
  }
}

TEST(Check, ListsTheWorkedExampleInJapaneseNotation) {
  const Checked r =
      Check(Record({"6 6 6 5 0", "2 2 2 3 0", "7 7 1 1 1", "2 0 1 1 0", "9 2 3 4 0"}));
  // Shown squares count from 1, so 6 6 6 5 becomes ７六 from 77. Ply 4 lands where ply 3 did and is
  // written 同, and the bishop dropped in ply 5 is the one ply 3 captured: a first number of 9
  // means a drop, with the kind in the second.
  EXPECT_EQ(r.text,
            "r.kqv:1: header \"#\"\n"
            "r.kqv:2: count 5\n"
            "r.kqv:3: 6 6 6 5 0  ply 1  ▲７六歩(77)\n"
            "r.kqv:4: 2 2 2 3 0  ply 2  △３四歩(33)\n"
            "r.kqv:5: 7 7 1 1 1  ply 3  ▲２二角成(88)\n"
            "r.kqv:6: 2 0 1 1 0  ply 4  △同　銀(31)\n"
            "r.kqv:7: 9 2 3 4 0  ply 5  ▲４五角打\n"
            "r.kqv:2: count 5 matched\n"
            "r.kqv: 5 entries: 5 replayed, 0 skipped; read whole; count matched; standard "
            "shogi throughout\n");
  EXPECT_TRUE(KqvClean(r.report));
}

// The second entry is still tried for Sente and becomes ply 1, so ply numbers count played moves
// and not entries. Entry 4 is ply 3, and its 不成 records that promotion was possible but not asked
// for.
TEST(Check, SkippedEntryLeavesTheTurnAndTheNextEntryIsTriedForTheSameSide) {
  const Checked r = Check(Record({"6 6 6 4 0", "6 6 6 5 0", "2 2 2 3 0", "7 7 1 1 0"}));
  EXPECT_NE(r.text.find("r.kqv:3: 6 6 6 4 0  skipped  ▲７五歩(77)  not that piece's movement\n"
                        "r.kqv:4: 6 6 6 5 0  ply 1  ▲７六歩(77)\n"
                        "r.kqv:5: 2 2 2 3 0  ply 2  △３四歩(33)\n"
                        "r.kqv:6: 7 7 1 1 0  ply 3  ▲２二角不成(88)\n"),
            std::string::npos)
      << r.text;
}

// One damaged text with the line, the expected item and the found item that the report must name.
struct StreamCase {
  const char* what;
  std::string record;
  int line;
  const char* expected;
  const char* found;
  bool countMatched;
};

TEST(Check, SaysWhereTheStreamFailedAndWhatWasExpected) {
  const StreamCase cases[] = {
      {"empty file", "", 1, "the header", "the end of the file", false},
      {"no count", "# \r\n", 1, "the count", "the end of the file", false},
      {"a word for the count", "# \r\nfive\r\n", 2, "the count", "\"five\"", false},
      {"cut entry", "# \r\n2\r\n6 6 6 5 0\r\n2 2\r\n", 4, "number 3 of entry 2",
       "the end of the file", false},
      {"number too big", "# \r\n1\r\n6 6 99999999999 5 0\r\n", 3, "number 3 of entry 1",
       "\"99999999999\"", false},
      {"letters after digits", "# \r\n1\r\n6 6 6 5x 0\r\n", 3, "number 5 of entry 1", "\"x\"",
       false},
  };
  for (const StreamCase& c : cases) {
    const Checked r = Check(c.record);
    EXPECT_EQ(r.report.failLine, c.line) << c.what;
    EXPECT_EQ(r.report.expected, c.expected) << c.what;
    EXPECT_EQ(r.report.found, c.found) << c.what;
    EXPECT_EQ(r.report.CountMatched(), c.countMatched) << c.what;
    EXPECT_NE(r.text.find("stream failed: expected " + std::string(c.expected)), std::string::npos)
        << c.what;
  }
}

TEST(Check, CountMismatchesThatReadWhole) {
  const Checked trailing = Check("# \r\n1\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n");
  EXPECT_TRUE(trailing.report.ReadWhole());
  EXPECT_EQ(trailing.report.trailingLine, 4);
  EXPECT_FALSE(KqvClean(trailing.report));
  EXPECT_NE(trailing.text.find("more text follows on line 4"), std::string::npos);

  // A negative count is a number, so it is reported as a count that cannot match, and no entry is
  // read.
  const Checked negative = Check("# \r\n-3\r\n");
  EXPECT_TRUE(negative.report.entries.empty());
  EXPECT_FALSE(negative.report.CountMatched());
  EXPECT_NE(negative.text.find("count -3 is negative"), std::string::npos);
}

TEST(Check, FirstDepartureFromStandardShogi) {
  // Sente's king walks up the 4 file and steps next to Gote's pawn on (3,2).
  const Checked intoCheck = Check(Record(
      SenteScript({"4 6 4 5 0", "4 8 4 7 0", "4 7 4 6 0", "4 6 3 5 0", "3 5 3 4 0", "3 4 3 3 0"})));
  EXPECT_EQ(intoCheck.report.departure.kind, DepartureKind::OwnKingInCheck);
  EXPECT_EQ(intoCheck.report.departure.ply, 11);
  EXPECT_NE(intoCheck.text.find(
                "r.kqv:13: ply 11 leaves standard shogi: a move that leaves or puts one's own "
                "king in check"),
            std::string::npos)
      << intoCheck.text;
  // Still a clean record: the board allows it.
  EXPECT_TRUE(KqvClean(intoCheck.report));

  // The raid supplies the pawn in hand; dropping it on (4,5) gives file 4 a second unpromoted
  // pawn, as Sente's own still stands on (4,6).
  const Checked nifu = Check(Record(SenteScript(Plus(kRaid, {"9 7 4 5 0"}))));
  EXPECT_EQ(nifu.report.departure.kind, DepartureKind::SecondPawn);
  EXPECT_EQ(nifu.report.departure.ply, 11);

  // A pawn dropped on a file whose own pawn has promoted is standard.
  const Checked tokin =
      Check(Record(SenteScript(Plus(kRaid, {"0 1 0 0 1", "0 0 1 0 0", "9 7 0 4 0"}))));
  EXPECT_EQ(tokin.report.departure.kind, DepartureKind::None) << tokin.text;
}

// Gote's king walks into the corner at (8,1) among its own lance, gold, rook and pawn; its
// file-8 pawn leaves, and the knight that could take on (8,2) moves off. Sente's bishop on
// (5,5) guards (8,2) and the file-0 pawn has taken a pawn to drop there, which mates. Gote's
// first `replies` plies of the fifteen are played before the drop.
constexpr std::size_t kMated = 15;
constexpr std::size_t kKingStepsOut = 14;  // (7,0) is still empty
constexpr std::size_t kKnightTakes = 11;   // the knight is still on (7,0)
// Builds 2 * replies + 1 entries, the drop being last. At most fifteen replies exist, and at least
// ten are needed: the tenth takes Sente's own pawn on (8,6), without which the drop on file 8
// would be a second pawn.
std::vector<std::string> PawnDropMateGame(std::size_t replies) {
  const std::vector<std::string> gote = {
      "7 1 2 1 0", "4 0 5 1 0", "5 1 6 1 0", "6 1 7 1 0", "7 1 8 1 0",
      "2 1 7 1 0", "8 2 8 3 0", "8 3 8 4 0", "8 4 8 5 0", "8 5 8 6 0",
      "6 2 6 3 0", "7 0 6 2 0", "6 0 6 1 0", "5 0 6 0 0", "6 0 7 0 0",
  };
  const std::vector<std::string> sente = {"6 6 6 5 0", "7 7 5 5 0", "0 6 0 5 0",
                                          "0 5 0 4 0", "0 4 0 3 0", "0 3 0 2 0"};
  std::vector<std::string> entries;
  // The six scripted entries end with the capture that puts a pawn in hand. Waiting starts at the
  // even index 6, so the rook first leaves (1,7) and at odd indexes returns to it.
  for (std::size_t i = 0; i < replies; ++i) {
    // Then Sente waits with its rook.
    entries.push_back(i < sente.size() ? sente[i] : i % 2 == 0 ? "1 7 2 7 0" : "2 7 1 7 0");
    entries.push_back(gote[i]);
  }
  entries.push_back("9 7 8 2 0");
  return entries;
}

TEST(Check, PawnDropMateOnlyWhenNoReplyEscapes) {
  const std::vector<std::string> mate = PawnDropMateGame(kMated);
  const Checked r = Check(Record(mate));
  // A clean report means no entry was skipped, so entry numbers equal ply numbers and the drop
  // must be ply 31. As the report keeps the first departure, this also shows that none of the
  // thirty setup plies left standard shogi.
  ASSERT_TRUE(KqvClean(r.report)) << r.text;
  EXPECT_EQ(r.report.departure.kind, DepartureKind::PawnDropMate) << r.text;
  EXPECT_EQ(r.report.departure.ply, static_cast<int>(mate.size()));
  // Where a reply escapes, the drop is a plain check: the king steps out to (7,0), or the knight
  // takes the pawn.
  for (std::size_t replies : {kKingStepsOut, kKnightTakes}) {
    // With 14 replies the gold has not yet filled (7,0); with 11 the knight has not yet left it.
    // Each game thus lacks just one part of the mate, so a search that overlooks that kind of
    // reply would wrongly report mate here.
    const Checked escape = Check(Record(PawnDropMateGame(replies)));
    ASSERT_TRUE(KqvClean(escape.report)) << escape.text;
    EXPECT_EQ(escape.report.departure.kind, DepartureKind::None) << escape.text;
  }
}

// Each ply's departure, not only the first: a king left en prise, taken, and dropped again.
TEST(Check, KingCaptureAndKingDropAreDepartures) {
  // One ply in the record's five numbers, with the departure expected for that ply alone.
  struct Ply {
    int numbers[5];
    DepartureKind departure;
  };
  const Ply plies[] = {
      {{6, 6, 6, 5, 0}, DepartureKind::None},
      {{2, 2, 2, 3, 0}, DepartureKind::None},
      {{7, 7, 2, 2, 0}, DepartureKind::None},            // the bishop eyes Gote's king
      {{7, 1, 6, 1, 0}, DepartureKind::OwnKingInCheck},  // Gote ignores it
      {{2, 2, 4, 0, 0}, DepartureKind::KingCaptured},
      {{6, 1, 7, 1, 0}, DepartureKind::None},  // Gote has no king to leave in check
      {{9, 0, 4, 4, 0}, DepartureKind::KingDropped},
  };
  SgBan ban;
  // No ply has been played yet, so there is no last destination to share; the hand marker stands
  // for none. Afterwards it follows each ply's target square.
  SquareIndex lastTo = kInHand;
  for (const Ply& p : plies) {
    const int* n = p.numbers;
    // The second number has two meanings: the origin's rank for a move on the board, the kind of
    // piece for a drop.
    const bool drop = n[0] == 9;
    const Sashite te =
        MakeSashite(ban, drop ? kInHand : MakeSquare(n[0], n[1]), MakeSquare(n[2], n[3]), n[4] != 0,
                    static_cast<KomaKind>(n[1]), lastTo);
    ASSERT_TRUE(ApplySashite(&ban, te)) << ban.MoveCount();
    lastTo = te.to;
    // The ply is applied first, so FindDeparture judges the position after it. The last drop
    // depends on the king taken two plies earlier being in Sente's hand.
    EXPECT_EQ(FindDeparture(&ban, te), p.departure) << "ply " << ban.MoveCount();
  }
}

// Whatever the bytes, the replay ends exactly where SgBan::Load ends, with one ply per move.
TEST(Check, ReplaysExactlyAsLoad) {
  // The seed is fixed and the values are reduced with a plain remainder, so the same damaged texts
  // come up on every run and a failure can be repeated.
  std::mt19937 rng(7);
  SgBan source;
  ASSERT_TRUE(random_game::Play(&source, 120, 11));
  std::ostringstream saved;
  source.Save(saved);
  const std::string good = saved.str();
  for (int round = 0; round < 300; ++round) {
    std::string text = good;
    // One to six bytes are overwritten in place, so the length never changes. The replacements are
    // digits, separators, a minus sign and a letter, which reach bad numbers, shifted fields and
    // wrong counts as well as merely illegal moves.
    const int edits = 1 + static_cast<int>(rng() % 6);
    for (int k = 0; k < edits; ++k) {
      const std::size_t at = rng() % text.size();
      const char kBytes[] = "0123456789 \n-x9";
      // The subtraction leaves out the literal's closing null byte, so only the fifteen written
      // characters are drawn.
      text[at] = kBytes[rng() % (sizeof kBytes - 1)];
    }
    SgBan loaded;
    std::istringstream in(text);
    loaded.Load(in);
    SgBan replayed;
    KqvReport report;
    std::vector<Sashite> plies;
    ReplayKqv(text, &replayed, &report, &plies);
    // Damage is expected here, so what matters is not whether the text loads but that both readers
    // stop at the same position. The plies and the report's tally must then agree with that
    // board's own move count.
    ASSERT_EQ(DescribeBan(replayed), DescribeBan(loaded)) << text;
    ASSERT_EQ(static_cast<int>(plies.size()), replayed.MoveCount());
    ASSERT_EQ(report.Replayed(), replayed.MoveCount());
  }
}

TEST(Check, JsonDocumentHasStableKeys) {
  std::ostringstream out;
  SgBan ban;
  KqvReport report;
  std::vector<Sashite> plies;
  // The count says 3 but the third entry breaks off after three numbers, so only two entries are
  // listed and the failure is number 4 of entry 3. The repeated second entry is tried for Gote
  // from a square now empty, so its move text has no piece name.
  ReplayKqv(Record({"6 6 6 5 0", "6 6 6 5 0", "2 2 2"}), &ban, &report, &plies);
  WriteCheckJson("a\"b.kqv", report, out);
  EXPECT_EQ(out.str(),
            "{\"file\":\"a\\\"b.kqv\",\"header\":{\"line\":1,\"text\":\"#\"},"
            "\"count\":{\"line\":2,\"value\":3},\"entries\":["
            "{\"line\":3,\"numbers\":[6,6,6,5,0],\"move\":\"▲７六歩(77)\",\"replayed\":true,"
            "\"ply\":1},"
            "{\"line\":4,\"numbers\":[6,6,6,5,0],\"move\":\"△同　(77)\",\"replayed\":false,"
            "\"reason\":\"no piece of the side to move on the origin\"}],"
            "\"stream\":{\"readWhole\":false,\"line\":5,\"expected\":\"number 4 of entry 3\","
            "\"found\":\"the end of the file\"},\"countMatched\":false,\"trailingLine\":null,"
            "\"departure\":null,\"summary\":{\"entries\":2,\"replayed\":1,\"skipped\":1,"
            "\"clean\":false,\"text\":\"2 entries: 1 replayed, 1 skipped; damaged at line 5; "
            "count did not match; standard shogi throughout\"}}");
  EXPECT_EQ(JsonString("\x01\xFF"
                       "é"),
            "\"\\u0001\xEF\xBF\xBD"
            "é\"");
}

TEST(Check, PrintableEscapesControlsAndInvalidBytesOnly) {
  // Escaping is done byte by byte, but the decision is made on whole characters: c2 9b is a
  // control and c2 a9 is text, though both begin with the same byte. Some literals are split
  // because a hex escape would otherwise take in the digit that follows it.
  const std::pair<std::string, std::string> cases[] = {
      {"７六歩 a\\b", "７六歩 a\\b"},
      {"\t\r\n\x7f", "\\x09\\x0d\\x0a\\x7f"},
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b"
       "2J"},                      // U+009B, the one-byte CSI
      {"\xc2\xa9", "\xc2\xa9"},    // U+00A9 is text
      {"\xe6\x97", "\\xe6\\x97"},  // a cut character
      {"\xc0\xaf", "\\xc0\\xaf"},  // an overlong '/'
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(Printable(text), shown) << shown;
}

}  // namespace
