#pragma once
// The rhythm model's diagnostic lines. They go to the engine's trace, which prints
// nothing; a test may listen in to see which line a decision gave.
#include <string>
#include <vector>

void RhythmTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lines traced from now on are appended to `lines` (null: no listener).
void ListenToRhythmTrace(std::vector<std::string>* lines);
