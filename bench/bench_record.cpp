// Loading and saving long legal game records. Items are record entries.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <streambuf>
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

// Appends to a string that keeps its capacity between saves, so the figure is the writer's
// and not the cost of growing a fresh buffer (a new ostringstream doubles its string and touches
// new pages a megabyte at a time, which alone doubles the time per entry at 100,000).
class StringSink : public std::streambuf {
 public:
  void Reset() { text.clear(); }
  const std::string& Text() const { return text; }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) text.push_back(static_cast<char>(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text.append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::string text;
};

void BM_Save(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  SgBan ban;
  std::istringstream in(RecordOf(entries));
  if (!ban.Load(in)) state.SkipWithError("record not replayed");
  StringSink sink;
  std::ostream out(&sink);
  for (auto _ : state) {
    sink.Reset();
    if (!ban.Save(out)) state.SkipWithError("save failed");
    benchmark::DoNotOptimize(sink.Text().data());
  }
  if (sink.Text() != RecordOf(entries)) state.SkipWithError("saved record differs");
  state.SetItemsProcessed(state.iterations() * entries);
}

// The same into a new string stream each time, as the Save command does.
void BM_SaveToNewStream(benchmark::State& state) {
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
BENCHMARK(BM_SaveToNewStream)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
