#pragma once

// The smallest and largest of a benchmark's repetitions, reported beside its median (as _min and
// _max) so that each figure can be given with its range.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline double Smallest(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

inline double Largest(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// For ->Apply(WithRange).
inline void WithRange(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", Smallest)->ComputeStatistics("max", Largest);
}
