// Records read from a stream in chunks: whatever the chunk size, the record is the one its whole
// text gives, and a NUL or a line that is not text stops the read where it comes in.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kifu/formats.h"
#include "record/kifu_tree.h"
#include "tests/kifu/sjis.h"

namespace {

// A note longer than the window the encoding is told by, so that the lines after it come in
// chunk by chunk.
const std::string kNote = "#" + std::string(70000, '-') + "\r\n";

// A KIF with what the reader keeps across lines: header, a handicap start, comments, times, a
// variation and the closing line; full-width text throughout.
const std::string kKif = "開始日時：2024/01/02 10:00\r\n" + kNote +
                         "先手：山田\r\n"
                         "後手：川口\r\n"
                         "手合割：香落ち\r\n"
                         "*上手が香を落とす\r\n"
                         "手数----指手---------消費時間--\r\n"
                         "   1 ３四歩(33)   ( 0:05/00:00:05)\r\n"
                         "*角道を開ける\r"  // a lone CR ends a line too
                         "   2 ７六歩(77)   ( 0:12/00:00:12)+\r\n"
                         "   3 ８四歩(83)   ( 1:01/00:01:06)\r\n"
                         "   4 投了\r\n"
                         "まで3手で上手の勝ち\r\n"
                         "\r\n"
                         "変化：2手\r\n"
                         "   2 ２六歩(27)   ( 0:03/00:00:03)\n"
                         "   3 ４四歩(43)   ( 0:07/00:00:12)\r\n";

const std::string kKi2 = "手合割：平手\r\n" + kNote +
                         "▲７六歩    △３四歩    ▲２六歩\r\n"
                         "*一手損\r\n"
                         "△８四歩    ▲２五歩\r\n";

// A CSA with what its reader keeps across lines: a version line, names, a handicap start,
// comments in full-width text, statements sharing a line, times and the end, then the next game.
const std::string kCsa = "'CSA encoding=UTF-8\r\nV2.2\r\nN+山田\r\nN-川口\r\n$EVENT:研究会\r\n" +
                         std::string("'") + std::string(70000, '-') +
                         "\r\n"
                         "PI82HI\r\n-\r\n'*上手の一手目\r\n"
                         "-3334FU,T5\r"  // a lone CR ends a line too
                         "+7776FU\nT12\r\n"
                         "-2288UM,T1.5\r\n+7988GI\r\n%TORYO,T3\r\n/\r\nPI\r\n+\r\n+2726FU\r\n";

// USI: a comment, then one position command of moves after an empty line, and one from a SFEN.
const std::string kUsi = "# " + std::string(70000, '-') +
                         "\r\n\r\n"
                         "position startpos moves 7g7f 3c3d 8h2b+ 3a2b B*4e\r\n";
const std::string kUsiSfen =
    "position sfen lnsgkgsnl/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1 moves 3c3d\t 7g7f\n";

// Serves `head`, then `fill` over and over up to `total` bytes, counting what it hands out.
class EndlessBuf : public std::streambuf {
 public:
  EndlessBuf(std::string head, std::string fill, std::int64_t total)
      : head(std::move(head)), fill(std::move(fill)), total(total) {}
  std::int64_t Served() const { return served; }

 protected:
  int_type underflow() override {
    if (served >= total) return traits_type::eof();
    chunk.clear();
    for (std::int64_t p = served; chunk.size() < 4096 && p < total; ++p) {
      const auto h = static_cast<std::int64_t>(head.size());
      chunk +=
          p < h ? head[static_cast<std::size_t>(p)]
                : fill[static_cast<std::size_t>((p - h) % static_cast<std::int64_t>(fill.size()))];
    }
    served += static_cast<std::int64_t>(chunk.size());
    setg(chunk.data(), chunk.data(), chunk.data() + chunk.size());
    return traits_type::to_int_type(chunk[0]);
  }

 private:
  std::string head, fill, chunk;
  std::int64_t total;
  std::int64_t served = 0;
};

class TextStream : public std::streambuf {
 public:
  explicit TextStream(std::string text) : text(std::move(text)) {
    setg(this->text.data(), this->text.data(), this->text.data() + this->text.size());
  }

 private:
  std::string text;
};

TEST(StreamRead, EveryChunkSizeGivesTheRecordOfTheWholeText) {
  struct Case {
    const char* name;
    Format format;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"kif in Shift_JIS", Format::Kif, Sjis(kKif)},
      {"kifu in UTF-8", Format::Kifu, kKif},
      {"kifu with a byte-order mark", Format::Kifu, "\xEF\xBB\xBF" + kKif},
      {"ki2 in Shift_JIS", Format::Ki2, Sjis(kKi2)},
      {"ki2u, ASCII until its last line", Format::Ki2u,
       "#" + std::string(100000, '-') + "\r\n" + kKi2},
      {"kif damaged at its fourth ply", Format::Kif, Sjis(kKif + "   4 ５五角(88)\r\n")},
      {"csa in UTF-8", Format::Csa, kCsa},
      {"csa in Shift_JIS", Format::Csa, Sjis(kCsa)},
      {"usi", Format::Usi, kUsi},
      {"usi from a sfen", Format::Usi, kUsiSfen},
      {"usi damaged at its third move", Format::Usi, "position startpos moves 7g7f 3c3d 2b8h\n"},
  };
  for (const Case& c : cases) {
    Kifu whole;
    KifuError wholeError;
    const bool wholeRead = ReadKifu(c.format, c.text, &whole, &wholeError);
    EXPECT_EQ(wholeRead, std::string(c.name).find("damaged") == std::string::npos) << c.name;
    ASSERT_FALSE(whole.main.moves.empty()) << c.name << ": " << wholeError.reason;
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                              std::size_t{7}, std::size_t{64}, std::size_t{4096}, kReadChunk}) {
      TextStream in(c.text);
      Kifu read;
      KifuError error;
      EXPECT_EQ(ReadKifu(c.format, &in, &read, &error, chunk), wholeRead)
          << c.name << ", chunk " << chunk << ": line " << error.line << ": " << error.reason;
      EXPECT_TRUE(SameKifu(read, whole)) << c.name << ", chunk " << chunk;
      EXPECT_EQ(error.line, wholeError.line) << c.name << ", chunk " << chunk;
      printf("%s %zu %lld %lld\n", c.name, chunk, (long long)error.line,
             (long long)wholeError.line);
      EXPECT_EQ(error.reason, wholeError.reason) << c.name << ", chunk " << chunk;
    }
  }
}

// A gigabyte that is no text past its first lines is not read to its end.
TEST(StreamRead, ANulOrABadLineStopsTheReadWhereItComesIn) {
  constexpr std::int64_t kGiB = std::int64_t{1} << 30;
  const std::string head = Sjis("手合割：平手\r\n   1 ７六歩(77)\r\n   2 ３四歩(33)\r\n");
  std::string utf8Head = "手合割：平手\r\n" + std::string(100000, '*') + "\r\n";
  const std::string csaHead = "V2.2\nPI\n+\n+7776FU\r\n-3334FU\r\n";
  const std::string usiHead = "position startpos moves 7g7f 3c3d";
  struct Case {
    const char* name;
    Format format;
    std::string head, fill;
    std::int64_t line;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"NUL bytes", Format::Kif, "", std::string(1, '\0'), 1, "NUL"},
      {"NUL bytes after moves", Format::Kif, head, std::string(1, '\0'), 4, "NUL"},
      {"a stray byte in Shift_JIS", Format::Kif, head + "*\xFF\r\n", "*\r\n", 4, "neither UTF-8"},
      {"Shift_JIS after a window of UTF-8", Format::Kif, utf8Head + Sjis("*後手\r\n"), "*\r\n", 3,
       "neither UTF-8"},
      {"no line end", Format::Kif, "", "a", 1, "longer than"},
      {"csa: NUL bytes after moves", Format::Csa, csaHead, std::string(1, '\0'), 6, "NUL"},
      {"csa: a stray byte", Format::Csa, csaHead + "'\x82\xA0\xFF\r\n", "'\r\n", 6,
       "neither UTF-8"},
      {"csa: comments with no line end", Format::Csa, csaHead + "'", "a", 6, "longer than"},
      {"usi: NUL bytes in its line of moves", Format::Usi, usiHead, std::string(1, '\0'), 1, "NUL"},
      {"usi: NUL bytes after a CR LF", Format::Usi, "# comment\r\n", std::string(1, '\0'), 2,
       "NUL"},
      {"usi: a word with no end", Format::Usi, usiHead + " ", "a", 1, "longer than"},
  };
  for (const Case& c : cases) {
    EndlessBuf in(c.head, c.fill, kGiB);
    Kifu kifu;
    KifuError error;
    EXPECT_FALSE(ReadKifu(c.format, &in, &kifu, &error)) << c.name;
    EXPECT_EQ(error.line, c.line) << c.name << ": " << error.reason;
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.name << ": " << error.reason;
    EXPECT_LT(in.Served(), std::int64_t{80} << 20) << c.name;
  }
}

// Where CSA and USI stop, and why, whatever the chunk size: the line and the text shown.
TEST(StreamRead, CsaAndUsiStopAtTheSameLineInEveryChunkSize) {
  struct Case {
    const char* name;
    Format format;
    std::string text;
    std::int64_t line;
    const char* reason;
    const char* shown;
  };
  const std::string nul(1, '\0');
  const std::string longLine = "position startpos moves 7g7f 3c3d 2g2f 8c8d 2f2e 8d8e 6i7h 4a3b";
  const std::vector<Case> cases = {
      {"csa: no move read, one after the next game's mark", Format::Csa,
       "V2.2\r\nPI\r\n+\r\n/\r\n+7776FU\r\n", 5, "moves found but none read", "+7776FU"},
      {"csa: a NUL after a CR LF", Format::Csa, "V2.2\r\nPI\r\n+\r\n+7776FU\r\n" + nul, 5, "NUL",
       ""},
      {"csa: a NUL after a lone CR", Format::Csa, "V2.2\rPI\r" + nul, 3, "NUL", ""},
      {"usi: a second position command", Format::Usi, "# one\n" + longLine + "\r\n\r" + longLine, 4,
       "more than one position command", "position startpos moves 7g7f 3c3d 2g2f 8..."},
      {"usi: a move off the board", Format::Usi, "\n\nposition startpos moves 7g7f 3c3x", 3,
       "a square off the board", "3c3x"},
      {"usi: text after the start", Format::Usi, "position startpos 7g7f\n", 1,
       "text after the start", "position startpos 7g7f"},
      {"usi: a sfen of five fields", Format::Usi,
       "position sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1 1 moves 7g7f",
       1, "a SFEN that is not board", "position sfen lnsgkgsnl/1r5b1/ppppppppp/..."},
      {"usi: a NUL after a CR LF", Format::Usi, "# one\r\n" + nul, 2, "NUL", ""},
      {"usi: a NUL after a lone CR", Format::Usi, "#\r#\r" + nul, 3, "NUL", ""},
      {"usi: comments alone", Format::Usi, "# one\n\n# two\n", 1, "no position command", ""},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                              std::size_t{64}, kReadChunk}) {
      TextStream in(c.text);
      Kifu kifu;
      KifuError error;
      EXPECT_FALSE(ReadKifu(c.format, &in, &kifu, &error, chunk)) << c.name;
      EXPECT_EQ(error.line, c.line) << c.name << ", chunk " << chunk << ": " << error.reason;
      EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.name << ": " << error.reason;
      EXPECT_EQ(error.text, c.shown) << c.name << ", chunk " << chunk;
    }
  }
}

}  // namespace
