// Records written to a stream in pieces: the text is the string form's byte for byte, handed on a
// piece at a time, and a record refused partway, or an output that takes no more, stops the
// write with the string form's error.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "kifu/formats.h"
#include "kifu/kqv.h"
#include "kifu/text_out.h"
#include "record/sg_record.h"
#include "tests/record/random_game.h"
#include "tests/support/save_text.h"

namespace {

constexpr Format kFormats[] = {Format::Kif, Format::Kifu, Format::Ki2, Format::Ki2u,
                               Format::Csa, Format::Usi,  Format::Sfen};

// Keeps what it is given, up to `room` bytes, and the largest piece given at once.
class PieceSink : public std::streambuf {
 public:
  explicit PieceSink(std::size_t room = std::numeric_limits<std::size_t>::max()) : room(room) {}
  std::string text;
  std::size_t largest = 0;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    return xsputn(&one, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::size_t taken = std::min(static_cast<std::size_t>(n), room - text.size());
    text.append(s, taken);
    largest = std::max(largest, static_cast<std::size_t>(n));
    return static_cast<std::streamsize>(taken);
  }

 private:
  std::size_t room;
};

// The plies of a seeded random game (king captures and drops among them) and the board they end
// on.
std::vector<Sashite> RandomPlies(int count, unsigned seed, SgBan* end) {
  SgBan game;
  random_game::Play(&game, count, seed);
  KqvReport report;
  std::vector<Sashite> plies;
  ReplayKqv(SaveText(game), end, &report, &plies, false);
  return plies;
}

Kifu RecordOf(const std::vector<Sashite>& plies) {
  Kifu kifu;
  for (const Sashite& te : plies) kifu.main.moves.push_back({te, -1});
  return kifu;
}

// A long game with what the richer formats keep: header lines, a comment every 100 plies, times,
// an end, and a variation at the first move that is another game.
Kifu RichRecord() {
  SgBan end;
  Kifu kifu = RecordOf(RandomPlies(8000, 7, &end));
  kifu.header = {{KifuKey::Sente, "先手", "山田"},
                 {KifuKey::Event, "棋戦", "第1期 研究会"},
                 {KifuKey::Other, "作者", "川口"}};
  for (std::size_t i = 0; i < kifu.main.moves.size(); ++i) {
    kifu.main.moves[i].elapsedMs = static_cast<std::int32_t>(i % 70) * 1000;
    if (i % 100 == 0) kifu.main.comments[i].push_back("ここで" + std::to_string(i) + "手目の検討");
  }
  kifu.main.end = KifuEnd::Toryo;
  kifu.main.endElapsedMs = 3000;
  SgBan other;
  kifu.main.variations[0].push_back(RecordOf(RandomPlies(300, 11, &other)).main);
  return kifu;
}

// Both rooks stepping aside and back, 20,000 plies: long in every format, USI's one line too.
Kifu Shuttle() {
  std::string kif = "手合割：平手\r\n";
  const char* const steps[] = {"３八飛(28)", "７二飛(82)", "２八飛(38)", "８二飛(72)"};
  for (int n = 1; n <= 20000; ++n) kif += std::to_string(n) + " " + steps[(n - 1) % 4] + "\r\n";
  Kifu kifu;
  KifuError error;
  EXPECT_TRUE(ReadKifu(Format::Kifu, kif, &kifu, &error)) << error.line << ": " << error.reason;
  return kifu;
}

struct Written {
  bool ok;
  std::string text;
  KifuError error;
  KifuLoss loss;
};

Written ByString(Format format, const Kifu& kifu) {
  Written w;
  w.ok = WriteKifu(format, kifu, &w.text, &w.error, &w.loss);
  return w;
}

Written ByStream(Format format, const Kifu& kifu, PieceSink* sink) {
  Written w;
  w.ok = WriteKifu(format, kifu, sink, &w.error, &w.loss);
  w.text = sink->text;
  return w;
}

void ExpectSameLoss(const KifuLoss& a, const KifuLoss& b, const std::string& what) {
  EXPECT_EQ(a.comments, b.comments) << what;
  EXPECT_EQ(a.variations, b.variations) << what;
  EXPECT_EQ(a.times, b.times) << what;
  EXPECT_EQ(a.headerLines, b.headerLines) << what;
  EXPECT_EQ(a.start, b.start) << what;
  EXPECT_EQ(a.end, b.end) << what;
}

TEST(StreamWrite, EveryFormatWritesTheStringFormsTextInPieces) {
  SgBan end;
  const std::vector<Sashite> plies = RandomPlies(6000, 3, &end);
  struct Case {
    const char* name;
    Kifu kifu;
  };
  const std::vector<Case> cases = {
      {"a rich record", RichRecord()},
      {"a long shuttle", Shuttle()},
      {"a bare game", RecordOf(plies)},
      {"a short game", RecordOf(RandomPlies(40, 5, &end))},
  };
  for (const Case& c : cases) {
    for (Format format : kFormats) {
      const std::string what = std::string(c.name) + " as " + FormatName(format);
      const Written whole = ByString(format, c.kifu);
      PieceSink sink;
      const Written pieces = ByStream(format, c.kifu, &sink);
      ASSERT_EQ(pieces.ok, whole.ok) << what << ": " << whole.error.reason;
      EXPECT_EQ(pieces.text, whole.text) << what;
      if (!whole.ok) {
        // A king drop in USI, a king in hand in SFEN: refused before anything is written.
        EXPECT_EQ(pieces.error.reason, whole.error.reason) << what;
        EXPECT_EQ(pieces.error.ply, whole.error.ply) << what;
        EXPECT_TRUE(pieces.text.empty()) << what;
        continue;
      }
      ExpectSameLoss(pieces.loss, whole.loss, what);
      // A piece is handed on once it fills, at the end of the move that filled it.
      constexpr std::size_t kLargest = TextOut::kPiece + 4096;
      if (whole.text.size() > kLargest) {
        EXPECT_LE(sink.largest, kLargest) << what << ": handed on whole";
      }
    }
  }
  // Export writes the bare plies through the same writers.
  for (Format format : kFormats) {
    std::string whole;
    KifuError error;
    const bool ok = Export(format, plies, end, &whole, &error);
    PieceSink sink;
    EXPECT_EQ(Export(format, plies, end, &sink, &error), ok) << FormatName(format);
    EXPECT_EQ(sink.text, whole) << FormatName(format);
  }
}

// A comment with no Shift_JIS form far into the text: the stream form has handed some of the
// text on by then, and stops with the string form's error, which leaves its string as it was.
TEST(StreamWrite, ARecordRefusedPartwayAndAFullOutputStopTheWrite) {
  Kifu kifu = RichRecord();
  kifu.main.comments[7000].push_back("絵文字😀");
  for (Format format : {Format::Kif, Format::Ki2}) {
    const std::string what = FormatName(format);
    EXPECT_TRUE(RefusesPartway(format)) << what;
    std::string kept = "kept";
    KifuError wholeError;
    EXPECT_FALSE(WriteKifu(format, kifu, &kept, &wholeError, nullptr)) << what;
    EXPECT_EQ(kept, "kept") << what;
    PieceSink sink;
    const Written pieces = ByStream(format, kifu, &sink);
    EXPECT_FALSE(pieces.ok) << what;
    EXPECT_FALSE(pieces.error.output) << what;
    EXPECT_FALSE(pieces.text.empty()) << what;
    EXPECT_GT(wholeError.line, 1000) << what;
    EXPECT_EQ(pieces.error.line, wholeError.line) << what;
    EXPECT_EQ(pieces.error.reason, wholeError.reason) << what;
  }
  for (Format format : {Format::Kifu, Format::Csa, Format::Usi})
    EXPECT_FALSE(RefusesPartway(format));
}

// An output that takes no more after 32 KiB, as a full disk: the write stops there.
TEST(StreamWrite, AnOutputThatTakesNoMoreStopsTheWrite) {
  const Kifu kifu = RichRecord();
  constexpr std::size_t kRoom = 32 << 10;
  int checked = 0;
  for (Format format : kFormats) {
    const Written whole = ByString(format, kifu);
    if (!whole.ok || whole.text.size() <= kRoom) continue;  // refused, or short enough
    ++checked;
    PieceSink full(kRoom);
    const Written w = ByStream(format, kifu, &full);
    EXPECT_FALSE(w.ok) << FormatName(format);
    EXPECT_TRUE(w.error.output) << FormatName(format) << ": " << w.error.reason;
    EXPECT_LT(full.text.size(), whole.text.size()) << FormatName(format);
  }
  EXPECT_GE(checked, 4);  // the KIF family and CSA at least
}

// The board's own record, as import and convert write it: the string form's text, handed on as it
// is made (never the whole text at once), and false when the output takes no more.
TEST(StreamWrite, TheBoardsOwnRecordIsTheStringFormsTextInPieces) {
  SgBan end;
  for (const Kifu& kifu : {Shuttle(), RecordOf(RandomPlies(6000, 3, &end)), Kifu()}) {
    std::string whole;
    ASSERT_TRUE(RecordText(kifu.main.moves, &whole));
    PieceSink sink;
    EXPECT_TRUE(RecordText(kifu.main.moves, &sink));
    EXPECT_EQ(sink.text, whole);
    EXPECT_LT(sink.largest, 64u) << "an entry at a time";
    PieceSink full(whole.size() / 2);
    EXPECT_FALSE(RecordText(kifu.main.moves, &full));
  }
}

}  // namespace
