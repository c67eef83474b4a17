// The App's record files: the Options file and the current player's file.
#include <algorithm>

#include "game/framework/App.h"

namespace {
constexpr u32 kMaxLevel = 10;
}  // namespace

void App::OpenOptions() {}

void App::CloseRecordFiles() {}

void App::SavePlayerFile() {}

u32 App::ReadOptionLevel(u32, u32 fallback) { return std::min(fallback, kMaxLevel); }
