#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kifu/commands.h"
#include "kifu/encoding.h"
#include "kifu/formats.h"
#include "tests/kifu/fixtures.h"
#include "tests/kifu/sjis.h"
#include "tests/support/save_text.h"

namespace {

// What real records carry besides the main line is passed over.
TEST(Import, ReadsTheMainLineOfRealWorldRecords) {
  const std::string kif =
      "# ---- Kifu for Windows 棋譜ファイル ----\r\n開始日時：2026/01/02 10:00\r\n"
      "手合割：平手　　\r\n先手：先手の人\r\n後手：後手の人\r\n手数----指手---------消費時間--\r\n"
      "*対局前のコメント\r\n"
      "   1 ７六歩(77)   ( 0:01/00:00:01)\r\n   2 ３四歩(33)   ( 0:02/00:00:02)\r\n"
      "   3 ２二角成(88) ( 0:03/00:00:04)+\r\n*コメント\r\n"
      "   4 同 銀(31)\r\n   5 ４五角打\r\n   6 投了\r\nまで5手で先手の勝ち\r\n\r\n"
      "変化：3手\r\n   3 ６六歩(67)\r\n";
  const std::vector<Accepted> cases = {
      {"kif in Shift_JIS", Format::Kif, Sjis(kif)},
      {"kifu in UTF-8", Format::Kifu, kif},
      {"kif in UTF-8 with a byte-order mark", Format::Kif, "\xEF\xBB\xBF" + kif},
      {"csa with names, comments, times and a diagram of the even start", Format::Csa,
       "'CSA encoding=UTF-8\nV2.2\nN+先手\nN-後手\n$EVENT:test\n"
       "P1-KY-KE-GI-KI-OU-KI-GI-KE-KY\nP2 * -HI *  *  *  *  * -KA * \n"
       "P3-FU-FU-FU-FU-FU-FU-FU-FU-FU\nP4 *  *  *  *  *  *  *  *  * \n"
       "P5 *  *  *  *  *  *  *  *  * \nP6 *  *  *  *  *  *  *  *  * \n"
       "P7+FU+FU+FU+FU+FU+FU+FU+FU+FU\nP8 * +KA *  *  *  *  * +HI * \n"
       "P9+KY+KE+GI+KI+OU+KI+GI+KE+KY\n+\n+7776FU,T1\n-3334FU\nT3\n+8822UM\n'c\n-3122GI\n"
       "+0045KA\n%TORYO\n+2726FU\n"},
      {"csa 3.0 with PI", Format::Csa,
       "V3.0\r\nPI\r\n+\r\n+7776FU\r\n-3334FU\r\n+8822UM\r\n-3122GI\r\n+0045KA\r\n"},
      {"usi with position", Format::Usi, "position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e\n"},
      {"usi from the even sfen, without a line end", Format::Usi,
       "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 moves "
       "7g7f 3c3d 8h2b+ 3a2b B*4e"},
      {"usi without the command word", Format::Usi, "startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e"},
  };
  ExpectEachReadsAsTheWorkedRecord(cases);
}

struct Refused {
  const char* what;
  Format format;
  std::string bytes;
  int line;
  const char* reason;
};

const std::string kHead = "手合割：平手\r\n";

TEST(Import, HostileRecordsAreClearErrors) {
  const std::string big(1 << 20, 'x');
  const Refused cases[] = {
      {"truncated kif", Format::Kif, kHead + "   1 ７六歩(77)\r\n   2 ３", 3,
       "no destination square"},
      {"kif cut inside a Shift_JIS character", Format::Kif,
       Sjis(kHead + "   1 ７六歩(77)") + "\x82", 2, "neither UTF-8 nor Shift_JIS"},
      {"Latin-1 text", Format::Kif, Sjis(kHead) + "caf\xE9\xFF\r\n", 2,
       "neither UTF-8 nor Shift_JIS"},
      {"UTF-16", Format::Kif, std::string("\xFF\xFE\x4B\x62", 4) + std::string("\0\0", 2), 1,
       "a NUL byte"},
      {"unknown piece", Format::Kif, kHead + "   1 ７六猫(77)\r\n", 2, "an unknown piece name"},
      {"file zero", Format::Kif, kHead + "   1 ０六歩(77)\r\n", 2, "no destination square"},
      {"origin off the board", Format::Kif, kHead + "   1 ７六歩(70)\r\n", 2,
       "an origin that is not (11) to (99)"},
      {"wrong piece on the origin", Format::Kif, kHead + "   1 ７六銀(77)\r\n", 2,
       "the piece on the origin is 歩, not 銀"},
      {"gap in the ply numbers", Format::Kif, kHead + "   1 ７六歩(77)\r\n   3 ３四歩(33)\r\n", 3,
       "ply number 3 where 2 was expected"},
      {"a ply number past the clamp", Format::Kif, kHead + "123456789012 ７六歩(77)\r\n", 2,
       "a ply number over 100000000 where 1 was expected"},
      {"same square first", Format::Kif, kHead + "   1 同　歩(77)\r\n", 2,
       "同 with no previous ply"},
      {"a megabyte line", Format::Kif, kHead + big + "\r\n", 2,
       "neither a ply nor a header nor a comment"},
      {"NUL in kif", Format::Kif, kHead + std::string("   1 ７六歩(77)\0\r\n", 20), 2,
       "a NUL byte"},
      {"text after the ply", Format::Kif, kHead + "   1 ７六歩(77) !!\r\n", 2,
       "unexpected text after the ply"},
      {"refused by the board", Format::Kif, kHead + "   1 ７五歩(77)\r\n", 2,
       "refused: not that piece's movement"},
      {"kif diagram", Format::Kif, "後手の持駒：なし\r\n  ９ ８ ７ ６ ５ ４ ３ ２ １\r\n", 1,
       "a position diagram"},
      {"csa off the board", Format::Csa, "V2.2\nPI\n+\n+7770FU\n", 4,
       "a destination off the board"},
      {"csa unknown piece", Format::Csa, "V2.2\nPI\n+\n+7776XX\n", 4, "an unknown piece name"},
      {"csa wrong side", Format::Csa, "V2.2\nPI\n+\n-3334FU\n", 4,
       "Gote's ply where Sente is to move"},
      {"csa without a start", Format::Csa, "V2.2\n+7776FU\n", 2, "before the start position"},
      {"csa truncated ply", Format::Csa, "PI\n+\n+7776\n", 3, "a ply that is not like +7776FU"},
      {"csa a megabyte line", Format::Csa, "PI\n+\n" + big + "\n", 3, "an unknown CSA statement"},
      {"csa NUL", Format::Csa,
       std::string("PI\n+\n+77\0"
                   "76FU\n",
                   14),
       3, "a NUL byte"},
      {"usi off the board", Format::Usi, "position startpos moves 7g7j\n", 1,
       "a square off the board"},
      {"usi king drop", Format::Usi, "position startpos moves K*5e\n", 1,
       "a king drop has no USI form"},
      {"usi unknown letter", Format::Usi, "position startpos moves X*5e\n", 1,
       "an unknown piece letter"},
      {"usi two lines", Format::Usi, "position startpos\nposition startpos\n", 2,
       "more than one position command"},
      {"usi empty", Format::Usi, "", 1, "no position command"},
      {"usi a megabyte move", Format::Usi, "position startpos moves " + big, 1,
       "a move that is not like 7g7f"},
      // Standard shogi lets a knight stop unpromoted on the edge file 1c; this board does not.
      {"unpromoted knight on an edge file", Format::Usi,
       "position startpos moves 3g3f 8b7b 2i3g 7b8b 3g2e 8b7b 2e1c\n", 1,
       "refused: on this board an unpromoted knight may not stand on file 1 or 9"},
  };
  char tmpl[] = "/tmp/rezo-kifu-import-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const char* const kExtensions[] = {"kif", "kifu", "csa", "usi"};
  for (const Refused& c : cases) {
    SgBan ban;
    KifuError error;
    ASSERT_FALSE(Import(c.format, c.bytes, &ban, &error)) << c.what;
    EXPECT_EQ(error.line, c.line) << c.what << ": " << error.reason;
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.what << ": " << error.reason;
    EXPECT_LE(error.text.size(), 43u) << c.what;
    // The command names the file and the line, and writes nothing.
    const std::string in = dir + "/in." + kExtensions[static_cast<int>(c.format)];
    const std::string out = dir + "/out.kqv";
    std::ofstream(in, std::ios::binary) << c.bytes;
    std::ostringstream sout, serr;
    EXPECT_EQ(RunKifu({"import", "-o", out, in}, sout, serr), 1) << c.what;
    EXPECT_EQ(serr.str().rfind("rezo-kifu: " + in + ":" + std::to_string(c.line) + ": ", 0), 0u)
        << c.what << ": " << serr.str();
    EXPECT_NE(::access(out.c_str(), F_OK), 0) << c.what;
    EXPECT_EQ(sout.str(), "") << c.what;
  }
  std::filesystem::remove_all(dir);
}

TEST(Import, ErrorNamesThePlyAndTheText) {
  SgBan ban;
  KifuError error;
  ASSERT_FALSE(Import(Format::Usi, "position startpos moves 3g3f 8b7b 2i3g 7b8b 3g2e 8b7b 2e1c",
                      &ban, &error));
  EXPECT_EQ(error.ply, 7);
  EXPECT_EQ(error.text, "2e1c");
  EXPECT_EQ(ban.MoveCount(), 6);  // the plies before it stand; the caller writes nothing
}

}  // namespace
