#include <benchmark/benchmark.h>
#include <malloc.h>

#include <random>
#include <string>
#include <vector>

#include "rules/sg_ban.h"
#include "tests/rules/perft.h"

namespace {

SquareIndex Sq(const char* xy) { return MakeSquare(xy[0] - '0', xy[1] - '0'); }

// A fixed opening with a bishop exchange, pawn trades and both bishops dropped again: pieces
// on both sides in hand and open lines for the sliders. Squares are file index, rank index.
bool PlayMiddleGame(SgBan& ban) {
  static const char* const kPlies[] = {
      "66-65", "22-23", "77-11", "20-11", "26-25", "62-63", "25-24", "63-64", "24-23",
      "64-65", "58-47", "71-61", "48-58", "30-41", "KA*55", "KA*44", "55-44", "61-64",
  };
  for (const char* ply : kPlies) {
    const std::string p(ply);
    const bool made = p[2] == '*' ? ban.Drop(ban.MochiIndexOfKind(KA), Sq(ply + 3))
                                  : ban.Move(Sq(ply), Sq(ply + 3), false);
    if (!made) return false;
  }
  return true;
}

void BM_CheckMoveAllPairs(benchmark::State& state) {
  SgBan ban;
  if (!PlayMiddleGame(ban)) {
    state.SkipWithError("middle game refused");
    return;
  }
  int legal = 0;
  for (auto _ : state) {
    legal = 0;
    for (int from = 0; from < kSquareCount; ++from) {
      for (int to = 0; to < kSquareCount; ++to) {
        legal += ban.CheckMove(SquareIndex(from), SquareIndex(to)) != MoveCheck::Illegal;
      }
    }
    benchmark::DoNotOptimize(legal);
  }
  state.SetItemsProcessed(state.iterations() * kSquareCount * kSquareCount);
  // Seconds per pair, shown with an SI prefix (7n = 7 ns).
  state.counters["time_per_pair"] = benchmark::Counter(
      kSquareCount * kSquareCount,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["legal_moves"] = legal;
  state.counters["sizeof_MoveKoma"] = sizeof(MoveKoma);
  state.counters["sizeof_Koma"] = sizeof(Koma);
}
BENCHMARK(BM_CheckMoveAllPairs);

// One board move and its undo; arg 0 a quiet move, arg 1 a capture.
void BM_MoveUndo(benchmark::State& state) {
  SgBan ban;
  if (!PlayMiddleGame(ban)) {
    state.SkipWithError("middle game refused");
    return;
  }
  // Sente to move: the bishop on (4,4) steps to (3,3), or takes the lance on (8,0).
  const SquareIndex from = Sq("44");
  const SquareIndex to = state.range(0) == 0 ? Sq("33") : Sq("80");
  if (state.range(0) == 1 && !ban.IsOccupied(to)) {
    state.SkipWithError("capture square empty");
    return;
  }
  for (auto _ : state) {
    if (!ban.Move(from, to, false) || !ban.Undo()) {
      state.SkipWithError("move refused");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoveUndo)->Arg(0)->Arg(1);

// The perft(4) walk from the initial position; every leaf is one Move or Drop and its Undo,
// every inner node a full scan of CheckMove and of the drops.
void BM_Perft4(benchmark::State& state) {
  SgBan ban;
  std::int64_t leaves = 0;
  for (auto _ : state) {
    leaves = Perft(ban, 4);
    if (leaves != 720850) {
      state.SkipWithError("wrong leaf count");
      break;
    }
  }
  state.counters["leaves_per_second"] = benchmark::Counter(
      static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Perft4)->Unit(benchmark::kMillisecond);

struct Ply {
  int from;  // -1 for a drop
  int index;
  int to;
  bool promote;
};

// A reproducible random game from the initial position, through CheckMove and Drop.
std::vector<Ply> RandomGame(int length) {
  std::mt19937 rng(7);
  SgBan ban;
  std::vector<Ply> game;
  while (static_cast<int>(game.size()) < length) {
    std::vector<Ply> options;
    for (int from = 0; from < kSquareCount; ++from) {
      for (int to = 0; to < kSquareCount; ++to) {
        const MoveCheck code = ban.CheckMove(SquareIndex(from), SquareIndex(to));
        if (code == MoveCheck::NoPromotion) options.push_back({from, 0, to, false});
        if (code == MoveCheck::PromotionOptional || code == MoveCheck::PromotionForced) {
          options.push_back({from, 0, to, true});
        }
        if (code == MoveCheck::PromotionOptional) options.push_back({from, 0, to, false});
      }
    }
    int index = 0;
    for (const Koma* koma : *ban.Mochi(ban.Turn())) {
      for (int to = 0; to < kSquareCount; ++to) {
        if (!ban.IsOccupied(SquareIndex(to)) && koma->CanStayUnpromoted(SquareIndex(to))) {
          options.push_back({-1, index, to, false});
        }
      }
      ++index;
    }
    const Ply p = options[std::uniform_int_distribution<size_t>(0, options.size() - 1)(rng)];
    const bool made = p.from < 0 ? ban.Drop(p.index, SquareIndex(p.to))
                                 : ban.Move(SquareIndex(p.from), SquareIndex(p.to), p.promote);
    if (!made) return {};
    game.push_back(p);
  }
  return game;
}

void BM_PlayAndUndoGame(benchmark::State& state) {
  const std::vector<Ply> game = RandomGame(static_cast<int>(state.range(0)));
  if (game.empty()) {
    state.SkipWithError("random game refused");
    return;
  }
  SgBan ban;
  for (auto _ : state) {
    for (const Ply& p : game) {
      const bool made = p.from < 0 ? ban.Drop(p.index, SquareIndex(p.to))
                                   : ban.Move(SquareIndex(p.from), SquareIndex(p.to), p.promote);
      if (!made) state.SkipWithError("replay refused");
    }
    while (ban.Undo()) {
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(game.size()));
}
BENCHMARK(BM_PlayAndUndoGame)->Arg(200);

// Bytes the heap holds in use, as glibc counts them (its own headers included).
double HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// What the history costs a ply in a long game: both rooks step aside and back for arg plies on
// a fresh board; the heap's growth over them, per ply.
void BM_HistoryBytesPerPly(benchmark::State& state) {
  const int plies = static_cast<int>(state.range(0));
  static const char* const kShuttle[] = {"17-27", "71-61", "27-17", "61-71"};
  double perPly = 0;
  for (auto _ : state) {
    SgBan ban;
    const double before = HeapInUse();
    for (int i = 0; i < plies; ++i) {
      const char* ply = kShuttle[i % 4];
      if (!ban.Move(Sq(ply), Sq(ply + 3), false)) {
        state.SkipWithError("shuttle refused");
        return;
      }
    }
    perPly = (HeapInUse() - before) / plies;
  }
  state.counters["history_bytes_per_ply"] = perPly;
}
BENCHMARK(BM_HistoryBytesPerPly)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
