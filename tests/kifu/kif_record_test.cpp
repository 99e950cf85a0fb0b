// KIF, KIFU and KI2 read into the record and written from it: header, comments, times, ends,
// variations, handicaps and board diagrams.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "kifu/formats.h"
#include "kifu/kif_family.h"
#include "kifu/notation.h"
#include "record/teai.h"
#include "tests/kifu/sjis.h"

namespace {

std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

Kifu Read(Format format, const std::string& text) {
  Kifu kifu;
  KifuError error;
  EXPECT_TRUE(ReadKifu(format, text, &kifu, &error))
      << "line " << error.line << ": " << error.reason << ": " << error.text << "\n"
      << text;
  return kifu;
}

std::string Write(Format format, const Kifu& kifu, KifuLoss* loss = nullptr) {
  std::string out;
  KifuError error;
  EXPECT_TRUE(WriteKifu(format, kifu, &out, &error, loss)) << error.reason;
  return out;
}

// A line of play as text: each move with its time, the comments after it, its end and its
// variations, indented; for comparing what two records hold.
void Describe(const KifuLine& line, const std::string& indent, std::string* out) {
  const auto comments = [&](std::size_t at) {
    if (auto c = line.comments.find(at); c != line.comments.end()) {
      for (const std::string& s : c->second) *out += indent + "* " + s + "\n";
    }
  };
  comments(0);
  for (std::size_t i = 0; i < line.moves.size(); ++i) {
    if (auto v = line.variations.find(i); v != line.variations.end()) {
      for (const KifuLine& choice : v->second) {
        *out += indent + "variation at " + std::to_string(i) + ":\n";
        Describe(choice, indent + "  ", out);
      }
    }
    *out += indent + MarkedMoveText(line.moves[i].te) + " " +
            std::to_string(line.moves[i].elapsedMs) + "\n";
    comments(i + 1);
  }
  *out += indent + "end " + std::to_string(static_cast<int>(line.end)) + " " + line.endWord +
          (line.endElapsedMs >= 0 ? " " + std::to_string(line.endElapsedMs) : "") + "\n";
}

std::string Describe(const Kifu& kifu) {
  std::string out;
  for (const KifuHeaderLine& h : kifu.header)
    out += std::to_string(static_cast<int>(h.key)) + " " + h.name + "=" + h.value + "\n";
  const Kyokumen& k = kifu.start.position;
  for (int code = 0; code < kSquareCount; ++code) {
    const Masu& m = k.squares[code];
    out += m.occupied ? std::string(m.owner == Gote ? "v" : "^") + KifKomaName(m.kind, m.promoted)
                      : ".";
  }
  for (int side = 0; side < 2; ++side) {
    out += "\nhand";
    for (int kind = 0; kind < kKomaKindCount; ++kind)
      out += " " + std::to_string(k.hands[side][kind]);
  }
  out += "\nturn " + std::to_string(k.turn) + " ply " + std::to_string(k.ply) + " " +
         kifu.start.handicap + "\n";
  Describe(kifu.main, "", &out);
  return out;
}

std::string MovesOf(const Kifu& kifu) {
  const std::string all = Describe(kifu);
  return all.substr(all.find("ply 1 \n") + 7);
}

constexpr char kColumns[] = "手数----指手---------消費時間--";

TEST(KifHeader, LinesKeepTheirOrderAndTheSharedKeysAreNamed) {
  const std::string text =
      Lines({"# ---- a writer's note ----", "開始日時：2026/01/02(金) 10:00:00",
             "終了日時：2026/01/02(金) 11:30:00", "棋戦：練習対局", "戦型：矢倉", "場所：東京",
             "持ち時間：各10分", "秒読み：30秒", "手合割：平手　　", "先手：先手の人",
             "後手：後手の人", "作者：誰か", "備考：a：b", kColumns, "   1 ７六歩(77)"});
  const struct {
    KifuKey key;
    const char* name;
    const char* value;
  } expected[] = {
      {KifuKey::Start, "開始日時", "2026/01/02(金) 10:00:00"},
      {KifuKey::End, "終了日時", "2026/01/02(金) 11:30:00"},
      {KifuKey::Event, "棋戦", "練習対局"},
      {KifuKey::Opening, "戦型", "矢倉"},
      {KifuKey::Site, "場所", "東京"},
      {KifuKey::TimeLimit, "持ち時間", "各10分"},
      {KifuKey::Byoyomi, "秒読み", "30秒"},
      {KifuKey::Handicap, "手合割", "平手"},
      {KifuKey::Sente, "先手", "先手の人"},
      {KifuKey::Gote, "後手", "後手の人"},
      {KifuKey::Other, "作者", "誰か"},
      {KifuKey::Other, "備考", "a：b"},
  };
  for (Format format : {Format::Kif, Format::Kifu}) {
    const Kifu kifu = Read(format, format == Format::Kif ? Sjis(text) : text);
    ASSERT_EQ(kifu.header.size(), std::size(expected));
    for (std::size_t i = 0; i < kifu.header.size(); ++i) {
      EXPECT_EQ(kifu.header[i].key, expected[i].key) << i;
      EXPECT_EQ(kifu.header[i].name, expected[i].name) << i;
      EXPECT_EQ(kifu.header[i].value, expected[i].value) << i;
    }
    // Written back as it stood, the writer's note and the padding of 平手 aside.
    const std::size_t note = text.find("\r\n") + 2;
    EXPECT_EQ(Write(Format::Kifu, kifu), text.substr(note, text.find("平手") - note) + "平手\r\n" +
                                             text.substr(text.find("先手：")));
  }
}

// A side's name under another format's key is written under KIF's, 下手 and 上手 in a handicap
// game; a KIF name of the same key stays as the source gave it.
TEST(KifHeader, SharedKeysFromOtherFormatsTakeKifNames) {
  Kifu kifu;
  kifu.header = {{KifuKey::Sente, "N+", "羽生"},
                 {KifuKey::Gote, "N-", "谷川"},
                 {KifuKey::Event, "$EVENT", "竜王戦"},
                 {KifuKey::Start, "$START_TIME", "2026/01/02 09:00:00"}};
  EXPECT_EQ(Write(Format::Kifu, kifu),
            Lines({"先手：羽生", "後手：谷川", "棋戦：竜王戦", "開始日時：2026/01/02 09:00:00",
                   "手合割：平手", kColumns}));
  kifu.start.position = TeaiPosition(*TeaiByName("角落ち"));
  EXPECT_EQ(Write(Format::Kifu, kifu),
            Lines({"下手：羽生", "上手：谷川", "棋戦：竜王戦", "開始日時：2026/01/02 09:00:00",
                   "手合割：角落ち", kColumns}));
  const std::string lance =
      Lines({"手合割：香落ち", "下手：甲", "上手：乙", kColumns, "   1 ３四歩(33)"});
  const Kifu read = Read(Format::Kifu, lance);
  EXPECT_EQ(*read.Value(KifuKey::Sente), "甲");
  EXPECT_EQ(*read.Value(KifuKey::Gote), "乙");
  EXPECT_EQ(Write(Format::Kifu, read), lance);
}

struct CommentCase {
  const char* what;
  Format format;
  std::string text;
  const char* expected;  // Describe()'s moves part
};

TEST(KifComments, StayWithTheMovesTheyFollow) {
  const CommentCase cases[] = {
      {"before the first move, in the header and under the columns", Format::Kifu,
       Lines({"*解説：序盤", "手合割：平手", kColumns, "*二行目", "   1 ７六歩(77)"}),
       "* 解説：序盤\n* 二行目\n▲７六歩(77) -1\nend 0 \n"},
      {"after moves, and kept as written", Format::Kifu,
       Lines({kColumns, "   1 ７六歩(77)", "*角道を開ける", "**  評価値 +50", "   2 ３四歩(33)",
              "*"}),
       "▲７六歩(77) -1\n* 角道を開ける\n* *  評価値 +50\n△３四歩(33) -1\n* \nend 0 \n"},
      {"after the end word, with the last move", Format::Kifu,
       Lines({kColumns, "   1 ７六歩(77)", "   2 投了", "*あっけない"}),
       "▲７六歩(77) -1\n* あっけない\nend 1 \n"},
      {"KI2, between the moves of a line", Format::Ki2u,
       Lines({"手合割：平手", "*初手", "▲７六歩 △３四歩", "*二手目まで", "▲２二角成"}),
       "* 初手\n▲７六歩(77) -1\n△３四歩(33) -1\n* 二手目まで\n▲２二角成(88) -1\nend 0 \n"},
  };
  for (const CommentCase& c : cases) {
    EXPECT_EQ(MovesOf(Read(c.format, c.text)), c.expected) << c.what;
  }
}

TEST(KifTimes, TheColumnGivesEachMovesTime) {
  const struct {
    const char* column;
    int ms;
  } cases[] = {
      {"   ( 0:12/00:00:12)", 12000},
      {" ( 1:05/01:02:03)", 65000},
      {"   ( 0:3/)", 3000},
      {"(00:12)", 12000},
      {"", -1},
      {" (  :  /)", -1},
      {"( 120:00/02:00:00)", 7200000},
      {"(9999999999:00/)", -1},
  };
  for (const auto& c : cases) {
    const Kifu kifu = Read(Format::Kifu, Lines({kColumns}) + "   1 ７六歩(77)" + c.column + "\r\n");
    ASSERT_EQ(kifu.main.moves.size(), 1u) << c.column;
    EXPECT_EQ(kifu.main.moves[0].elapsedMs, c.ms) << c.column;
  }
}

// The time used so far is each side's own sum, as Kifu for Windows writes it: written back, its
// record is the same bytes but for its note line and the padding of 平手.
TEST(KifTimes, TheWriterSumsEachSidesTime) {
  const std::string body =
      Lines({"先手：先手の人", "後手：後手の人", kColumns, "   1 ７六歩(77)   ( 0:01/00:00:01)",
             "   2 ３四歩(33)   ( 0:02/00:00:02)", "   3 ２二角成(88) ( 0:03/00:00:04)",
             "   4 同　銀(31)   ( 0:04/00:00:06)", "   5 ４五角打     ( 0:05/00:00:09)",
             "   6 投了         ( 0:00/00:00:06)", "まで5手で先手の勝ち"});
  const std::string head = Lines({"開始日時：2026/01/02(金) 10:00:00", "棋戦：練習対局"});
  const std::string kifuForWindows = "# ---- Kifu for Windows V7 V7.70 棋譜ファイル ----\r\n" +
                                     head + "手合割：平手　　\r\n" + body;
  const Kifu kifu = Read(Format::Kif, Sjis(kifuForWindows));
  EXPECT_EQ(Write(Format::Kifu, kifu), head + "手合割：平手\r\n" + body);
  EXPECT_EQ(kifu.main.endElapsedMs, 0);
  // The end's own time counts in its side's sum.
  Kifu slow = kifu;
  slow.main.endElapsedMs = 65000;
  EXPECT_NE(Write(Format::Kifu, slow).find("   6 投了         ( 1:05/00:01:11)\r\n"),
            std::string::npos);
  EXPECT_EQ(Read(Format::Kifu, Write(Format::Kifu, slow)).main.endElapsedMs, 65000);
  // A move that says no time is written as none taken, once any move says one.
  Kifu some = kifu;
  some.main.moves[2].elapsedMs = -1;
  const std::string written = Write(Format::Kifu, some);
  EXPECT_NE(written.find("   3 ２二角成(88) ( 0:00/00:00:01)\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("   5 ４五角打     ( 0:05/00:00:06)\r\n"), std::string::npos) << written;
}

struct EndCase {
  const char* word;
  KifuEnd end;
  const char* summary;  // the closing line the writers write after 5 moves, Gote to move
};

// Every end by its word in KIF's move column and by KI2's closing line, and the closing line
// the writers add.
TEST(KifEnds, EachWordAndItsClosingLine) {
  const EndCase cases[] = {
      {"投了", KifuEnd::Toryo, "まで5手で先手の勝ち"},
      {"中断", KifuEnd::Chudan, "まで5手で中断"},
      {"千日手", KifuEnd::Sennichite, "まで5手で千日手"},
      {"持将棋", KifuEnd::Jishogi, "まで5手で持将棋"},
      {"切れ負け", KifuEnd::KireMake, "まで5手で時間切れにより先手の勝ち"},
      {"反則勝ち", KifuEnd::HansokuKachi, "まで5手で後手の反則勝ち"},
      {"反則負け", KifuEnd::HansokuMake, "まで5手で後手の反則負け"},
      {"入玉勝ち", KifuEnd::Nyugyoku, "まで5手で後手の入玉勝ち"},
      {"詰み", KifuEnd::Tsumi, "まで5手で詰み"},
      {"不詰", KifuEnd::Fuzumi, "まで5手で不詰"},
      {"Time-up", KifuEnd::Other, "まで5手でTime-up"},
  };
  const std::string moves = Lines({"   1 ７六歩(77)", "   2 ３四歩(33)", "   3 ２二角成(88)",
                                   "   4 同　銀(31)", "   5 ４五角打"});
  const std::string ki2 = Lines({"手合割：平手", "▲７六歩 △３四歩 ▲２二角成 △同　銀 ▲４五角"});
  for (const EndCase& c : cases) {
    const std::string kif =
        Lines({"手合割：平手", kColumns}) + moves + "   6 " + c.word + "\r\n" + c.summary + "\r\n";
    const Kifu kifu = Read(Format::Kifu, kif);
    EXPECT_EQ(kifu.main.end, c.end) << c.word;
    EXPECT_EQ(kifu.main.endWord, c.end == KifuEnd::Other ? c.word : "") << c.word;
    EXPECT_EQ(Write(Format::Kifu, kifu), kif) << c.word;
    EXPECT_EQ(Write(Format::Ki2u, kifu), ki2 + c.summary + "\r\n") << c.word;
    const Kifu fromKi2 = Read(Format::Ki2u, ki2 + c.summary + "\r\n");
    EXPECT_EQ(fromKi2.main.end, c.end) << c.word;
    EXPECT_EQ(fromKi2.main.moves.size(), 5u) << c.word;
  }
  // 時間切れ is its own word in KIF; the closing line says it as 切れ負け's.
  const Kifu timeUp = Read(Format::Kifu, Lines({kColumns, "   1 ７六歩(77)", "   2 時間切れ"}));
  EXPECT_EQ(timeUp.main.end, KifuEnd::JikanGire);
  EXPECT_EQ(Write(Format::Kifu, timeUp),
            Lines({"手合割：平手", kColumns, "   1 ７六歩(77)", "   2 時間切れ",
                   "まで1手で時間切れにより先手の勝ち"}));
  // A handicap game names its sides 下手 and 上手.
  const Kifu lance =
      Read(Format::Kifu, Lines({"手合割：香落ち", kColumns, "   1 ３四歩(33)", "   2 投了"}));
  EXPECT_NE(Write(Format::Kifu, lance).find("まで1手で上手の勝ち\r\n"), std::string::npos);
  // Without an end word, the closing line says how the game ended.
  EXPECT_EQ(Read(Format::Kifu, Lines({kColumns, "   1 ７六歩(77)", "まで1手で中断"})).main.end,
            KifuEnd::Chudan);
}

// Variations as Kifu for Windows writes them: each after its line, the later ones first, so
// that each belongs to the latest line that reaches its move.
const std::string kBranches = Lines({"手合割：平手",
                                     kColumns,
                                     "   1 ７六歩(77)",
                                     "   2 ３四歩(33)+",
                                     "   3 ２六歩(27)+",
                                     "   4 ８四歩(83)",
                                     "   5 投了",
                                     "まで4手で後手の勝ち",
                                     "",
                                     "変化：3手",
                                     "   3 ６六歩(67)+",
                                     "   4 ８四歩(83)+",
                                     "",
                                     "変化：4手",
                                     "   4 ４四歩(43)",
                                     "*振り飛車",
                                     "",
                                     "変化：3手",
                                     "   3 ２二角成(88)",
                                     "   4 同　銀(31)",
                                     "",
                                     "変化：2手",
                                     "   2 ８四歩(83)",
                                     "*居飛車"});

constexpr char kBranchTree[] =
    "▲７六歩(77) -1\n"
    "variation at 1:\n"
    "  △８四歩(83) -1\n"
    "  * 居飛車\n"
    "  end 0 \n"
    "△３四歩(33) -1\n"
    "variation at 2:\n"
    "  ▲６六歩(67) -1\n"
    "  variation at 1:\n"
    "    △４四歩(43) -1\n"
    "    * 振り飛車\n"
    "    end 0 \n"
    "  △８四歩(83) -1\n"
    "  end 0 \n"
    "variation at 2:\n"
    "  ▲２二角成(88) -1\n"
    "  △同　銀(31) -1\n"
    "  end 0 \n"
    "▲２六歩(27) -1\n"
    "△８四歩(83) -1\n"
    "end 1 \n";

TEST(KifVariations, ReadAsATreeAndWrittenBackTheSame) {
  const Kifu kifu = Read(Format::Kifu, kBranches);
  EXPECT_EQ(MovesOf(kifu), kBranchTree);
  EXPECT_EQ(Write(Format::Kifu, kifu), kBranches);
}

// Some writers give the earlier variations first; the reader goes back to each one's move.
TEST(KifVariations, InAnyOrderOfTheirMoves) {
  const std::string text =
      Lines({kColumns, "   1 ７六歩(77)", "   2 ３四歩(33)", "   3 ２六歩(27)", "   4 ８四歩(83)",
             "変化：2手", "   2 ８四歩(83)", "変化：3手", "   3 ６六歩(67)", "   4 ４四歩(43)",
             "変化：4手", "   4 ８四歩(83)"});
  const Kifu kifu = Read(Format::Kifu, text);
  ASSERT_EQ(kifu.main.variations.size(), 2u);
  EXPECT_EQ(kifu.main.variations.at(1).size(), 1u);
  // "変化：3手" follows the variation of move 2, which has no move 3: it is the main line's.
  const KifuLine& third = kifu.main.variations.at(2).at(0);
  EXPECT_EQ(KifMoveText(third.moves.at(0).te), "６六歩(67)");
  ASSERT_EQ(third.variations.count(1), 1u);
  EXPECT_EQ(KifMoveText(third.variations.at(1).at(0).moves.at(0).te), "８四歩(83)");
  // Written back in the writer's order, it reads as the same tree.
  EXPECT_EQ(MovesOf(Read(Format::Kifu, Write(Format::Kifu, kifu))), MovesOf(kifu));
}

TEST(KifVariations, ThatLeadNowhereAreRefusedAtTheirLine) {
  const struct {
    const char* what;
    std::string text;
    int line;
    const char* reason;
  } cases[] = {
      {"a move past the line", Lines({kColumns, "   1 ７六歩(77)", "変化：3手", "   3 ２六歩(27)"}),
       3, "a variation of move 3, which is not read"},
      {"move 0", Lines({kColumns, "   1 ７六歩(77)", "変化：0手"}), 3, "a variation of move 0"},
      {"a number that does not follow",
       Lines({kColumns, "   1 ７六歩(77)", "変化：1手", "   2 ２六歩(27)"}), 4,
       "ply number 2 where 1 was expected"},
      {"a move the board refuses",
       Lines({kColumns, "   1 ７六歩(77)", "変化：1手", "   1 ７五歩(77)"}), 4,
       "refused: not that piece's movement"},
  };
  for (const auto& c : cases) {
    Kifu kifu;
    KifuError error;
    EXPECT_FALSE(ReadKifu(Format::Kifu, c.text, &kifu, &error)) << c.what;
    EXPECT_EQ(error.line, c.line) << c.what;
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.what << ": " << error.reason;
    EXPECT_EQ(kifu.main.moves.size(), 1u) << c.what;  // what came before is kept
  }
}

TEST(Ki2Record, VariationsCommentsAndEndsRoundTrip) {
  const Kifu kifu = Read(Format::Kifu, kBranches);
  const std::string ki2 = Write(Format::Ki2u, kifu);
  EXPECT_EQ(ki2,
            Lines({"手合割：平手", "▲７六歩 △３四歩 ▲２六歩 △８四歩", "まで4手で後手の勝ち", "",
                   "変化：3手", "▲６六歩 △８四歩", "", "変化：4手", "△４四歩", "*振り飛車", "",
                   "変化：3手", "▲２二角成 △同　銀", "", "変化：2手", "△８四歩", "*居飛車"}));
  const Kifu back = Read(Format::Ki2u, ki2);
  EXPECT_EQ(MovesOf(back), kBranchTree);
  EXPECT_EQ(Write(Format::Ki2u, back), ki2);
  std::string sjis;
  EXPECT_EQ(Write(Format::Ki2, back), Sjis(ki2));
}

// ▼ and ▽ mark the sides too, and some writers put no space between the moves.
TEST(Ki2Record, OtherMarksAndMovesWithoutSpaces) {
  for (const char* moves :
       {"▲７六歩▽３四歩▲２二角成▽同　銀▲４五角", "▼７六歩▽３四歩▼２二角成▽同銀▼４五角",
        "☗７六歩☖３四歩 ☗２二角成☖同　銀　☗４五角"}) {
    const Kifu kifu = Read(Format::Ki2u, std::string("手合割：平手\r\n") + moves + "\r\n");
    ASSERT_EQ(kifu.main.moves.size(), 5u) << moves;
    EXPECT_EQ(KifMoveText(kifu.main.moves[4].te), "４五角打") << moves;
  }
}

// What KI2 cannot hold is counted: the times; KIF holds all.
TEST(Ki2Record, LossCountsTheTimes) {
  const Kifu kifu = Read(Format::Kifu, Lines({kColumns, "   1 ７六歩(77) ( 0:01/00:00:01)",
                                              "   2 ３四歩(33) ( 0:02/00:00:02)", "*c"}));
  KifuLoss loss;
  Write(Format::Ki2u, kifu, &loss);
  EXPECT_EQ(loss.times, 2u);
  EXPECT_EQ(loss.comments + loss.variations + loss.headerLines, 0u);
  Write(Format::Kifu, kifu, &loss);
  EXPECT_EQ(loss.times + loss.comments + loss.variations + loss.headerLines, 0u);
  EXPECT_FALSE(loss.start || loss.end);
}

// Every handicap KIF names starts with its pieces out of play and the upper side (上手, Gote)
// to move; written back, the record is the same.
TEST(KifStart, EveryHandicapByItsName) {
  for (const Teai& teai : kTeai) {
    const bool even = teai.count == 0;
    const std::string text =
        "手合割：" + std::string(teai.name) + "\r\n" + kColumns + "\r\n" +
        (even ? "   1 ７六歩(77)\r\n" : "   1 ５二玉(51)\r\n   2 ７六歩(77)\r\n");
    for (Format format : {Format::Kifu, Format::Kif}) {
      const Kifu kifu = Read(format, format == Format::Kif ? Sjis(text) : text);
      EXPECT_TRUE(kifu.start.position.SamePlacement(TeaiPosition(teai))) << teai.name;
      EXPECT_EQ(kifu.start.handicap, even ? "" : std::string(teai.name));
      EXPECT_EQ(kifu.main.moves.size(), even ? 1u : 2u) << teai.name;
      EXPECT_EQ(Write(format, kifu), format == Format::Kif ? Sjis(text) : text) << teai.name;
    }
  }
  // The upper side moves first: Sente's move there is refused.
  Kifu kifu;
  KifuError error;
  EXPECT_FALSE(
      ReadKifu(Format::Kifu, Lines({"手合割：飛車落ち", "   1 ７六歩(77)"}), &kifu, &error));
  EXPECT_EQ(error.line, 2);
  EXPECT_EQ(error.ply, 1);
  // A name of no start known here, with no diagram to give one, is refused at its line.
  EXPECT_FALSE(ReadKifu(Format::Kifu, Lines({"先手：a", "手合割：トンボ", "   1 ５二玉(51)"}),
                        &kifu, &error));
  EXPECT_EQ(error.line, 2);
  EXPECT_NE(error.reason.find("a 手合割 of no known start"), std::string::npos) << error.reason;
}

// A mate problem: Gote's king alone with some pieces, Sente's hand, no Sente king.
const std::string kTsumeDiagram = Lines({
    "後手の持駒：飛　角　金四　銀三　桂三　香三　歩十七　",
    "  ９ ８ ７ ６ ５ ４ ３ ２ １",
    "+---------------------------+",
    "| ・ ・ ・ ・ ・ ・ ・v桂v香|一",
    "| ・ ・ ・ ・ ・ ・ ・v玉 ・|二",
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|三",
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|四",
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|五",
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|六",
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|七",
    "| ・ ・ ・ ・ ・ ・ ・ ・ ・|八",
    "| ・ ・ ・ ・ ・ ・ ・ ・ 歩|九",
    "+---------------------------+",
    "先手の持駒：飛　銀　",
    "先手番",
});

TEST(KifStart, BoardDiagramsInTheirForms) {
  const Kifu tsume = Read(Format::Kifu, kTsumeDiagram + kColumns + "\r\n   1 ２三飛打\r\n");
  const Kyokumen& k = tsume.start.position;
  EXPECT_EQ(k.At(MakeSquare(1, 1)).kind, OU);
  EXPECT_EQ(k.At(MakeSquare(1, 1)).owner, Gote);
  EXPECT_EQ(k.At(MakeSquare(0, 8)).kind, FU);
  EXPECT_EQ(k.Hand(Sente, HI), 1);
  EXPECT_EQ(k.Hand(Gote, FU), 17);
  EXPECT_EQ(k.Hand(Gote, KI), 4);
  EXPECT_EQ(k.turn, Sente);
  EXPECT_EQ(tsume.main.moves.size(), 1u);
  EXPECT_EQ(Write(Format::Kifu, tsume), kTsumeDiagram + kColumns + "\r\n   1 ２三飛打\r\n");

  // 上手 and 下手 name the sides, Gote to move, the moves made before counted after the board;
  // promoted pieces go by one character. The moves may be numbered from 1 or on from the count.
  std::string handicap = kTsumeDiagram;
  for (const auto& [from, to] :
       {std::pair<const char*, const char*>{"後手の持駒", "上手の持駒"},
        {"先手の持駒", "下手の持駒"},
        {"先手番", "上手番"},
        {"| ・ ・ ・ ・ ・ ・ ・ ・ ・|七", "| 龍 馬 全 圭 杏 と ・ ・ ・|七"},
        {"飛　角　金四　銀三　桂三　香三　歩十七　", "金四　銀二　桂二　香二　歩十六　"}}) {
    handicap.replace(handicap.find(from), std::string(from).size(), to);
  }
  handicap += "手数＝30\r\n";
  for (const char* moves :
       {"   1 １三玉(22)\r\n   2 ２三飛打\r\n", "  31 １三玉(22)\r\n  32 ２三飛打\r\n"}) {
    const Kifu read = Read(Format::Kifu, handicap + kColumns + "\r\n" + moves);
    EXPECT_EQ(read.start.position.turn, Gote);
    EXPECT_EQ(read.start.position.ply, 31);
    EXPECT_TRUE(read.start.position.At(MakeSquare(5, 6)).promoted);  // ６七圭
    EXPECT_EQ(read.start.position.At(MakeSquare(5, 6)).kind, KE);
    EXPECT_EQ(read.start.handicap, "その他");
    EXPECT_EQ(read.main.moves.size(), 2u) << moves;
    EXPECT_EQ(Write(Format::Kifu, read),
              handicap + kColumns + "\r\n   1 １三玉(22)\r\n   2 ２三飛打\r\n");
  }
  // The even placement at a later move, or with Gote to move, is a diagram too.
  Kifu later;
  later.start.position.ply = 5;
  const std::string written = Write(Format::Kifu, later);
  EXPECT_NE(written.find("|v香v桂v銀v金v玉v金v銀v桂v香|一\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("先手番\r\n手数＝4\r\n"), std::string::npos) << written;
  EXPECT_TRUE(Read(Format::Kifu, written).start.position.SamePlacement(Kyokumen::Even()));
}

TEST(KifStart, DiagramsThatDoNotReadAreRefusedAtTheirLine) {
  const auto without = [](const char* line) {
    std::string text = kTsumeDiagram;
    text.erase(text.find(line), std::string(line).size() + 2);
    return text;
  };
  const auto with = [](const char* from, const char* to) {
    std::string text = kTsumeDiagram;
    text.replace(text.find(from), std::string(from).size(), to);
    return text;
  };
  const struct {
    const char* what;
    std::string text;
    int line;
    const char* reason;
  } cases[] = {
      {"a row missing", without("| ・ ・ ・ ・ ・ ・ ・ ・ ・|五"), 1, "without its nine rows"},
      {"a hand missing", without("先手の持駒：飛　銀　"), 1,
       "without its nine rows and both hands"},
      {"a cell that is no piece", with("v玉 ・|二", "v猫 ・|二"), 5,
       "a diagram cell that is not a piece"},
      {"a short row", with("| ・ ・ ・ ・ ・ ・ ・ ・ 歩|九", "| ・ ・ ・ 歩|九"), 12,
       "not nine cells"},
      {"a hand of no piece", with("先手の持駒：飛　銀　", "先手の持駒：猫"), 14,
       "a hand that is not"},
      {"more pawns than a set", with("歩十七", "歩十八"), 1,
       "more pieces of a kind than a set holds"},
  };
  for (const auto& c : cases) {
    Kifu kifu;
    KifuError error;
    EXPECT_FALSE(ReadKifu(Format::Kifu, c.text + "   1 ２三飛打\r\n", &kifu, &error)) << c.what;
    EXPECT_EQ(error.line, c.line) << c.what << ": " << error.reason;
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.what << ": " << error.reason;
  }
}

// Everything a KIF holds, written by the writer, reads back as the same record and writes as
// the same bytes; KI2 likewise, without the times, and CSA, USI and SFEN with what they hold.
TEST(KifRoundTrip, WhatTheWritersWriteReadsBackTheSame) {
  Kifu rich = Read(Format::Kifu, kBranches);
  rich.header.insert(rich.header.begin(),
                     {{KifuKey::Sente, "先手", "甲"}, {KifuKey::Other, "作者", "乙"}});
  rich.main.comments[0] = {"はじめに", "二行目"};
  for (std::size_t i = 0; i < rich.main.moves.size(); ++i)
    rich.main.moves[i].elapsedMs = static_cast<std::int32_t>(1000 * (i + 1) + 999);
  rich.main.variations.at(2).at(1).moves[0].elapsedMs = 61000;
  Kifu lance =
      Read(Format::Kifu,
           Lines({"手合割：香落ち", "上手：乙", kColumns, "   1 ３四歩(33) ( 0:05/00:00:05)",
                  "   2 ７六歩(77) ( 1:00/00:01:00)", "*長考", "   3 中断"}));
  Kifu tsume = Read(Format::Kifu, kTsumeDiagram +
                                      "   1 ２三飛打\r\n   2 １三玉(22)\r\n"
                                      "   3 ２二飛成(23)\r\n   4 詰み\r\n");
  for (const Kifu* kifu : {&rich, &lance, &tsume}) {
    for (Format format : {Format::Kif, Format::Kifu, Format::Ki2, Format::Ki2u, Format::Csa,
                          Format::Usi, Format::Sfen}) {
      const std::string once = Write(format, *kifu);
      const Kifu back = Read(format, once);
      EXPECT_EQ(Write(format, back), once) << FormatName(format) << "\n" << once;
      if (format == Format::Kif || format == Format::Kifu) {
        EXPECT_EQ(Describe(back), Describe(Read(Format::Kifu, Write(Format::Kifu, *kifu))));
      }
    }
  }
}

}  // namespace

// Past a long main line the reader keeps no way back on its board: a variation there and one
// near the start are still read from the right positions.
TEST(KifVariations, AfterAMainLineLongerThanTheBoardKeepsAreReadFromTheirPositions) {
  const char* const kShuttle[] = {"３八飛(28)", "７二飛(82)", "２八飛(38)", "８二飛(72)"};
  const std::size_t plies = kUndoPlies + 4;
  std::string text = "手合割：平手\r\n";
  for (std::size_t i = 0; i < plies; ++i)
    text += std::to_string(i + 1) + " " + kShuttle[i % 4] + "\r\n";
  // Move 100001 starts from the even position again; move 2 follows ３八飛.
  text += "\r\n変化：" + std::to_string(kUndoPlies + 1) + "手\r\n" +
          std::to_string(kUndoPlies + 1) + " ５八飛(28)\r\n" + std::to_string(kUndoPlies + 2) +
          " ５二飛(82)\r\n";
  text += "\r\n変化：2手\r\n2 ３二飛(82)\r\n3 ４八飛(38)\r\n";
  const Kifu kifu = Read(Format::Kifu, text);
  ASSERT_EQ(kifu.main.moves.size(), plies);
  ASSERT_EQ(kifu.main.variations.count(kUndoPlies), 1u);
  ASSERT_EQ(kifu.main.variations.count(1), 1u);
  EXPECT_EQ(kifu.main.variations.at(kUndoPlies).front().moves.size(), 2u);
  // ４八飛(38) is the rook's only where ３八飛 was replayed.
  EXPECT_EQ(kifu.main.variations.at(1).front().moves.size(), 2u);
}
