// The record of the game a board holds: its moves as the readers would have taken them, and
// what the game was opened with kept where the history still follows it.

#include "record/game_kifu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random_game.h"
#include "rules/sg_ban.h"

namespace {

std::string Describe(const Sashite& te) {
  return std::to_string(te.side) + " " + std::to_string(te.from.Code()) + "-" +
         std::to_string(te.to.Code()) + " kind " + std::to_string(te.kind) + " known " +
         std::to_string(te.known) + " promoted " + std::to_string(te.promoted) + " promote " +
         std::to_string(te.promote) + " could " + std::to_string(te.couldPromote) + " dou " +
         std::to_string(te.dou) + " king " + std::to_string(te.capturesKing);
}

// The moves of the board's history as MakeSashite takes them, replayed on a board of its own
// from `start`.
std::vector<KifuMove> Replayed(const Kyokumen& start, const SgBan& ban) {
  SgBan replay;
  replay.SetUp(start);
  std::vector<KifuMove> moves;
  SquareIndex lastTo = kInHand;
  for (const MoveKoma& m : ban.History()) {
    const Sashite te =
        MakeSashite(replay, m.From(), m.To(), m.Promote(), ban.MovedKoma(m)->Kind(), lastTo);
    EXPECT_TRUE(ApplySashite(&replay, te));
    moves.push_back({te, -1});
    lastTo = m.To();
  }
  return moves;
}

Kyokumen Handicap() {  // 二枚落ち: Gote (上手) moves first without rook and bishop
  Kyokumen k = Kyokumen::Even();
  k.At(MakeSquare(1, 1)) = {};
  k.At(MakeSquare(7, 1)) = {};
  k.turn = Gote;
  return k;
}

Kyokumen Problem() {  // promoted pieces on the board, both hands, move 31
  Kyokumen k;
  k.At(MakeSquare(4, 0)) = {true, Gote, OU, false};
  k.At(MakeSquare(4, 8)) = {true, Sente, OU, false};
  k.At(MakeSquare(2, 2)) = {true, Sente, HI, true};
  k.At(MakeSquare(6, 6)) = {true, Gote, KA, true};
  k.At(MakeSquare(3, 3)) = {true, Sente, FU, true};
  k.At(MakeSquare(0, 0)) = {true, Gote, KY, false};
  k.Hand(Sente, GI) = 2;
  k.Hand(Gote, FU) = 5;
  k.Hand(Gote, KE) = 1;
  k.ply = 31;
  return k;
}

TEST(GameKifu, MovesAreThoseTheBoardWouldHaveGivenFromAnyStart) {
  const struct {
    const char* name;
    Kyokumen start;
  } starts[] = {{"even", Kyokumen::Even()}, {"handicap", Handicap()}, {"problem", Problem()}};
  for (const auto& s : starts) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(std::string(s.name) + " seed " + std::to_string(seed));
      SgBan ban;
      ban.SetUp(s.start);
      ASSERT_TRUE(random_game::Play(&ban, 400 + ban.MoveCount(), seed));
      Kifu opened;
      opened.start.position = s.start;
      const Kifu game = GameKifu(opened, ban);
      const std::vector<KifuMove> expected = Replayed(s.start, ban);
      ASSERT_EQ(game.main.moves.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(Describe(game.main.moves[i].te), Describe(expected[i].te)) << "move " << i;
        EXPECT_EQ(game.main.moves[i].elapsedMs, -1);
      }
      EXPECT_TRUE(IsLineOf(game.main, ban));
      SgBan back;
      const KifuReplay replay = ReplayKifu(game, &back);
      EXPECT_TRUE(replay.whole);
      EXPECT_TRUE(back.Position().SamePlacement(ban.Position()));
    }
  }
}

// An opened record of 6 moves with a header, times, comments before the first move and after
// moves 2 and 6, variations in place of moves 3 and 6 and an end; the game then changes it.
TEST(GameKifu, KeepsWhatWasOpenedWhereTheHistoryStillFollowsIt) {
  SgBan played;
  ASSERT_TRUE(random_game::Play(&played, 8, 7));
  Kifu opened;
  opened.header = {{KifuKey::Sente, "先手", "羽生"}, {KifuKey::Other, "作者", "誰か"}};
  opened.main.moves = Replayed(Kyokumen::Even(), played);
  opened.main.moves.resize(6);
  for (std::size_t i = 0; i < 6; ++i) opened.main.moves[i].elapsedMs = 1000 * (i + 1);
  opened.main.comments = {{0, {"開始"}}, {2, {"二手目"}}, {6, {"終局"}}};
  KifuLine variation;
  variation.moves = {opened.main.moves[2]};
  opened.main.variations = {{2, {variation}}, {5, {variation}}};
  opened.main.end = KifuEnd::Other;
  opened.main.endWord = "封じ手";

  const struct {
    const char* name;
    int undo;    // moves taken back from the 8 played
    int playTo;  // then moves of the random game replayed up to this count (its 7th, 8th)
    std::size_t kept;
    bool end;
  } rows[] = {
      {"the opened moves", 2, 6, 6, true}, {"one move taken back", 3, 5, 5, false},
      {"one move more", 1, 7, 6, false},   {"back to move 2", 6, 2, 2, false},
      {"no move", 8, 0, 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SgBan ban;
    ASSERT_TRUE(random_game::Play(&ban, 8, 7));
    for (int i = 0; i < row.undo; ++i) ASSERT_TRUE(ban.Undo());
    ASSERT_EQ(ban.MoveCount(), row.playTo);
    const Kifu game = GameKifu(opened, ban);
    EXPECT_EQ(MatchingMoves(opened.main, ban), row.kept);
    EXPECT_EQ(IsLineOf(opened.main, ban), row.end);
    ASSERT_EQ(game.header.size(), 2u);
    EXPECT_EQ(*game.Value(KifuKey::Sente), "羽生");
    ASSERT_EQ(game.main.moves.size(), static_cast<std::size_t>(row.playTo));
    for (std::size_t i = 0; i < game.main.moves.size(); ++i)
      EXPECT_EQ(game.main.moves[i].elapsedMs, i < row.kept ? 1000 * static_cast<int>(i + 1) : -1);
    for (const auto& [at, lines] : opened.main.comments)
      EXPECT_EQ(game.main.comments.count(at), at <= row.kept ? 1u : 0u) << "comment at " << at;
    for (const auto& [at, lines] : opened.main.variations)
      EXPECT_EQ(game.main.variations.count(at), at <= row.kept ? 1u : 0u) << "variation " << at;
    EXPECT_EQ(game.main.end, row.end ? KifuEnd::Other : KifuEnd::None);
    EXPECT_EQ(game.main.endWord, row.end ? "封じ手" : "");
  }
}

// A different move in place of an opened one ends what is kept there.
TEST(GameKifu, ADifferentMoveEndsTheMatch) {
  SgBan ban;
  ASSERT_TRUE(random_game::Play(&ban, 4, 3));
  Kifu opened;
  opened.main.moves = Replayed(Kyokumen::Even(), ban);
  opened.main.comments = {{2, {"kept"}}, {3, {"gone"}}};
  ASSERT_TRUE(ban.Undo());
  ASSERT_TRUE(ban.Undo());
  ASSERT_TRUE(random_game::Play(&ban, 4, 99));
  const std::size_t kept = MatchingMoves(opened.main, ban);
  ASSERT_LT(kept, 4u) << "the other seed played the same moves";
  const Kifu game = GameKifu(opened, ban);
  EXPECT_EQ(game.main.comments.count(2), kept >= 2 ? 1u : 0u);
  EXPECT_EQ(game.main.comments.count(3), 0u);
  EXPECT_FALSE(IsLineOf(opened.main, ban));
}

}  // namespace
