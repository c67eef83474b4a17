/*
 * Formats a diagnostic line into a 256-byte buffer, which cuts longer text short, then prints it
 * and appends a copy to the listening vector.
 */
#include "game/rhythm/model/RhythmTrace.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/SystemUtil.h"

namespace {
// Borrowed from the listener, which must pass null before its vector dies.
std::vector<std::string>* gListener = nullptr;
}

void RhythmTrace(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    DebugPrintf("%s", line);
    if (gListener) gListener->push_back(line);
}

void ListenToRhythmTrace(std::vector<std::string>* lines) { gListener = lines; }
