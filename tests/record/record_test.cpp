/*
 * Checks the text an SgBan saves for its game, byte for byte, and the board it holds after loading
 * good or bad text. Tests typically build a record with Record or WithEntries, load it through
 * LoadText, then compare DescribeBan and SaveText with a board made from clean entries or by
 * direct play. The cases fix one rule for loading: a readable entry that cannot be played is
 * skipped and Load still succeeds, while an unreadable number or an early end stops it with false
 * and keeps the entries already replayed. Two small stream buffers stand in for a full disk and
 * for a text too long to hold in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "record/sg_record.h"
#include "rules/sg_ban.h"
#include "tests/record/random_game.h"
#include "tests/support/ban_check.h"
#include "tests/support/save_text.h"

namespace {

// File and rank count from 0, in the order an entry writes them: Sq(6, 5) is the target of "6 6 6
// 5 0".
constexpr SquareIndex Sq(int file, int rank) { return MakeSquare(file, rank); }

// The stream is gone on return, so a test that looks at eofbit or at the unread rest has to make
// its own.
bool LoadText(SgBan* ban, const std::string& text) {
  std::istringstream in(text);
  return ban->Load(in);
}

// A record as the writer lays it out (header, count, one CR LF line per entry), with any count.
std::string WithEntries(const std::string& count, const std::vector<std::string>& entries) {
  // The count is text, not a number, so that a case can announce letters or a value no int holds.
  std::string text = "# \r\n" + count + "\r\n";
  for (const std::string& entry : entries) text += entry + "\r\n";
  return text;
}

// An empty list gives "# \r\n0\r\n", the record of a new game; HostileInputs relies on that for
// rows that replay nothing.
std::string Record(const std::vector<std::string>& entries) {
  return WithEntries(std::to_string(entries.size()), entries);
}

// An entry is from file, from rank, to file, to rank and 1 for promotion. A 9 in first place marks
// a drop, and the second number is then the kind: "9 2 3 4 0" drops the bishop on 3 4. The five
// entries cover a plain step, a capture with promotion, a recapture and a drop.
const std::vector<std::string> kWorkedExample = {
    "6 6 6 5 0", "2 2 2 3 0", "7 7 1 1 1", "2 0 1 1 0", "9 2 3 4 0",
};

// The worked example played with the rules engine directly.
void PlayWorkedExample(SgBan* ban) {
  // A failed ASSERT here leaves only this helper; the calling test goes on with a shorter game.
  ASSERT_TRUE(ban->Move(Sq(6, 6), Sq(6, 5), false));
  ASSERT_TRUE(ban->Move(Sq(2, 2), Sq(2, 3), false));
  ASSERT_TRUE(ban->Move(Sq(7, 7), Sq(1, 1), true));
  ASSERT_TRUE(ban->Move(Sq(2, 0), Sq(1, 1), false));
  // Drop wants a place in the hand while the record writes a kind, so the index is looked up now
  // that the third move has put the bishop there.
  ASSERT_TRUE(ban->Drop(ban->MochiIndexOfKind(KA), Sq(3, 4)));
}

// Kind is the same for a promoted piece, so a test that cares about promotion must ask IsPromoted
// as well.
void ExpectPiece(const SgBan& ban, SquareIndex square, KomaKind kind, Side owner) {
  const Koma* koma = ban.KomaAt(square);
  ASSERT_NE(koma, nullptr) << "square " << square.Code();
  EXPECT_EQ(koma->Kind(), kind) << "square " << square.Code();
  EXPECT_EQ(koma->Owner(), owner) << "square " << square.Code();
}

TEST(RecordSave, NewGameIsSevenBytes) {
  SgBan ban;
  // The bytes are # and a space, CR LF, the digit 0, CR LF: a game without moves still writes its
  // count line.
  EXPECT_EQ(SaveText(ban), std::string("\x23\x20\x0D\x0A\x30\x0D\x0A", 7));
}

TEST(RecordSave, UndoingEveryMoveSavesAnEmptyRecord) {
  SgBan ban;
  PlayWorkedExample(&ban);
  // Undo returns false once no move is left, which ends the loop.
  while (ban.Undo()) {
  }
  EXPECT_EQ(SaveText(ban), "# \r\n0\r\n");
}

TEST(RecordSave, WritesTheWorkedExampleByteForByte) {
  SgBan ban;
  PlayWorkedExample(&ban);
  // The text is spelled out instead of built by Record, so a mistake in that helper cannot hide
  // one in the writer.
  EXPECT_EQ(SaveText(ban),
            "# \r\n5\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n7 7 1 1 1\r\n2 0 1 1 0\r\n9 2 3 4 0\r\n");
}

TEST(RecordLoad, WorkedExampleGivesTheStatedPosition) {
  SgBan ban;
  ASSERT_TRUE(LoadText(&ban, Record(kWorkedExample)));
  EXPECT_EQ(BanInvariantError(ban), "");
  ExpectPiece(ban, Sq(3, 4), KA, Sente);
  ExpectPiece(ban, Sq(1, 1), GI, Gote);
  ExpectPiece(ban, Sq(6, 5), FU, Sente);
  ExpectPiece(ban, Sq(2, 3), FU, Gote);
  for (SquareIndex empty : {Sq(7, 7), Sq(2, 0), Sq(6, 6), Sq(2, 2)})
    EXPECT_FALSE(ban.IsOccupied(empty)) << "square " << empty.Code();
  EXPECT_TRUE(ban.Mochi(Sente)->empty());
  // Gote took the promoted bishop back on 1 1, and it is a plain KA in hand. Sente's hand is empty
  // because the bishop it captured was dropped on 3 4.
  ASSERT_EQ(ban.Mochi(Gote)->size(), 1u);
  EXPECT_EQ(ban.Mochi(Gote)->front()->Kind(), KA);
  EXPECT_EQ(ban.MoveCount(), 5);
  EXPECT_EQ(ban.Turn(), Gote);
  EXPECT_EQ(ban.History().size(), 5u);
  EXPECT_EQ(SaveText(ban), Record(kWorkedExample));
}

TEST(RecordRoundTrip, LongGameWithDropsAndPromotionsSurvives) {
  SgBan played;
  ASSERT_TRUE(random_game::Play(&played, 600, 7));
  int drops = 0, promotions = 0;
  for (const MoveKoma& move : played.History()) {
    drops += move.From() == kInHand;
    promotions += move.Promote();
  }
  // Guards the test itself: without enough drops and promotions in the random game, the round trip
  // would prove little.
  ASSERT_GT(drops, 10);
  ASSERT_GT(promotions, 10);

  const std::string text = SaveText(played);
  SgBan loaded;
  ASSERT_TRUE(LoadText(&loaded, text));
  EXPECT_EQ(BanInvariantError(loaded), "");
  EXPECT_EQ(DescribeBan(loaded), DescribeBan(played));
  EXPECT_EQ(SaveText(loaded), text);
}

// Sente's edge pawn walks up file 0 while Gote's king steps back and forth; the eleventh move
// takes Gote's lance on the last rank, where the pawn must promote.
std::vector<std::string> PawnToLastRank(const char* last) {
  // On ranks 2 and 1 the pawn could promote but its entries say 0, so it reaches the last move
  // unpromoted. That move is the caller's choice of flag.
  return {"0 6 0 5 0", "4 0 4 1 0", "0 5 0 4 0", "4 1 4 0 0", "0 4 0 3 0", "4 0 4 1 0",
          "0 3 0 2 0", "4 1 4 0 0", "0 2 0 1 0", "4 0 4 1 0", last};
}

TEST(RecordRoundTrip, PromotionIsWrittenAndReplayed) {
  SgBan ban;
  ASSERT_TRUE(LoadText(&ban, Record(PawnToLastRank("0 1 0 0 1"))));
  EXPECT_EQ(ban.MoveCount(), 11);
  const Koma* pawn = ban.KomaAt(Sq(0, 0));
  ASSERT_NE(pawn, nullptr);
  EXPECT_EQ(pawn->Kind(), FU);
  EXPECT_TRUE(pawn->IsPromoted());
  const std::string text = SaveText(ban);
  // The line ends on both sides make this match a whole entry, not part of a longer one.
  EXPECT_NE(text.find("\r\n0 1 0 0 1\r\n"), std::string::npos);
  EXPECT_EQ(text, Record(PawnToLastRank("0 1 0 0 1")));
}

TEST(RecordLoad, ForcedPromotionWrittenWithZeroIsRefused) {
  SgBan ban;
  // The refused entry is skipped like any illegal one, so Load still returns true and the board
  // stands after ten moves.
  EXPECT_TRUE(LoadText(&ban, Record(PawnToLastRank("0 1 0 0 0"))));
  EXPECT_EQ(ban.MoveCount(), 10);
  ExpectPiece(ban, Sq(0, 1), FU, Sente);
  EXPECT_FALSE(ban.KomaAt(Sq(0, 1))->IsPromoted());
  ExpectPiece(ban, Sq(0, 0), KY, Gote);
  EXPECT_EQ(BanInvariantError(ban), "");
}

TEST(RecordLoad, ForeignHeaderWordLoadsTheSame) {
  std::string foreign = Record(kWorkedExample);
  foreign.replace(0, 1, "KIFU-record");
  SgBan expected, ban;
  ASSERT_TRUE(LoadText(&expected, Record(kWorkedExample)));
  ASSERT_TRUE(LoadText(&ban, foreign));
  EXPECT_EQ(DescribeBan(ban), DescribeBan(expected));
  // The foreign word is not kept: saving writes the usual header again.
  EXPECT_EQ(SaveText(ban), Record(kWorkedExample));
}

TEST(RecordLoad, NegativeCountReplaysNothing) {
  SgBan ban, fresh;
  PlayWorkedExample(&ban);
  // A negative count is a readable number, so Load succeeds; it clears the game in progress and
  // leaves the entries below unplayed.
  EXPECT_TRUE(LoadText(&ban, "# \r\n-3\r\n6 6 6 5 0\r\n2 2 2 3 0\r\n7 7 1 1 1\r\n"));
  EXPECT_EQ(DescribeBan(ban), DescribeBan(fresh));
  EXPECT_EQ(SaveText(ban), "# \r\n0\r\n");
}

TEST(RecordLoad, IllegalThirdEntryIsSkippedAndTheSameSideTriesTheFourth) {
  SgBan ban;
  // The third entry moves Gote's king while Sente is to move; the fourth is Sente's gold and
  // the fifth Gote's gold.
  EXPECT_TRUE(
      LoadText(&ban, Record({"6 6 6 5 0", "2 2 2 3 0", "4 0 4 1 0", "5 8 5 7 0", "3 0 3 1 0"})));
  EXPECT_EQ(ban.MoveCount(), 4);
  ExpectPiece(ban, Sq(4, 0), OU, Gote);
  ExpectPiece(ban, Sq(5, 7), KI, Sente);
  ExpectPiece(ban, Sq(3, 1), KI, Gote);
  // Saving writes the moves that were played, so the skipped entry is gone and the count is 4, not
  // the 5 announced.
  EXPECT_EQ(SaveText(ban), Record({"6 6 6 5 0", "2 2 2 3 0", "5 8 5 7 0", "3 0 3 1 0"}));
}

TEST(RecordLoad, LoadingOverAGameInProgressLeavesNothingOfIt) {
  SgBan ban, fresh;
  ASSERT_TRUE(random_game::Play(&ban, 40, 3));
  ASSERT_TRUE(LoadText(&ban, Record({"6 6 6 5 0", "2 2 2 3 0"})));
  EXPECT_EQ(SaveText(ban), Record({"6 6 6 5 0", "2 2 2 3 0"}));
  // Exactly two undos may succeed; a third would mean that some of the 40 earlier moves were still
  // in the history.
  EXPECT_TRUE(ban.Undo());
  EXPECT_TRUE(ban.Undo());
  EXPECT_FALSE(ban.Undo());
  EXPECT_EQ(DescribeBan(ban), DescribeBan(fresh));
  EXPECT_EQ(BanInvariantError(ban), "");
}

TEST(RecordLoad, MissingFileResetsTheBoardAndFails) {
  SgBan ban, fresh;
  PlayWorkedExample(&ban);
  std::ifstream in("/nonexistent/dir/game.kqv");
  EXPECT_FALSE(ban.Load(in));
  EXPECT_EQ(DescribeBan(ban), DescribeBan(fresh));
}

// Bad input: each row gives the bytes, Load's result, and the entries that must have been
// replayed (the board must equal that clean record's board).
struct HostileCase {
  const char* name;
  std::string text;
  // True does not mean that every entry was played, only that every announced number could be
  // read.
  bool result;
  // Also counts when result is false: entries before the unreadable one stay on the board.
  std::vector<std::string> replayed;
};

// Sente holds Gote's bishop after these four entries and is to move.
const std::vector<std::string> kSenteHoldsBishop(kWorkedExample.begin(), kWorkedExample.end() - 1);

std::vector<std::string> Plus(std::vector<std::string> entries, const std::string& more) {
  entries.push_back(more);
  return entries;
}

// The aliasing rows use numbers that fall on a real square if it is computed as file + 9 * rank
// before the range check: 15 5 gives 15 + 45 = 60, just as 6 6 gives 6 + 54. The wrapping rows do
// the same for a kind cut to one byte: 258 - 256 and -254 + 256 are both 2, the bishop.
std::vector<HostileCase> HostileCases() {
  using namespace std::string_literals;
  const std::string w = "6 6 6 5 0";
  // Also a Sente move, so it is legal only if the bad entry before it was not played; had that one
  // been taken, Gote would be to move and this would be refused.
  const std::string w2 = "2 6 2 5 0";
  const std::vector<std::string> one = {w};
  const std::vector<std::string> hold = kSenteHoldsBishop;
  // The rows with a NUL need the s suffix, since a plain literal would end at the NUL. The two
  // long headers pin the limit: after 1023 header characters the count may follow directly, while
  // 5000 leave a # where the count is expected.
  return {
      {"empty file", "", false, {}},
      {"header only", "# \r\n", false, {}},
      {"count only", "# \r\n3\r\n", false, {}},
      {"truncated entry", "# \r\n2\r\n6 6 6 5 0\r\n2 2 2", false, one},
      {"letters in an entry", "# \r\n2\r\n6 6 6 5 0\r\n2 x 2 3 0\r\n2 2 2 3 0\r\n", false, one},
      {"letters as count", "# \r\nfive\r\n6 6 6 5 0\r\n", false, {}},
      {"number too big for int", WithEntries("2", {w, "99999999999999999999 2 2 3 0"}), false, one},
      {"count too big for int", WithEntries("99999999999", {w}), false, {}},
      {"huge count, few entries",
       WithEntries("2147483647", {w, "2 2 2 3 0"}),
       false,
       {w, "2 2 2 3 0"}},
      {"more entries than announced", WithEntries("1", {w, "2 2 2 3 0"}), true, one},
      // Each bad entry would alias the move 6 6 6 5 0 if taken; the next one is Sente's.
      {"from file aliasing a square", WithEntries("2", {"15 5 6 5 0", w2}), true, {w2}},
      {"from rank aliasing a square", WithEntries("2", {"-3 7 6 5 0", w2}), true, {w2}},
      {"to file aliasing a square", WithEntries("2", {"6 6 -3 6 0", w2}), true, {w2}},
      {"to rank aliasing a square", WithEntries("2", {"6 6 15 4 0", w2}), true, {w2}},
      {"far out of range", WithEntries("2", {"2000000000 -2000000000 77 300 5", w2}), true, {w2}},
      {"drop kind wrapping to bishop", WithEntries("5", Plus(hold, "9 258 3 4 0")), true, hold},
      {"drop kind negative", WithEntries("5", Plus(hold, "9 -254 3 4 0")), true, hold},
      {"drop kind out of range then valid",
       WithEntries("6", Plus(Plus(hold, "9 8 3 4 0"), "9 2 3 4 0")), true, kWorkedExample},
      {"drop file aliasing a square", WithEntries("5", Plus(hold, "9 2 12 3 0")), true, hold},
      {"drop rank out of range", WithEntries("5", Plus(hold, "9 2 3 9 0")), true, hold},
      {"5000-character header", std::string(5000, '#') + "\r\n1\r\n6 6 6 5 0\r\n", false, {}},
      {"count right after 1023 header characters", std::string(1023, '#') + "1 6 6 6 5 0", true,
       one},
      {"NUL inside an entry", "# \r\n1\r\n6 6\0 6 5 0\r\n"s, false, {}},
      {"NUL inside the header", "#\0#\r\n1\r\n6 6 6 5 0\r\n"s, true, one},
      {"LF line ends", "# \n5\n6 6 6 5 0\n2 2 2 3 0\n7 7 1 1 1\n2 0 1 1 0\n9 2 3 4 0\n", true,
       kWorkedExample},
      {"one line", "# 5 6 6 6 5 0 2 2 2 3 0 7 7 1 1 1 2 0 1 1 0 9 2 3 4 0", true, kWorkedExample},
      {"tabs and blank lines",
       "#\t\r\n\r\n2\t6 6\t6 5 0\n\n\r\n 2 2 2 3 0",
       true,
       {w, "2 2 2 3 0"}},
  };
}

TEST(RecordLoad, HostileInputs) {
  for (const HostileCase& c : HostileCases()) {
    SCOPED_TRACE(c.name);
    SgBan ban, expected;
    PlayWorkedExample(&ban);  // nothing of this game may survive any load
    ASSERT_TRUE(LoadText(&expected, Record(c.replayed)));
    // Makes sure the clean record was itself replayed in full; otherwise two equally short boards
    // would compare equal.
    ASSERT_EQ(static_cast<std::size_t>(expected.MoveCount()), c.replayed.size());
    EXPECT_EQ(LoadText(&ban, c.text), c.result);
    EXPECT_EQ(BanInvariantError(ban), "");
    EXPECT_EQ(DescribeBan(ban), DescribeBan(expected));
    EXPECT_EQ(SaveText(ban), Record(c.replayed));
  }
}

// Accepts a fixed number of bytes, then refuses every write, like a full disk.
class FullBuf : public std::streambuf {
 public:
  explicit FullBuf(std::size_t room) : room_(room) {}

 protected:
  // The buffer sets no put area, so each character written arrives here. Returning eof is how a
  // buffer refuses one, and the stream then sets badbit.
  int_type overflow(int_type ch) override {
    if (room_ == 0 || traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::eof();
    --room_;
    return ch;
  }

 private:
  std::size_t room_;
};

TEST(RecordSave, FailsWhenTheFileCannotBeCreated) {
  SgBan ban;
  PlayWorkedExample(&ban);
  std::ofstream out(::testing::TempDir());  // a directory cannot be opened for writing
  EXPECT_FALSE(ban.Save(out));
}

TEST(RecordSave, FailsWhenAWriteFails) {
  SgBan ban;
  PlayWorkedExample(&ban);
  // The full record takes 62 bytes: 7 for the header and count, 11 for each entry. With room for
  // 20, the first entry fits (18 bytes) and writing fails inside the second.
  FullBuf full(20);
  std::ostream out(&full);
  EXPECT_FALSE(ban.Save(out));

  // Here the stream is bad before the first byte, and Save must report that too.
  std::ostringstream bad;
  bad.setstate(std::ios::badbit);
  EXPECT_FALSE(ban.Save(bad));
}

TEST(RecordSave, SucceedsOnAFileAndChangesNothing) {
  SgBan ban;
  PlayWorkedExample(&ban);
  const std::string before = DescribeBan(ban);
  const std::string path = ::testing::TempDir() + "rezo_record_test.kqv";
  {
    // The inner block closes the file, which flushes it, before it is read back below.
    std::ofstream out(path);
    EXPECT_TRUE(ban.Save(out));
  }
  EXPECT_EQ(DescribeBan(ban), before);
  // Binary mode keeps CR LF as written, so the comparison sees the real bytes.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), Record(kWorkedExample));
  std::remove(path.c_str());
}

// Load leaves the stream as its own >> reads would: what follows the last announced entry stays
// unread, meeting the end sets eofbit, a failed read failbit.
TEST(RecordLoad, LeavesTheStreamAsTheStreamsOwnReadsWould) {
  const struct {
    const char* name;
    std::string text;
    bool result;
    // Set even on success when the last number touches the end of the text, because the reader
    // must look past its final digit to know it is over.
    bool eof;
    std::string rest;
  } cases[] = {
      {"text after the entries", "# 1 6 6 6 5 0 more", true, false, " more"},
      {"a letter glued to the last number", "# 1 6 6 6 5 0x", true, false, "x"},
      {"the end right after the last number", "# 1 6 6 6 5 0", true, true, ""},
      {"a line end after the last entry", "# \r\n1\r\n6 6 6 5 0\r\n", true, false, "\r\n"},
      {"a truncated entry", "# 2 6 6 6 5 0 2 2", false, true, ""},
      {"letters for a number", "# 1 6 6 x", false, false, "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.text);
    SgBan ban;
    EXPECT_EQ(ban.Load(in), c.result);
    EXPECT_EQ(in.eof(), c.eof);
    EXPECT_EQ(in.fail(), !c.result);
    in.clear();
    // This iterator takes raw characters without skipping white space, so the space in " more" and
    // the last "\r\n" are seen.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.rest);
  }
  std::istringstream failed(Record(kWorkedExample));
  // The text is good but the stream has already failed, so Load must return false and still reset
  // the board.
  failed.setstate(std::ios::failbit);
  SgBan ban, fresh;
  PlayWorkedExample(&ban);
  EXPECT_FALSE(ban.Load(failed));
  EXPECT_EQ(DescribeBan(ban), DescribeBan(fresh));
}

// Serves `count` line ends, then "7", without holding them in memory.
class LineEnds : public std::streambuf {
 public:
  explicit LineEnds(std::int64_t count) : left(count) { std::fill_n(block, sizeof block, '\n'); }

 protected:
  // Called each time the current area is used up. It hands out the same block of 65536 line ends
  // again and again, 32768 times for 2^31, then a one-character area with the 7, then eof.
  int_type underflow() override {
    if (left == 0) {
      // Set once the 7 has been served, so that it comes only once.
      if (last) return traits_type::eof();
      last = true;
      setg(&seven, &seven, &seven + 1);
      return seven;
    }
    const std::int64_t n = std::min<std::int64_t>(left, sizeof block);
    left -= n;
    // Only n characters are exposed, so a count that is no multiple of the block size still comes
    // out exact.
    setg(block, block, block + n);
    return '\n';
  }

 private:
  std::int64_t left;
  bool last = false;
  char seven = '7';
  char block[1 << 16];
};

// Reading 2^31 line ends takes seconds in the normal build and most of a minute under the
// sanitizers, which add nothing to a question of the counter's width.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
// Clang answers through __has_feature, GCC through the macros tested above; the calls stand in
// this branch because other compilers may not know the name.
constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

TEST(KqvReader, CountsLinesPastTwoToTheThirtyFirst) {
  if (kSanitized) GTEST_SKIP() << "too slow under the sanitizers; the normal build runs it";
  // 2^31 is one more than the largest 32-bit int, so a counter of that width would overflow on the
  // last line end.
  const std::int64_t ends = std::int64_t{1} << 31;
  LineEnds text(ends);
  KqvReader reader(&text);
  int value = 0;
  ASSERT_TRUE(reader.Int(&value));
  EXPECT_EQ(value, 7);
  // Lines count from 1, so the 7 stands on the line after the last line end.
  EXPECT_EQ(reader.Line(), ends + 1);
  // At the end of the text Int fails, and the line number must stay where it was.
  EXPECT_FALSE(reader.Int(&value));
  EXPECT_EQ(reader.Line(), ends + 1);
}

}  // namespace
