#include "record/kifu_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "rules/sg_ban.h"

namespace {

// A board move by squares "7g7f"-style: file digit and rank letter, as USI writes them.
KifuMove M(const SgBan& ban, const char* usi) {
  const auto square = [](const char* s) { return MakeSquare(s[0] - '1', s[1] - 'a'); };
  Sashite te = MakeSashite(ban, square(usi), square(usi + 2), usi[4] == '+', FU, kInHand);
  return {te, -1};
}

// The tree as text: each line's moves by destination, its comments as {..}, its variations
// in [..] after the move they replace.
std::string Shape(const KifuLine& line) {
  std::string s;
  for (std::size_t i = 0; i <= line.moves.size(); ++i) {
    const auto c = line.comments.find(i);
    if (c != line.comments.end()) s += "{" + c->second.front() + "}";
    if (i == line.moves.size()) break;
    s += " " + std::to_string(line.moves[i].te.to.Code());
    const auto v = line.variations.find(i);
    if (v == line.variations.end()) continue;
    for (const KifuLine& w : v->second) s += " [" + Shape(w) + " ]";
  }
  return s;
}

// Plays USI moves from the even start along `path`, from `ply` on.
void PlayLine(Kifu* kifu, KifuPath* path, std::size_t ply,
              std::initializer_list<const char*> moves) {
  SgBan ban;
  for (const KifuStep& step : LineSteps(*kifu, *path)) {
    if (ply-- == 0) break;
    ASSERT_TRUE(ApplySashite(&ban, step.Move().te));
  }
  std::size_t at = ban.MoveCount();
  for (const char* usi : moves) {
    const KifuMove move = M(ban, usi);
    PlayAt(kifu, path, at++, move);
    ASSERT_TRUE(ApplySashite(&ban, move.te)) << usi;
  }
}

// Main line ▲７六歩 △３四歩 ▲２六歩 △８四歩; at move 2 the variation △４四歩 ▲２六歩, and △５四歩.
// Shapes name squares by code: ７六 is 51, ３四 29, ４四 30, ５四 31, ２六 46, ８四 34.
class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayLine(&kifu, &path, 0, {"7g7f", "3c3d", "2g2f", "8c8d"});
    PlayLine(&kifu, &path, 1, {"4c4d", "2g2f"});
    path.clear();
    PlayLine(&kifu, &path, 1, {"5c5d"});
    path.clear();
  }
  Kifu kifu;
  KifuPath path;
};

TEST_F(TreeTest, MovesOnAnEarlierPositionStartVariations) {
  EXPECT_EQ(Shape(kifu.main), " 51 29 [ 30 46 ] [ 31 ] 46 34");
  EXPECT_EQ(LineSteps(kifu, {}).size(), 4u);
  const KifuPath second{{1, 0}};
  const KifuSteps steps = LineSteps(kifu, second);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1].Move().te.to, MakeSquare(3, 3));
  EXPECT_EQ(steps[2].Move().te.to, MakeSquare(1, 5));
  EXPECT_TRUE(LineSteps(kifu, {{1, 2}}).empty());
  EXPECT_TRUE(LineSteps(kifu, {{0, 0}}).empty());
}

// The destinations of a path's steps, read from the last to the first, and as iterated.
std::string Dests(const KifuSteps& steps) {
  std::string back;
  for (std::size_t i = steps.size(); i-- > 0;) {
    back = " " + std::to_string(steps[i].Move().te.to.Code()) + back;
  }
  std::string on;
  for (const KifuStep& step : steps) on += " " + std::to_string(step.Move().te.to.Code());
  EXPECT_EQ(on, back);
  return back;
}

// Forks within forks, one at a variation's first move (as a read record may have), each step
// found in the line that holds it.
TEST_F(TreeTest, StepsFollowForksWithinForks) {
  path = {{1, 0}};
  PlayLine(&kifu, &path, 2, {"1g1f"});
  ASSERT_EQ(path, (KifuPath{{1, 0}, {1, 0}}));
  SgBan ban;
  KifuLine first;
  first.moves.push_back(M(ban, "6c6d"));
  kifu.main.variations[1][0].variations[0].push_back(first);
  const struct {
    KifuPath path;
    const char* dests;
  } cases[] = {
      {{}, " 51 29 46 34"},         {{{1, 0}}, " 51 30 46"},
      {{{1, 1}}, " 51 31"},         {{{1, 0}, {1, 0}}, " 51 30 45"},
      {{{1, 0}, {0, 0}}, " 51 32"}, {{{1, 0}, {0, 1}}, ""},
      {{{1, 0}, {2, 0}}, ""},
  };
  for (const auto& c : cases) {
    const KifuSteps steps = LineSteps(kifu, c.path);
    EXPECT_EQ(Dests(steps), c.dests) << c.dests;
    EXPECT_EQ(steps.size() * 3, std::string(c.dests).size()) << c.dests;
  }
}

TEST_F(TreeTest, AMoveThatIsAlreadyThereIsFollowed) {
  const std::string before = Shape(kifu.main);
  PlayLine(&kifu, &path, 1, {"5c5d"});  // the second variation
  EXPECT_EQ(path, (KifuPath{{1, 1}}));
  PlayLine(&kifu, &path, 1, {"3c3d"});  // back onto the main line
  EXPECT_TRUE(path.empty());
  path = {{1, 0}};
  PlayLine(&kifu, &path, 0, {"7g7f", "4c4d"});  // the line followed goes on with it
  EXPECT_EQ(path, (KifuPath{{1, 0}}));
  EXPECT_EQ(Shape(kifu.main), before);
}

TEST_F(TreeTest, ChoicesNameTheLineAndItsVariations) {
  const std::vector<KifuChoice> choices = ChoicesAt(kifu, {{1, 0}}, 1);
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0].move->te.to, MakeSquare(2, 3));
  EXPECT_TRUE(choices[0].path.empty());
  EXPECT_EQ(choices[2].path, (KifuPath{{1, 1}}));
  EXPECT_EQ(ChoicesAt(kifu, {}, 2).size(), 1u);
  EXPECT_TRUE(ChoicesAt(kifu, {}, 4).empty());
  // Inside a variation, past its first move, the choices are its own.
  EXPECT_EQ(ChoicesAt(kifu, {{1, 0}}, 2).size(), 1u);
}

TEST_F(TreeTest, CommentsBelongToThePositionOfTheLineFollowed) {
  SetCommentAt(&kifu, {}, 0, {"start"});
  SetCommentAt(&kifu, {{1, 0}}, 2, {"in the variation"});
  SetCommentAt(&kifu, {}, 2, {"main"});
  ASSERT_NE(CommentAt(kifu, {{1, 0}}, 2), nullptr);
  EXPECT_EQ(CommentAt(kifu, {{1, 0}}, 2)->front(), "in the variation");
  EXPECT_EQ(CommentAt(kifu, {}, 2)->front(), "main");
  EXPECT_EQ(CommentAt(kifu, {{1, 1}}, 0)->front(), "start");
  EXPECT_EQ(CommentAt(kifu, {{1, 1}}, 2), nullptr);
  SetCommentAt(&kifu, {}, 2, {});
  EXPECT_EQ(CommentAt(kifu, {}, 2), nullptr);
}

TEST_F(TreeTest, CutRemovesWhatFollowsWithItsVariations) {
  kifu.main.end = KifuEnd::Toryo;
  path = {{1, 0}};
  CutAfter(&kifu, &path, 2);  // inside the variation: its second move goes
  EXPECT_EQ(path, (KifuPath{{1, 0}}));
  EXPECT_EQ(Shape(kifu.main), " 51 29 [ 30 ] [ 31 ] 46 34");
  EXPECT_EQ(kifu.main.end, KifuEnd::Toryo);
  CutAfter(&kifu, &path, 1);  // at the fork: the line it branches from is cut
  EXPECT_TRUE(path.empty());
  EXPECT_EQ(Shape(kifu.main), " 51");
  EXPECT_EQ(kifu.main.end, KifuEnd::None);
}

TEST_F(TreeTest, PromotingAndPromotingBackRestoresTheTree) {
  SetCommentAt(&kifu, {}, 3, {"main three"});
  SetCommentAt(&kifu, {{1, 0}}, 3, {"variation three"});
  kifu.main.end = KifuEnd::Toryo;
  const std::string before = Shape(kifu.main);
  path = {{1, 0}};
  ASSERT_TRUE(PromoteLine(&kifu, &path));
  EXPECT_TRUE(path.empty());
  EXPECT_EQ(Shape(kifu.main), " 51 30 [ 29 46{main three} 34 ] [ 31 ] 46{variation three}");
  EXPECT_EQ(kifu.main.end, KifuEnd::None);
  EXPECT_EQ(kifu.main.variations.at(1)[0].end, KifuEnd::Toryo);
  path = {{1, 0}};
  ASSERT_TRUE(PromoteLine(&kifu, &path));
  EXPECT_EQ(Shape(kifu.main), before);
  EXPECT_EQ(kifu.main.end, KifuEnd::Toryo);
  EXPECT_FALSE(PromoteLine(&kifu, &path));
}

TEST_F(TreeTest, DeletingALineFollowsItsParent) {
  path = {{1, 1}};
  ASSERT_TRUE(DeleteLine(&kifu, &path));
  EXPECT_TRUE(path.empty());
  EXPECT_EQ(Shape(kifu.main), " 51 29 [ 30 46 ] 46 34");
  path = {{1, 0}};
  ASSERT_TRUE(DeleteLine(&kifu, &path));
  EXPECT_EQ(Shape(kifu.main), " 51 29 46 34");
  EXPECT_TRUE(kifu.main.variations.empty());
  EXPECT_FALSE(DeleteLine(&kifu, &path));
}

// The digest tells a record from each change that SameKifu tells, wherever in the tree it lies,
// and a copy, or a change SameKifu does not see, from none.
TEST_F(TreeTest, TheDigestTellsWhatSameKifuTells) {
  kifu.header.push_back({KifuKey::Sente, "先手", "a"});
  SetCommentAt(&kifu, {}, 2, {"main"});
  SetCommentAt(&kifu, {{1, 0}}, 2, {"variation"});
  kifu.main.moves[2].elapsedMs = 3000;
  const KifuDigest digest = DigestOf(kifu);
  const struct {
    const char* change;
    void (*make)(Kifu*);
    bool same;
  } cases[] = {
      {"none", [](Kifu*) {}, true},
      {"a move's notes", [](Kifu* k) { k->main.moves[1].te.dou = true; }, true},
      {"the end's time", [](Kifu* k) { k->main.endElapsedMs = 5; }, true},
      {"header value", [](Kifu* k) { k->header[0].value = "b"; }, false},
      {"header key", [](Kifu* k) { k->header[0].key = KifuKey::Gote; }, false},
      {"header line", [](Kifu* k) { k->header.push_back({}); }, false},
      {"handicap", [](Kifu* k) { k->start.handicap = "香落ち"; }, false},
      {"start placement", [](Kifu* k) { k->start.position.squares[0].occupied = false; }, false},
      {"start hand", [](Kifu* k) { k->start.position.hands[1][7] = 1; }, false},
      {"start ply", [](Kifu* k) { k->start.position.ply = 3; }, false},
      {"start turn", [](Kifu* k) { k->start.position.turn = Gote; }, false},
      {"a move's square", [](Kifu* k) { k->main.moves[3].te.to = MakeSquare(8, 3); }, false},
      {"a promotion", [](Kifu* k) { k->main.moves[0].te.promote = true; }, false},
      {"a move's time", [](Kifu* k) { k->main.moves[2].elapsedMs = 2000; }, false},
      {"a move less", [](Kifu* k) { k->main.moves.pop_back(); }, false},
      {"two moves swapped", [](Kifu* k) { std::swap(k->main.moves[0], k->main.moves[2]); }, false},
      {"comment text", [](Kifu* k) { k->main.comments[2] = {"mainx"}; }, false},
      {"comment place",
       [](Kifu* k) {
         k->main.comments[3] = k->main.comments[2];
         k->main.comments.erase(2);
       },
       false},
      {"comment split",
       [](Kifu* k) {
         k->main.comments[2] = {"ma", "in"};
       },
       false},
      {"end", [](Kifu* k) { k->main.end = KifuEnd::Toryo; }, false},
      {"end word", [](Kifu* k) { k->main.endWord = "x"; }, false},
      {"variation move", [](Kifu* k) { k->main.variations[1][0].moves[1].te.promote = true; },
       false},
      {"variation comment", [](Kifu* k) { k->main.variations[1][0].comments.clear(); }, false},
      {"variation end", [](Kifu* k) { k->main.variations[1][1].end = KifuEnd::Chudan; }, false},
      {"variations swapped",
       [](Kifu* k) { std::swap(k->main.variations[1][0], k->main.variations[1][1]); }, false},
      {"empty variation", [](Kifu* k) { k->main.variations[1].push_back({}); }, false},
  };
  for (const auto& c : cases) {
    Kifu changed = kifu;
    c.make(&changed);
    EXPECT_EQ(SameKifu(changed, kifu), c.same) << c.change;
    EXPECT_EQ(SameDigest(changed, digest), c.same) << c.change;
  }
}

TEST(Tree, PlayAtTheEndGoesOnAndClearsTheEnd) {
  Kifu kifu;
  kifu.main.end = KifuEnd::Chudan;
  KifuPath path;
  PlayLine(&kifu, &path, 0, {"7g7f"});
  EXPECT_EQ(kifu.main.moves.size(), 1u);
  EXPECT_EQ(kifu.main.end, KifuEnd::None);
  EXPECT_TRUE(path.empty());
}

}  // namespace
