// Moves and drops when memory runs out. This program replaces the global allocation functions so
// that every allocation fails while armed. The history grows by blocks, so most plies allocate
// nothing; along random games each ply is first tried armed, and one that needed memory (it
// starts a block) must throw with the position as it was, then go through once memory is back.
// The sanitizer build checks that nothing leaks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "rules/sg_ban.h"
#include "tests/record/random_game.h"
#include "tests/support/ban_check.h"

namespace {

bool failing = false;

void* Allocate(std::size_t size) {
  if (failing) throw std::bad_alloc();
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

enum PlyKind { kStep, kCapture, kPromotion, kDrop, kPlyKinds };

PlyKind KindOf(const SgBan& ban, const random_game::Ply& ply) {
  if (ply.drop) return kDrop;
  if (ban.IsOccupied(SquareIndex(ply.to))) return kCapture;
  return ply.promote ? kPromotion : kStep;
}

// Plays a seeded random game of `plies` from `start`, each ply tried first with no memory;
// counts by kind the plies that were refused for it.
void PlayShortOfMemory(const Kyokumen& start, int plies, unsigned seed, int refused[kPlyKinds]) {
  SgBan ban;
  ban.SetUp(start);
  const std::string atStart = DescribeBan(ban);
  std::mt19937 rng(seed);
  std::vector<random_game::Ply> legal;
  while (ban.MoveCount() < plies) {
    legal.clear();
    random_game::AddBoardMoves(ban, &legal);
    random_game::AddDrops(ban, &legal);
    if (legal.empty()) {
      ASSERT_TRUE(ban.Undo());
      continue;
    }
    const random_game::Ply ply =
        legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(rng)];
    const PlyKind kind = KindOf(ban, ply);
    const std::string before = DescribeBan(ban);
    bool made = false;
    bool threw = false;
    failing = true;
    try {
      made = random_game::Apply(&ban, ply);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    failing = false;
    ASSERT_EQ(BanInvariantError(ban), "") << "at move " << ban.MoveCount();
    if (threw) {
      ASSERT_EQ(DescribeBan(ban), before) << "a refused ply changed the game";
      ++refused[kind];
      made = random_game::Apply(&ban, ply);
    }
    ASSERT_TRUE(made) << "a legal ply refused at move " << ban.MoveCount();
  }
  while (ban.Undo()) {
  }
  EXPECT_EQ(DescribeBan(ban), atStart);
}

TEST(AllocFailureTest, PliesThatNeedMemoryFailWithThePositionUntouched) {
  // Blocks start at every side's turn: one game with each side to move first.
  Kyokumen goteFirst = Kyokumen::Even();
  goteFirst.turn = Gote;
  int refused[kPlyKinds] = {};
  for (const Kyokumen& start : {Kyokumen::Even(), goteFirst}) {
    int side[kPlyKinds] = {};
    PlayShortOfMemory(start, 10000, 11, side);
    EXPECT_GT(side[kStep] + side[kCapture] + side[kPromotion] + side[kDrop], 0)
        << "no ply needed memory with side " << int{start.turn} << " first";
    for (int k = 0; k < kPlyKinds; ++k) refused[k] += side[k];
  }
  for (int k = 0; k < kPlyKinds; ++k)
    EXPECT_GT(refused[k], 0) << "no ply of kind " << k << " refused";
}

}  // namespace
