// The record tool's three jobs on long legal games: check (replay with the report), export
// (replay, take the plies into a record and write it in each format, as export does; SFEN the
// position the replay ends in) and import (read each format into a record, every move checked
// on the reader's board). Items are
// plies; equal times per item at 10,000 and 1,000,000 plies show that each job is linear.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "kifu/check.h"
#include "kifu/formats.h"
#include "kifu/kqv.h"
#include "rules/sg_ban.h"
#include "tests/record/random_game.h"

namespace {

// A seeded random legal game of `plies` moves. A captured king is never dropped again, so that
// USI can write the game too; with `kingsStay` no king is taken at all, so that the game ends in
// a position SFEN can write.
void PlayWithoutKingDrops(SgBan* ban, int plies, bool kingsStay) {
  std::mt19937 rng(2026);
  std::vector<random_game::Ply> legal;
  while (ban->MoveCount() < plies) {
    legal.clear();
    random_game::AddBoardMoves(*ban, &legal);
    random_game::AddDrops(*ban, &legal);
    const MochiKoma& hand = *ban->Mochi(ban->Turn());
    legal.erase(std::remove_if(legal.begin(), legal.end(),
                               [&](const random_game::Ply& p) {
                                 if (p.drop)
                                   return (*std::next(hand.begin(), p.from))->Kind() == OU;
                                 const Koma* target = ban->KomaAt(SquareIndex(p.to));
                                 return kingsStay && target != nullptr && target->Kind() == OU;
                               }),
                legal.end());
    if (legal.empty()) std::abort();
    const random_game::Ply& ply = legal[rng() % legal.size()];
    if (!random_game::Apply(ban, ply)) std::abort();
  }
}

// The game as a .kqv record, made once per length (and whether the kings stay).
const std::string& RecordOf(int plies, bool kingsStay = false) {
  static std::map<std::pair<int, bool>, std::string> records;
  std::string& text = records[{plies, kingsStay}];
  if (text.empty()) {
    SgBan ban;
    PlayWithoutKingDrops(&ban, plies, kingsStay);
    std::ostringstream out;
    ban.Save(out);
    text = out.str();
  }
  return text;
}

// The record exported to a format, made once per length and format.
const std::string& ExportOf(int plies, Format format) {
  static std::map<std::pair<int, int>, std::string> exports;
  std::string& text = exports[{plies, static_cast<int>(format)}];
  if (text.empty()) {
    SgBan ban;
    KqvReport report;
    std::vector<Sashite> te;
    ReplayKqv(RecordOf(plies), &ban, &report, &te, false);
    KifuError error;
    if (!Export(format, te, ban, &text, &error)) std::abort();
  }
  return text;
}

// Counts what the report writes and keeps none of it.
class NullSink : public std::streambuf {
 public:
  std::size_t Size() const { return size; }

 protected:
  int_type overflow(int_type c) override {
    ++size;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    size += static_cast<std::size_t>(n);
    return n;
  }

 private:
  std::size_t size = 0;
};

// SFEN, one position, is exported only.
constexpr Format kFormats[] = {Format::Kif, Format::Kifu, Format::Ki2, Format::Ki2u,
                               Format::Csa, Format::Usi,  Format::Sfen};

void BM_Check(benchmark::State& state) {
  const int plies = static_cast<int>(state.range(0));
  const std::string& record = RecordOf(plies);
  SgBan ban;
  KqvReport report;
  std::vector<Sashite> te;
  NullSink sink;
  std::ostream out(&sink);
  for (auto _ : state) {
    ReplayKqv(record, &ban, &report, &te);
    WriteCheckText("game.kqv", report, out);
    if (report.Replayed() != plies) state.SkipWithError("record not replayed");
  }
  benchmark::DoNotOptimize(sink.Size());
  state.SetItemsProcessed(state.iterations() * plies);
}

void BM_Export(benchmark::State& state) {
  const Format format = kFormats[state.range(0)];
  const int plies = static_cast<int>(state.range(1));
  const std::string& record = RecordOf(plies, format == Format::Sfen);
  state.SetLabel(FormatName(format));
  SgBan ban;
  KqvReport report;
  std::vector<Sashite> te;
  std::string out;
  KifuError error;
  for (auto _ : state) {
    ReplayKqv(record, &ban, &report, &te, false);
    if (!Export(format, te, ban, &out, &error)) state.SkipWithError("export refused");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * plies);
}

void BM_Import(benchmark::State& state) {
  const Format format = kFormats[state.range(0)];
  const int plies = static_cast<int>(state.range(1));
  const std::string& text = ExportOf(plies, format);
  state.SetLabel(FormatName(format));
  KifuError error;
  for (auto _ : state) {
    Kifu kifu;
    if (!ReadKifu(format, text, &kifu, &error) ||
        kifu.main.moves.size() != static_cast<std::size_t>(plies))
      state.SkipWithError("import refused");
  }
  state.SetItemsProcessed(state.iterations() * plies);
}

BENCHMARK(BM_Check)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {10000, 1000000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {10000, 1000000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
