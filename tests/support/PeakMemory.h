#pragma once
// The process's peak resident memory, for runs that print it beside its goal. A
// measure only: nothing fails on it.
#include <sys/resource.h>

#include <cstdio>

// Megabytes at the peak so far (Linux gives kilobytes).
inline double PeakResidentMegabytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return double(usage.ru_maxrss) / 1024.0;
}

// The test process's peak holds the test framework, the golden pictures and what the
// headless platform keeps for checking (the printed pages) beside the program. The
// second line is how far the run raised the peak above what the process held before
// the program first started (beforeMegabytes): the program with its data, and the
// harness's own recordings of the run.
inline void PrintPeakResidentMemory(const char* over, double goalMegabytes, double beforeMegabytes) {
    const double peak = PeakResidentMegabytes();
    std::printf("peak resident memory over %s, the whole test process: %.1f MB (goal under %.0f MB)\n", over, peak,
                goalMegabytes);
    std::printf(
        "peak resident memory over %s, above the %.1f MB the process held before the program started: "
        "%.1f MB (goal under %.0f MB)\n",
        over, beforeMegabytes, peak - beforeMegabytes, goalMegabytes);
}
