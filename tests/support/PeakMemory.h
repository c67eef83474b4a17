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

inline void PrintPeakResidentMemory(const char* over, double goalMegabytes) {
    std::printf("peak resident memory over %s: %.1f MB (goal under %.0f MB)\n", over, PeakResidentMegabytes(),
                goalMegabytes);
}
