// Benchmark helper: the spread of many single timings (one per key), as percentiles.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kvbench {

class Latencies {
 public:
  void add(double ms) { ms_.push_back(ms); }
  size_t size() const { return ms_.size(); }
  bool empty() const { return ms_.empty(); }

  /// The `p`th percentile (nearest rank) in milliseconds; 0 when nothing was timed.
  double percentile(double p) const {
    if (ms_.empty()) return 0;
    std::vector<double> sorted = ms_;
    std::sort(sorted.begin(), sorted.end());
    const size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
  }

  /// p50_ms, p99_ms, max_ms and keys as the benchmark's counters.
  void report(benchmark::State& state, const char* prefix = "") const {
    const std::string p(prefix);
    state.counters[p + "p50_ms"] = percentile(50);
    state.counters[p + "p99_ms"] = percentile(99);
    state.counters[p + "max_ms"] = percentile(100);
    state.counters[p + "keys"] = static_cast<double>(ms_.size());
  }

 private:
  std::vector<double> ms_;
};

}  // namespace kvbench
