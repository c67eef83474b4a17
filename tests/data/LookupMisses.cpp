/*
 * Gathers the lookups that fail during a run and spells the needs lists' entries in the same form,
 * so the two can be compared as plain text. The observer calls add a line for a miss, and
 * ListedLookups passes each need it reads through NeedLookups. Both sides must keep the same
 * spelling, or a miss no longer matches its need.
 */
#include "tests/data/LookupMisses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

std::string TypeCode(u32 type) {
    // The highest byte is the first character: 0x414E4D43 becomes "ANMC".
    const char code[5] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type), 0};
    return code;
}

}  // namespace

void LookupMisses::ResourceLookup(u32 type, const char* name, i16 result) {
    if (result != 0) lines.insert(TypeCode(type) + " " + name);
}

void LookupMisses::VoiceKeyLookup(const char*, const char* key, bool found) {
    if (!found) lines.insert(std::string("VOICE ") + key);
}

void LookupMisses::SoundIdLookup(const char* list, u16 id, bool found) {
    if (!found) lines.insert(std::string("SOUND ") + list + " " + std::to_string(id));
}

std::vector<std::string> NeedLookups(const Need& need) {
    if (need.kind == "STRING" || need.kind == "FONT" || need.kind == "KEYS") return {};
    if (need.kind != "SOUND") return {need.kind + " " + need.name};
    std::vector<std::string> out;
    for (long id : need.numbers) out.push_back("SOUND " + need.name + " " + std::to_string(id));
    return out;
}

std::vector<std::string> AllNeedsLists() {
    std::vector<std::string> lists;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VINTREL_SOURCE_DIR) + "/tests/data/needs")) {
        if (entry.path().extension() == ".txt") lists.push_back(entry.path().stem().string());
    }
    // A directory is walked in no fixed order, so the names are sorted to keep results the same
    // everywhere.
    std::sort(lists.begin(), lists.end());
    return lists;
}

std::set<std::string> ListedLookups(const std::vector<std::string>& lists, bool optionalOnly) {
    std::set<std::string> out;
    for (const std::string& list : lists) {
        std::vector<Need> needs;
        std::string error;
        EXPECT_TRUE(ReadNeedsList(list, needs, error)) << error;
        for (const Need& need : needs) {
            if (optionalOnly && !need.optional) continue;
            for (const std::string& lookup : NeedLookups(need)) out.insert(lookup);
        }
    }
    return out;
}
