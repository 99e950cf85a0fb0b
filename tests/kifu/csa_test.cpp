// CSA read into the record and written from it: the header, comments, times, the end and every
// form of the start, each read and then written back as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kifu/formats.h"
#include "kifu/loss.h"
#include "record/kifu.h"

namespace {

constexpr char kMoves[] = "+7776FU\n-3334FU\n";

Kifu Read(const std::string& text, const char* what) {
  Kifu kifu;
  KifuError error;
  EXPECT_TRUE(ReadKifu(Format::Csa, text, &kifu, &error))
      << what << ": line " << error.line << ": " << error.reason;
  return kifu;
}

std::string Written(const Kifu& kifu, KifuLoss* loss = nullptr) {
  std::string out;
  KifuError error;
  KifuLoss unused;
  EXPECT_TRUE(WriteKifu(Format::Csa, kifu, &out, &error, loss ? loss : &unused)) << error.reason;
  return out;
}

struct HeaderCase {
  const char* line;
  KifuKey key;
  const char* name;
  const char* value;
};

TEST(Csa, HeaderLinesKeepTheirKeysAndValues) {
  const HeaderCase cases[] = {
      {"N+Sato, Yasumitsu", KifuKey::Sente, "N+", "Sato, Yasumitsu"},
      {"N-羽生善治", KifuKey::Gote, "N-", "羽生善治"},
      {"$EVENT:第1期竜王戦, 第1局", KifuKey::Event, "$EVENT", "第1期竜王戦, 第1局"},
      {"$SITE:東京都", KifuKey::Site, "$SITE", "東京都"},
      {"$START_TIME:2026/01/02 09:00:00", KifuKey::Start, "$START_TIME", "2026/01/02 09:00:00"},
      {"$END_TIME:2026/01/02 18:30:00", KifuKey::End, "$END_TIME", "2026/01/02 18:30:00"},
      {"$TIME_LIMIT:02:00+60", KifuKey::TimeLimit, "$TIME_LIMIT", "02:00+60"},
      {"$OPENING:YAGURA", KifuKey::Opening, "$OPENING", "YAGURA"},
      {"$MAX_MOVES:256", KifuKey::Other, "$MAX_MOVES", "256"},
      {"$NOTE:a:b", KifuKey::Other, "$NOTE", "a:b"},
      {"$EVENT:", KifuKey::Event, "$EVENT", ""},
  };
  for (const HeaderCase& c : cases) {
    const std::string text = std::string("V2.2\n") + c.line + "\nPI\n+\n" + kMoves;
    const Kifu kifu = Read(text, c.line);
    ASSERT_EQ(kifu.header.size(), 1u) << c.line;
    EXPECT_EQ(kifu.header[0].key, c.key) << c.line;
    EXPECT_EQ(kifu.header[0].name, c.name) << c.line;
    EXPECT_EQ(kifu.header[0].value, c.value) << c.line;
    EXPECT_EQ(Written(kifu), text) << c.line;
  }
}

TEST(Csa, HeaderLinesOfOtherFormatsAreCountedLost) {
  Kifu kifu;
  kifu.header = {{KifuKey::Sente, "先手", "A"},
                 {KifuKey::Other, "作者", "B"},
                 {KifuKey::Byoyomi, "秒読み", "60秒"},
                 {KifuKey::Handicap, "手合割", "平手"},
                 {KifuKey::Event, "棋戦", "C"}};
  KifuLoss loss;
  EXPECT_EQ(Written(kifu, &loss), "V2.2\nN+A\n$EVENT:C\nPI\n+\n");
  // The handicap is said by the start; the author and the byoyomi have no CSA key.
  EXPECT_EQ(loss.headerLines, 2u);
}

struct CommentCase {
  const char* what;
  std::string text;
  std::size_t at;
  std::vector<std::string> lines;
  std::string written;  // as the writer gives it back
};

TEST(Csa, CommentsStayWithTheirMoves) {
  const std::string head = "V2.2\nPI\n+\n";
  const CommentCase cases[] = {
      {"before the first move", head + "'*before\n" + kMoves, 0, {"before"}, ""},
      {"two lines after a move",
       head + "+7776FU\n'*good\n'*really\n-3334FU\n",
       1,
       {"good", "really"},
       ""},
      {"after the last move", head + kMoves + "'*end\n", 2, {"end"}, ""},
      {"a plain comment is kept",
       "V2.2\n'by hand\nPI\n+\n" + std::string(kMoves),
       0,
       {"by hand"},
       head + "'*by hand\n" + kMoves},
      {"after a comma, commas and all",
       head + "+7776FU,'so, then\n-3334FU\n",
       1,
       {"so, then"},
       head + "+7776FU\n'*so, then\n-3334FU\n"},
      {"an engine's reading keeps its mark",
       head + "+7776FU\n'** 30 -3334FU\n-3334FU\n",
       1,
       {"* 30 -3334FU"},
       ""},
      {"an empty comment", head + "+7776FU\n'*\n-3334FU\n", 1, {""}, ""},
      {"after the end, before it when written",
       head + kMoves + "%TORYO\n'*resigned\n",
       2,
       {"resigned"},
       head + kMoves + "'*resigned\n%TORYO\n"},
  };
  for (const CommentCase& c : cases) {
    const Kifu kifu = Read(c.text, c.what);
    ASSERT_EQ(kifu.main.comments.size(), 1u) << c.what;
    EXPECT_EQ(kifu.main.comments.begin()->first, c.at) << c.what;
    EXPECT_EQ(kifu.main.comments.begin()->second, c.lines) << c.what;
    EXPECT_EQ(Written(kifu), c.written.empty() ? c.text : c.written) << c.what;
  }
  // Version 3.0's first line names the encoding; it is no comment.
  EXPECT_TRUE(
      Read("'CSA encoding=UTF-8\nV3.0\nPI\n+\n+7776FU\n", "encoding").main.comments.empty());
}

struct TimeCase {
  const char* what;
  std::string moves;
  std::int32_t first;  // the first move's time
  std::int32_t end;    // the end's
};

TEST(Csa, TimesInSecondsAndTheirParts) {
  const TimeCase cases[] = {
      {"on its own line", "+7776FU\nT12\n-3334FU\n", 12000, -1},
      {"none", "+7776FU\n-3334FU\nT3\n", -1, -1},
      {"zero", "+7776FU\nT0\n", 0, -1},
      {"a part of a second", "+7776FU\nT1.5\n", 1500, -1},
      {"milliseconds", "+7776FU\nT0.125\n", 125, -1},
      {"the largest", "+7776FU\nT2147483\n", 2147483000, -1},
      {"the end's own", "+7776FU\nT1\n%TORYO\nT40\n", 1000, 40000},
  };
  for (const TimeCase& c : cases) {
    const std::string text = "V2.2\nPI\n+\n" + c.moves;
    const Kifu kifu = Read(text, c.what);
    ASSERT_FALSE(kifu.main.moves.empty()) << c.what;
    EXPECT_EQ(kifu.main.moves[0].elapsedMs, c.first) << c.what;
    EXPECT_EQ(kifu.main.endElapsedMs, c.end) << c.what;
    EXPECT_EQ(Written(kifu), text) << c.what;
  }
  const Kifu same = Read("V2.2\nPI\n+\n+7776FU,T3\n-3334FU,T4\n", "on the move's line");
  EXPECT_EQ(same.main.moves[1].elapsedMs, 4000);
  EXPECT_EQ(Written(same), "V2.2\nPI\n+\n+7776FU\nT3\n-3334FU\nT4\n");
  // A time with no move before it is passed over; a second for one move replaces the first.
  const Kifu stray = Read("V2.2\nT9\nPI\n+\nT8\n+7776FU\nT1\nT2\n", "stray times");
  EXPECT_EQ(stray.main.moves[0].elapsedMs, 2000);
  EXPECT_EQ(Written(stray), "V2.2\nPI\n+\n+7776FU\nT2\n");
}

struct EndCase {
  std::string moves;  // the moves before the end, which decide the side to move
  const char* word;
  KifuEnd end;
};

TEST(Csa, EveryEndAndAnUnknownWord) {
  const EndCase cases[] = {
      {kMoves, "TORYO", KifuEnd::Toryo},
      {kMoves, "CHUDAN", KifuEnd::Chudan},
      {kMoves, "SENNICHITE", KifuEnd::Sennichite},
      {kMoves, "JISHOGI", KifuEnd::Jishogi},
      {kMoves, "TIME_UP", KifuEnd::JikanGire},
      {kMoves, "ILLEGAL_MOVE", KifuEnd::HansokuMake},
      {kMoves, "KACHI", KifuEnd::Nyugyoku},
      {kMoves, "TSUMI", KifuEnd::Tsumi},
      {kMoves, "FUZUMI", KifuEnd::Fuzumi},
      {kMoves, "MATTA", KifuEnd::Other},
      // A side's foul: Sente is to move after two moves, Gote after one.
      {kMoves, "+ILLEGAL_ACTION", KifuEnd::HansokuMake},
      {kMoves, "-ILLEGAL_ACTION", KifuEnd::HansokuKachi},
      {"+7776FU\n", "+ILLEGAL_ACTION", KifuEnd::HansokuKachi},
      {"", "TORYO", KifuEnd::Toryo},
  };
  for (const EndCase& c : cases) {
    const std::string text = "V2.2\nPI\n+\n" + c.moves + "%" + c.word + "\n";
    const Kifu kifu = Read(text, c.word);
    EXPECT_EQ(kifu.main.end, c.end) << c.word;
    if (c.end == KifuEnd::Other) {
      EXPECT_EQ(kifu.main.endWord, c.word);
    }
    const std::string written = Written(kifu);
    // A foul by the side to move is written as CSA's own word for that.
    if (c.end == KifuEnd::HansokuMake) {
      EXPECT_EQ(written, "V2.2\nPI\n+\n" + c.moves + "%ILLEGAL_MOVE\n") << c.word;
    } else {
      EXPECT_EQ(written, text) << c.word;
    }
  }
  // Nothing after the end is read but comments and its time.
  EXPECT_EQ(Read("V2.2\nPI\n+\n+7776FU\n%TORYO\n+2726FU\n", "after").main.moves.size(), 1u);
}

TEST(Csa, EndsOfOtherFormats) {
  Kifu kifu;
  KifuLoss loss;
  kifu.main.end = KifuEnd::KireMake;
  EXPECT_EQ(Written(kifu, &loss), "V2.2\nPI\n+\n%TIME_UP\n");
  EXPECT_FALSE(loss.end);
  kifu.main.end = KifuEnd::Other;
  kifu.main.endWord = "封じ手";
  EXPECT_EQ(Written(kifu, &loss), "V2.2\nPI\n+\n");
  EXPECT_TRUE(loss.end);
}

// Squares as CSA names them: file then rank, "55".
Masu At(const Kifu& kifu, int file, int rank) {
  return kifu.start.position.At(MakeSquare(file - 1, rank - 1));
}

TEST(Csa, PiWithRemovalsIsTheEvenStartLessThosePieces) {
  const std::string text = "V2.2\nPI82HI22KA\n-\n-5142OU\n+7776FU\n";
  const Kifu kifu = Read(text, "two-piece handicap");
  Kyokumen expected = Kyokumen::Even();
  expected.At(MakeSquare(7, 1)) = Masu();
  expected.At(MakeSquare(1, 1)) = Masu();
  expected.turn = Gote;
  EXPECT_TRUE(kifu.start.position.SamePlacement(expected));
  EXPECT_EQ(kifu.start.position.ply, 1);
  EXPECT_EQ(kifu.start.handicap, "二枚落ち");
  EXPECT_FALSE(kifu.IsEvenStart());
  ASSERT_EQ(kifu.main.moves.size(), 2u);
  EXPECT_EQ(kifu.main.moves[0].te.side, Gote);
  EXPECT_EQ(Written(kifu), text);
  // A removed piece may be given to a hand: written as rows and hands then.
  const Kifu given = Read("PI82HI\nP+00HI\n-\n", "given");
  EXPECT_EQ(given.start.position.Hand(Sente, HI), 1);
  EXPECT_EQ(Read(Written(given), "again").start.position.Hand(Sente, HI), 1);
  // Removals are written by kind, then by square, whatever order they were read in.
  EXPECT_EQ(Written(Read("PI91KY11KY22KA82HI\n-\n", "four")), "V2.2\nPI82HI22KA11KY91KY\n-\n");
}

TEST(Csa, NineRowsAndBothHands) {
  const std::string text =
      "V2.2\n"
      "P1 *  *  *  *  *  * -KE-OU-KY\n"
      "P2 *  *  *  *  *  *  * -FU * \n"
      "P3 *  *  *  *  *  * +TO * -FU\n"
      "P4 *  *  *  *  *  *  *  *  * \n"
      "P5 *  *  *  * -UM *  *  *  * \n"
      "P6 *  *  *  *  *  *  *  *  * \n"
      "P7 *  *  *  *  *  *  *  *  * \n"
      "P8 *  *  *  *  *  *  *  *  * \n"
      "P9 *  *  *  *  *  *  *  * +OU\n"
      "P+00KI00GI00FU\n"
      "P-00HI00FU00FU\n"
      "+\n"
      "+0032KI\n";
  const Kifu kifu = Read(text, "rows");
  EXPECT_EQ(At(kifu, 2, 1).kind, OU);
  EXPECT_EQ(At(kifu, 2, 1).owner, Gote);
  EXPECT_TRUE(At(kifu, 3, 3).promoted);
  EXPECT_EQ(At(kifu, 3, 3).kind, FU);
  EXPECT_EQ(At(kifu, 5, 5).kind, KA);
  EXPECT_TRUE(At(kifu, 5, 5).promoted);
  EXPECT_FALSE(At(kifu, 5, 1).occupied);
  EXPECT_EQ(kifu.start.position.Hand(Sente, KI), 1);
  EXPECT_EQ(kifu.start.position.Hand(Gote, FU), 2);
  EXPECT_EQ(kifu.start.position.Hand(Gote, HI), 1);
  ASSERT_EQ(kifu.main.moves.size(), 1u);
  EXPECT_EQ(Written(kifu), text);
  // A row cut short of its last blanks reads the same.
  const Kifu cut = Read(
      "P1 *  *  *  *  *  * -KE-OU-KY\nP2 *  *  *  *  *  *  * -FU *\nP9 *  *  *  *  *  *  *  * "
      "+OU\n+\n",
      "cut");
  EXPECT_EQ(At(cut, 2, 2).kind, FU);
}

TEST(Csa, PiecesOneByOneAndAllTheRestInAHand) {
  // A mate problem: Gote's king alone with every other piece in Gote's hand.
  const Kifu kifu = Read("V2.2\nP-51OU\nP+53KI\nP+00KI\nP-00AL\n+\n+0052KI\n", "00AL");
  const Kyokumen& p = kifu.start.position;
  EXPECT_EQ(At(kifu, 5, 1).kind, OU);
  EXPECT_EQ(At(kifu, 5, 3).owner, Sente);
  EXPECT_EQ(p.Hand(Sente, KI), 1);
  EXPECT_EQ(p.Hand(Gote, KI), 2);
  EXPECT_EQ(p.Hand(Gote, HI), 2);
  EXPECT_EQ(p.Hand(Gote, FU), 18);
  EXPECT_EQ(p.Hand(Gote, OU), 0);  // the kings are never in the rest
  EXPECT_EQ(p.Count(OU), 1);
  ASSERT_EQ(kifu.main.moves.size(), 1u);
  // Written as rows and hands, which read back as the same position.
  const Kifu again = Read(Written(kifu), "written");
  EXPECT_TRUE(again.start.position.SamePlacement(p));
  EXPECT_EQ(Written(again), Written(kifu));
}

TEST(Csa, TheSideLineSetsWhoMovesFirst) {
  const Kifu gote = Read("V2.2\nPI\n-\n-3334FU\n", "Gote first");
  EXPECT_EQ(gote.start.position.turn, Gote);
  EXPECT_FALSE(gote.IsEvenStart());
  EXPECT_EQ(Written(gote), "V2.2\nPI\n-\n-3334FU\n");
  // The even start drawn as rows is written as PI.
  const std::string evenRows =
      "P1-KY-KE-GI-KI-OU-KI-GI-KE-KY\nP2 * -HI *  *  *  *  * -KA * \n"
      "P3-FU-FU-FU-FU-FU-FU-FU-FU-FU\nP4 *  *  *  *  *  *  *  *  * \n"
      "P5 *  *  *  *  *  *  *  *  * \nP6 *  *  *  *  *  *  *  *  * \n"
      "P7+FU+FU+FU+FU+FU+FU+FU+FU+FU\nP8 * +KA *  *  *  *  * +HI * \n"
      "P9+KY+KE+GI+KI+OU+KI+GI+KE+KY\nP+\nP-\n+\n";
  const Kifu even = Read(evenRows, "even rows");
  EXPECT_TRUE(even.IsEvenStart());
  EXPECT_EQ(Written(even), "V2.2\nPI\n+\n");
  // A start with a move number other than 1 has no CSA form for the number.
  Kifu later;
  later.start.position.ply = 31;
  KifuLoss loss;
  Written(later, &loss);
  EXPECT_TRUE(loss.start);
}

TEST(Csa, VariationsAreCountedLost) {
  Kifu kifu = Read(std::string("V2.2\nPI\n+\n") + kMoves, "main");
  KifuLine variation;
  variation.moves.push_back(kifu.main.moves[1]);
  variation.variations[0].push_back(variation);  // a variation inside the variation
  kifu.main.variations[1].push_back(variation);
  KifuLoss loss;
  EXPECT_EQ(Written(kifu, &loss), std::string("V2.2\nPI\n+\n") + kMoves);
  EXPECT_EQ(loss.variations, 2u);
  EXPECT_EQ(loss.comments, 0u);
  EXPECT_EQ(loss.times, 0u);
  EXPECT_EQ(LossMessages("CSA", true, kifu, loss),
            std::vector<std::string>{"CSA keeps no variations; 2 left out"});
}

struct Refused {
  const char* what;
  std::string text;
  std::int64_t line;
  const char* reason;
};

TEST(Csa, BrokenStartsAndStatementsAreClearErrors) {
  const Refused cases[] = {
      {"a removal of a piece the even start lacks there", "PI82KA\n", 1,
       "PI removes 82KA, which the even start does not hold there"},
      {"a removal cut short", "PI82H\n", 1, "a removal that is not like 82HI"},
      {"PI after rows", "P1 *  *  *  * -OU *  *  *  * \nPI\n", 2, "PI after other start lines"},
      {"rows after PI", "PI82HI\nP2 *  *  *  *  *  *  * -KA * \n", 2, "PI and the rows P1..P9"},
      {"a nineteenth pawn after PI", "PI\nP+00FU\n", 2, "more FU than a set holds"},
      {"a row twice", "P1 *  *  *  * -OU\nP1\n", 2, "the row P1 given twice"},
      {"a bad cell", "P1 *  * +XX\n", 1, "a square that is not like +FU"},
      {"a row too long", "P1" + std::string(30, ' ') + "+FU\n", 1, "more than nine squares"},
      {"a square given twice", "P+55FU\nP-55FU\n", 2, "a square given two pieces"},
      {"nineteen pawns",
       "P+00FU00FU00FU00FU00FU00FU00FU00FU00FU00FU\n"
       "P-00FU00FU00FU00FU00FU00FU00FU00FU00FU\n",
       2, "more FU than a set holds"},
      {"three kings", "P+59OU\nP-51OU\nP+00OU\n", 3, "more OU than a set holds"},
      {"the rest to both sides", "P+00AL\nP-00AL\n", 2, "00AL for both sides"},
      {"a promoted piece in hand", "P+00TO\n", 1, "a promoted piece in hand"},
      {"a side before any start", "V2.2\n+\n", 2, "a side to move before the start position"},
      {"a move before any start", "V2.2\n+7776FU\n", 2, "a move before the start position"},
      {"a start after the moves", "PI\n+\n+7776FU\nP+00FU\n", 4,
       "a start position after the moves began"},
      {"a side after the moves", "PI\n+\n+7776FU\n-\n", 4, "a side to move after the moves"},
      {"a header without a colon", "$EVENT\n", 1, "a header line without its colon"},
      {"an unknown name line", "Nx\n", 1, "an unknown CSA statement"},
      {"a time that is no number", "PI\n+\n+7776FU\nT1x\n", 4, "a time that is not like T12"},
      {"a time past the limit", "PI\n+\n+7776FU\nT2147484\n", 4, "a time over 2147483 seconds"},
      {"a move of the wrong side", "PI82HI\n-\n+7776FU\n", 3, "Sente's ply where Gote is to move"},
  };
  for (const Refused& c : cases) {
    Kifu kifu;
    KifuError error;
    EXPECT_FALSE(ReadKifu(Format::Csa, c.text, &kifu, &error)) << c.what;
    EXPECT_EQ(error.line, c.line) << c.what << ": " << error.reason;
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.what << ": " << error.reason;
  }
}

// What came before the error stays read: the header, the start and the moves made.
TEST(Csa, AFailedReadKeepsWhatCameBefore) {
  Kifu kifu;
  KifuError error;
  ASSERT_FALSE(ReadKifu(Format::Csa, "N+A\nPI82HI\n-\n-5142OU\n+7775FU\n", &kifu, &error));
  EXPECT_EQ(error.line, 5);
  EXPECT_EQ(error.ply, 2);
  ASSERT_EQ(kifu.header.size(), 1u);
  EXPECT_FALSE(kifu.start.position.At(MakeSquare(7, 1)).occupied);
  EXPECT_EQ(kifu.main.moves.size(), 1u);
}

}  // namespace
