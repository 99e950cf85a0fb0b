// Moves and drops when memory runs out. This program replaces the global allocation functions so
// that the n-th allocation after arming fails, and walks n up until the ply goes through: every
// failure must leave the position as it was and leak nothing (the sanitizer build checks that).

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "play.h"
#include "rules/sg_ban.h"
#include "tests/support/ban_check.h"

namespace {

// Allocations left before one fails; negative while disarmed.
int allowed = -1;

void* Allocate(std::size_t size) {
  if (allowed == 0) throw std::bad_alloc();
  if (allowed > 0) --allowed;
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

// Tries `ply` with 0, 1, 2, ... allocations allowed; returns how many failures it took.
int PlyUnderFailingAllocations(SgBan& ban, const std::string& ply) {
  for (int n = 0; n < 20; ++n) {
    const std::string before = DescribeBan(ban);
    allowed = n;
    std::string refused;
    bool threw = false;
    try {
      refused = PlayPlies(ban, ply);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    allowed = -1;
    EXPECT_EQ(BanInvariantError(ban), "") << ply << " with " << n << " allocations";
    if (!threw) {
      EXPECT_EQ(refused, "") << ply;
      return n;
    }
    EXPECT_EQ(DescribeBan(ban), before) << ply << " with " << n << " allocations";
  }
  ADD_FAILURE() << ply << " never went through";
  return -1;
}

TEST(AllocFailureTest, FailedPliesLeaveThePositionAndLeakNothing) {
  SgBan ban;
  // A move, a capture and a drop, each first tried with too little memory.
  for (const char* ply :
       {"26-25", "62-63", "25-24", "63-64", "24-23", "64-65", "23-22+", "65-66", "FU*44"}) {
    EXPECT_GT(PlyUnderFailingAllocations(ban, ply), 0) << ply << " needed no allocation";
  }
  EXPECT_TRUE(ban.Undo());
}

}  // namespace
