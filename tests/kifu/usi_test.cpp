// USI and SFEN on the record: starts given as SFEN read and written, what USI cannot hold
// counted, and random games from other starts through CSA and USI and back.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kifu/formats.h"
#include "kifu/loss.h"
#include "kifu/usi.h"
#include "record/kifu.h"
#include "tests/record/random_game.h"

namespace {

constexpr char kEven[] = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL";

Kifu Read(Format format, const std::string& text) {
  Kifu kifu;
  KifuError error;
  EXPECT_TRUE(ReadKifu(format, text, &kifu, &error))
      << text << ": line " << error.line << ": " << error.reason;
  return kifu;
}

std::string Written(Format format, const Kifu& kifu, KifuLoss* loss = nullptr) {
  std::string out;
  KifuError error;
  EXPECT_TRUE(WriteKifu(format, kifu, &out, &error, loss)) << error.reason;
  return out;
}

TEST(Usi, StartsGivenAsSfenAreReadAndWrittenBack) {
  const std::string cases[] = {
      // The bishop handicap: Gote, the side with fewer pieces, moves first.
      "position sfen lnsgkgsnl/1r7/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1 moves 3c3d "
      "7g7f\n",
      // A mate problem: Gote's king alone on the board with what Sente does not hold.
      "position sfen 7nl/7k1/6ppp/9/9/9/9/9/9 b RGSr2b3g3s3n3l15p 1 moves G*3b\n",
      // The even placement, but later in a game or with Gote to move: no startpos.
      std::string("position sfen ") + kEven + " b - 5 moves 7g7f\n",
      std::string("position sfen ") + kEven + " w - 1\n",
  };
  for (const std::string& text : cases) {
    const Kifu kifu = Read(Format::Usi, text);
    EXPECT_FALSE(kifu.IsEvenStart()) << text;
    EXPECT_EQ(Written(Format::Usi, kifu), text);
  }
  const Kifu problem = Read(Format::Usi, cases[1]);
  EXPECT_EQ(problem.start.position.Hand(Gote, FU), 15);
  EXPECT_EQ(problem.start.position.Hand(Sente, HI), 1);
  EXPECT_EQ(problem.start.position.Count(OU), 1);
  EXPECT_EQ(Read(Format::Usi, cases[2]).start.position.ply, 5);
  EXPECT_EQ(Read(Format::Usi, cases[0]).start.handicap, "角落ち");
  EXPECT_EQ(problem.start.handicap, "");
  // The even start, by SFEN or by name, is written by name.
  const Kifu even = Read(Format::Usi, std::string("position sfen ") + kEven + " b - 1 moves 7g7f");
  EXPECT_TRUE(even.IsEvenStart());
  EXPECT_EQ(Written(Format::Usi, even), "position startpos moves 7g7f\n");
}

TEST(Sfen, AFileOfOnePositionIsAStartWithoutMoves) {
  for (const std::string& text :
       {std::string("sfen ") + kEven + " w - 1\n", std::string(kEven) + " w -"}) {
    const Kifu kifu = Read(Format::Sfen, text);
    EXPECT_TRUE(kifu.main.moves.empty());
    EXPECT_EQ(kifu.start.position.turn, Gote);
    EXPECT_EQ(Written(Format::Usi, kifu), std::string("position sfen ") + kEven + " w - 1\n");
  }
  std::string sfen, why;
  ASSERT_TRUE(SfenOf(Kyokumen::Even(), &sfen, &why));
  EXPECT_EQ(sfen, std::string(kEven) + " b - 1");
  Kyokumen kingInHand = Kyokumen::Even();
  kingInHand.Hand(Sente, OU) = 1;
  EXPECT_FALSE(SfenOf(kingInHand, &sfen, &why));
  EXPECT_EQ(why, "a king in hand has no SFEN form");
}

// The final position of a game from another start numbers its moves on from that start.
TEST(Sfen, TheFinalPositionOfAGameFromAnotherStart) {
  const Kifu kifu = Read(Format::Usi,
                         "position sfen lnsgkgsnl/1r7/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w "
                         "- 1 moves 3c3d 7g7f\n");
  KifuLoss loss;
  EXPECT_EQ(Written(Format::Sfen, kifu, &loss),
            "lnsgkgsnl/1r7/pppppp1pp/6p2/9/2P6/PP1PPPPPP/1B5R1/LNSGKGSNL w - 3\n");
  EXPECT_TRUE(loss.start);  // the start and its moves are folded into the position
}

struct Refused {
  std::string sfen;
  const char* reason;
};

TEST(Sfen, BrokenPositionsAreClearErrors) {
  const Refused cases[] = {
      {"lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1 b - 1", "not nine ranks"},
      {"lnsgkgsnl1/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1", "not nine squares"},
      {"lnsgkgsnl/1r5b/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1", "not nine squares"},
      {"lnsgkgsnx/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1", "an unknown piece"},
      {"lnsg+kgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSN1 b - 1", "king or gold promoted"},
      {std::string(kEven) + " x - 1", "a SFEN side that is not b or w"},
      {std::string(kEven) + " b 2K 1", "a SFEN hand that is not like 2Pb"},
      {std::string(kEven) + " b P2 1", "a SFEN hand that is not like 2Pb"},
      {std::string(kEven) + " b P 1", "more pieces of a kind than a set holds"},
      {std::string(kEven) + " b - 0", "a SFEN move number out of range"},
      {std::string(kEven) + " b - 123456789012", "a SFEN move number out of range"},
      {std::string(kEven) + " b - x", "not a number"},
      {std::string(kEven) + " b", "not board, side, hands and move number"},
  };
  for (const Refused& c : cases) {
    Kifu kifu;
    KifuError error;
    EXPECT_FALSE(ReadKifu(Format::Usi, "position sfen " + c.sfen + " moves 7g7f\n", &kifu, &error))
        << c.sfen;
    EXPECT_EQ(error.line, 1) << c.sfen;
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.sfen << ": " << error.reason;
    EXPECT_TRUE(kifu.main.moves.empty()) << c.sfen;
  }
}

TEST(Usi, KeepsOnlyTheStartAndTheMoves) {
  Kifu kifu = Read(Format::Csa,
                   "V2.2\nN+A\n$EVENT:B\nPI\n+\n'*c1\n+7776FU\nT3\n'*c2\n'*c3\n-3334FU\nT4\n"
                   "%TORYO\n");
  KifuLine variation;
  variation.moves.push_back(kifu.main.moves[1]);
  kifu.main.variations[1].push_back(variation);
  KifuLoss loss;
  EXPECT_EQ(Written(Format::Usi, kifu, &loss), "position startpos moves 7g7f 3c3d\n");
  EXPECT_EQ(loss.headerLines, 2u);
  EXPECT_EQ(loss.comments, 3u);
  EXPECT_EQ(loss.times, 2u);
  EXPECT_EQ(loss.variations, 1u);
  EXPECT_TRUE(loss.end);
  EXPECT_FALSE(loss.start);
  EXPECT_EQ(
      LossMessages("USI", false, kifu, loss),
      (std::vector<std::string>{
          "USI keeps no header; 2 header lines left out",
          "USI keeps no comments; 3 comment lines left out", "USI keeps no times; 2 times left out",
          "USI keeps no end of the game; left out", "USI keeps no variations; 1 left out"}));
}

// Starts a CSA PI line can give: handicaps of Gote's pieces, and one of Sente's.
const char* const kStarts[] = {"PI82HI22KA", "PI11KY", "PI82HI22KA41KI61KI31GI71GI21KE81KE11KY91KY",
                               "PI28HI"};

// A random game on this board's rules from the start, as a record.
Kifu RandomGame(const std::string& pi, unsigned seed) {
  Kifu kifu = Read(Format::Csa, pi + "\n" + (pi == "PI28HI" ? "+" : "-") + "\n");
  SgBan ban;
  ban.SetUp(kifu.start.position);
  std::mt19937 rng(seed);
  std::vector<random_game::Ply> legal;
  SquareIndex lastTo = kInHand;
  for (int n = 0; n < 120; ++n) {
    legal.clear();
    random_game::AddBoardMoves(ban, &legal);
    random_game::AddDrops(ban, &legal);
    if (legal.empty()) break;
    const random_game::Ply& p = legal[rng() % legal.size()];
    const KomaKind kind =
        p.drop ? (*std::next(ban.Mochi(ban.Turn())->begin(), p.from))->Kind() : FU;
    const Sashite te = MakeSashite(ban, p.drop ? kInHand : SquareIndex(p.from), SquareIndex(p.to),
                                   p.promote, kind, lastTo);
    if (!ApplySashite(&ban, te)) break;
    lastTo = te.to;
    kifu.main.moves.push_back({te, static_cast<std::int32_t>(rng() % 5) * 1000});
  }
  return kifu;
}

TEST(RoundTrip, RandomGamesFromOtherStartsThroughCsaAndUsi) {
  for (const char* pi : kStarts) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
      const Kifu game = RandomGame(pi, seed);
      ASSERT_GT(game.main.moves.size(), 50u) << pi;
      for (Format format : {Format::Csa, Format::Usi}) {
        std::string text;
        KifuError error;
        if (!WriteKifu(format, game, &text, &error, nullptr)) {
          // Only a king drop has no USI form.
          EXPECT_EQ(format, Format::Usi) << pi << " " << seed;
          EXPECT_EQ(error.reason, "a king drop has no USI form");
          continue;
        }
        const Kifu read = Read(format, text);
        EXPECT_EQ(read.main.moves.size(), game.main.moves.size()) << pi << " " << seed;
        EXPECT_TRUE(read.start.position.SamePlacement(game.start.position)) << pi;
        EXPECT_EQ(Written(format, read), text) << pi << " " << seed;
        // SFEN's final position is the same through either.
        EXPECT_EQ(Written(Format::Sfen, read), Written(Format::Sfen, game)) << pi << " " << seed;
      }
    }
  }
}

}  // namespace
