#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <set>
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

// CheckMove as the rules define it, one test after another, the path walked with StepToward.
MoveCheck DefinedCheck(const SgBan& ban, SquareIndex from, SquareIndex to) {
  const Koma* koma = ban.KomaAt(from);
  if (koma == nullptr || koma->Owner() != ban.Turn() || !koma->CanMoveTo(to)) {
    return MoveCheck::Illegal;
  }
  const Koma* target = ban.KomaAt(to);
  if (target != nullptr && target->Owner() == koma->Owner()) return MoveCheck::Illegal;
  if (koma->Kind() != KE && SquareDistance(from, to) != 1) {
    for (SquareIndex s = StepToward(from, to); s != to; s = StepToward(s, to)) {
      if (ban.IsOccupied(s)) return MoveCheck::Illegal;
    }
  }
  const bool zone = koma->Owner() == Sente ? from.Code() < 27 || to.Code() < 27
                                           : from.Code() >= 54 || to.Code() >= 54;
  if (!zone || koma->IsPromoted() || koma->Kind() == OU || koma->Kind() == KI) {
    return MoveCheck::NoPromotion;
  }
  return koma->CanStayUnpromoted(to) ? MoveCheck::PromotionOptional : MoveCheck::PromotionForced;
}

// Along a random game with captures, promotions and drops, CheckMove answers every pair as
// its definition does: promoted sliders, long lines in all eight directions, pieces in the way.
TEST(RandomPlay, CheckMoveFollowsItsDefinition) {
  constexpr int kPlies = 600;
  std::mt19937 rng(12);
  SgBan ban;
  std::set<int> directions;  // step codes of allowed moves three or more squares long
  int blocked = 0;           // pairs the pattern reaches where a piece stands in the way
  for (int ply = 0; ply < kPlies; ++ply) {
    for (int from = 0; from < kSquareCount; ++from) {
      for (int to = 0; to < kSquareCount; ++to) {
        const SquareIndex f(from), t(to);
        const MoveCheck code = ban.CheckMove(f, t);
        ASSERT_EQ(code, DefinedCheck(ban, f, t)) << "ply " << ply << ": " << from << " to " << to;
        if (code != MoveCheck::Illegal && SquareDistance(f, t) > 2) {
          directions.insert(StepToward(f, t).Code() - from);
        }
        const Koma* koma = ban.KomaAt(f);
        blocked += code == MoveCheck::Illegal && ban.IsTurnKoma(koma) && koma->CanMoveTo(t) &&
                   !(ban.IsOccupied(t) && ban.KomaAt(t)->Owner() == koma->Owner());
      }
    }
    const std::vector<Candidate> candidates = Candidates(ban);
    ASSERT_FALSE(candidates.empty());
    const Candidate c =
        candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(rng)];
    const bool made =
        c.from < 0 ? ban.Drop(c.index, SquareIndex(c.to))
                   : ban.Move(SquareIndex(c.from), SquareIndex(c.to),
                              c.code == MoveCheck::PromotionForced ||
                                  (c.code == MoveCheck::PromotionOptional && (rng() & 1) != 0));
    ASSERT_TRUE(made) << "ply " << ply;
  }
  EXPECT_EQ(directions.size(), 8u);
  EXPECT_GT(blocked, 1000);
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
