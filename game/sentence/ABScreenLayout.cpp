/*
 * Builds per-story names; the remainder by 100 keeps the tag within its three bytes.
 */
#include "game/sentence/ABScreenLayout.h"

#include <cstdio>

namespace ab_layout {

String StoryPattern(const char* pattern, u32 story) {
    char tag[3];
    std::snprintf(tag, sizeof tag, "%02u", story % 100);
    String name(pattern);
    name.ReplaceParam(tag, '0');
    return name;
}

}  // namespace ab_layout
