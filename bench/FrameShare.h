#pragma once
// Screens run at 12 frames a second; work done once (or several times) per frame is
// reported as the share of a frame one iteration takes.
#include <benchmark/benchmark.h>

// The counter "frame_share": the time of one iteration over 1/12 s.
inline void ReportFrameShare(benchmark::State& state) {
    constexpr double kFramesPerSecond = 12;
    state.counters["frame_share"] = benchmark::Counter(double(state.iterations()) / kFramesPerSecond,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The counter "budget_share": the time of one iteration over a budget of its own.
inline void ReportBudgetShare(benchmark::State& state, double budgetSeconds) {
    state.counters["budget_share"] = benchmark::Counter(double(state.iterations()) * budgetSeconds,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
