#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "rules/sg_ban.h"
#include "tests/support/ban_check.h"

namespace {

struct Candidate {
  int from;   // -1 for a drop
  int index;  // hand position of a drop
  int to;
  MoveCheck code;
};

// Every board move CheckMove allows, and every drop onto an empty square where the piece may
// stand; Drop must accept exactly those.
std::vector<Candidate> Candidates(const SgBan& ban) {
  std::vector<Candidate> out;
  for (int from = 0; from < kSquareCount; ++from) {
    for (int to = 0; to < kSquareCount; ++to) {
      const MoveCheck code = ban.CheckMove(SquareIndex(from), SquareIndex(to));
      if (code != MoveCheck::Illegal) out.push_back({from, 0, to, code});
    }
  }
  int index = 0;
  for (const Koma* koma : *ban.Mochi(ban.Turn())) {
    if (ban.HasMochiIndex(index)) {
      for (int to = 0; to < kSquareCount; ++to) {
        if (!ban.IsOccupied(SquareIndex(to)) && koma->CanStayUnpromoted(SquareIndex(to))) {
          out.push_back({-1, index, to, MoveCheck::NoPromotion});
        }
      }
    }
    ++index;
  }
  return out;
}

// Tries one random drop that the rules refuse (occupied square, or one where the piece may not
// stand), if the random pick is one.
void ExpectRefusedDropChangesNothing(SgBan& ban, std::mt19937& rng) {
  const MochiKoma* hand = ban.Mochi(ban.Turn());
  if (hand->empty()) return;
  const int index = std::uniform_int_distribution<int>(0, hand->size() - 1)(rng);
  const SquareIndex to(std::uniform_int_distribution<int>(0, kSquareCount - 1)(rng));
  const Koma* koma = *std::next(hand->begin(), index);
  if (!ban.IsOccupied(to) && koma->CanStayUnpromoted(to)) return;
  const std::string before = DescribeBan(ban);
  EXPECT_FALSE(ban.Drop(index, to)) << "index " << index << " to " << to.Code();
  EXPECT_EQ(DescribeBan(ban), before);
}

TEST(RandomPlay, InvariantsHoldAndUndoRestoresEveryStep) {
  constexpr int kPlies = 3000;
  std::mt19937 rng(20261220);
  SgBan ban;
  std::vector<std::string> seen;  // the description before each ply
  int captures = 0, promotions = 0, drops = 0;

  for (int ply = 0; ply < kPlies; ++ply) {
    ExpectRefusedDropChangesNothing(ban, rng);
    const std::vector<Candidate> candidates = Candidates(ban);
    ASSERT_FALSE(candidates.empty()) << "ply " << ply;
    const Candidate c =
        candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(rng)];
    seen.push_back(DescribeBan(ban));
    if (c.from < 0) {
      ASSERT_TRUE(ban.Drop(c.index, SquareIndex(c.to)))
          << "ply " << ply << ": drop " << c.index << " to " << c.to;
      ++drops;
    } else {
      const bool promote = c.code == MoveCheck::PromotionForced ||
                           (c.code == MoveCheck::PromotionOptional && (rng() & 1) != 0);
      captures += ban.IsOccupied(SquareIndex(c.to)) ? 1 : 0;
      promotions += promote ? 1 : 0;
      ASSERT_TRUE(ban.Move(SquareIndex(c.from), SquareIndex(c.to), promote))
          << "ply " << ply << ": " << c.from << " to " << c.to << " code "
          << static_cast<int>(c.code);
    }
    ASSERT_EQ(BanInvariantError(ban), "") << "after ply " << ply;
    ASSERT_EQ(ban.MoveCount(), ply + 1);
  }
  // The game must have exercised what it is meant to test.
  EXPECT_GT(captures, 100);
  EXPECT_GT(promotions, 20);
  EXPECT_GT(drops, 100);

  for (int ply = kPlies - 1; ply >= 0; --ply) {
    ASSERT_TRUE(ban.Undo()) << "undo of ply " << ply;
    ASSERT_EQ(BanInvariantError(ban), "") << "after undo of ply " << ply;
    ASSERT_EQ(DescribeBan(ban), seen[ply]) << "undo of ply " << ply;
  }
  EXPECT_FALSE(ban.Undo());
  SgBan fresh;
  EXPECT_EQ(DescribeBan(ban), DescribeBan(fresh));
  EXPECT_TRUE(ban.History().empty());
}

}  // namespace
