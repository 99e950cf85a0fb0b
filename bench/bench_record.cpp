// Loading and saving long legal game records. Items are record entries.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "rules/sg_ban.h"
#include "tests/record/random_game.h"

namespace {

// A seeded random legal game of `entries` moves, saved once per length and reused.
const std::string& RecordOf(int entries) {
  static std::map<int, std::string> records;
  std::string& text = records[entries];
  if (text.empty()) {
    SgBan ban;
    if (!random_game::Play(&ban, entries, 2024)) std::abort();
    std::ostringstream out;
    if (!ban.Save(out)) std::abort();
    text = out.str();
  }
  return text;
}

void BM_Load(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const std::string& text = RecordOf(entries);
  SgBan ban;
  for (auto _ : state) {
    std::istringstream in(text);
    if (!ban.Load(in) || ban.MoveCount() != entries) state.SkipWithError("record not replayed");
  }
  state.SetItemsProcessed(state.iterations() * entries);
}

void BM_Save(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  SgBan ban;
  std::istringstream in(RecordOf(entries));
  if (!ban.Load(in)) state.SkipWithError("record not replayed");
  for (auto _ : state) {
    std::ostringstream out;
    if (!ban.Save(out)) state.SkipWithError("save failed");
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * entries);
}

BENCHMARK(BM_Load)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
