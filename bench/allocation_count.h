#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

namespace varnak {

// Heap allocations through operator new so far in this program (the benchmark
// program replaces the global operator new to count them).
std::uint64_t AllocationsSoFar();

// Reports the allocations made while it lives as the benchmark counter
// "allocs/call": construct it just before the timing loop.
class AllocationsPerCall {
 public:
  explicit AllocationsPerCall(benchmark::State& state) : state_(state), start_(AllocationsSoFar()) {}
  ~AllocationsPerCall() {
    state_.counters["allocs/call"] =
        benchmark::Counter(static_cast<double>(AllocationsSoFar() - start_), benchmark::Counter::kAvgIterations);
  }
  AllocationsPerCall(const AllocationsPerCall&) = delete;
  AllocationsPerCall& operator=(const AllocationsPerCall&) = delete;

 private:
  benchmark::State& state_;
  std::uint64_t start_;
};

}  // namespace varnak
