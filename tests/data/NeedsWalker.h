#pragma once
// Resolves needs through the program's own readers on the current resource manager:
// resources convert, animations hold their frames, voice keys open as talking sounds,
// play-list ids have sounds, strings and fonts exist and key maps give the commands.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "tests/data/NeedsList.h"

// The problem with a need, or empty when it resolves.
std::string ResolveNeed(const Need& need);

// The kind of each item an item list builds, by item number, as the program's item
// creators would read them.
std::map<u32, std::string> ItemKinds(const std::string& list);
