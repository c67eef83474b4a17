#pragma once
// Resolves needs through the program's own readers on the current resource manager:
// resources convert, animations hold their frames, voice keys open as talking sounds,
// play-list ids have sounds, strings and fonts exist and key maps give the commands.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Types.h"
#include "tests/data/NeedsList.h"

// The problem with a need, or empty when it resolves.
std::string ResolveNeed(const Need& need);

// The kind of each item an item list builds, by item number, as the program's item
// creators would read them.
std::map<u32, std::string> ItemKinds(const std::string& list);

// The "Caption" items of an item list: where each stands and its font.
struct CaptionItem {
    Rect bounds;
    u32 font = 0;
};
std::map<u32, CaptionItem> CaptionItems(const std::string& list);

// The numbers of the items the program's own creators build from the list.
std::set<u32> BuiltItems(const std::string& list);
