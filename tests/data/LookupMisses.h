#pragma once
// The lookups a run makes that miss, each written as the needs lists write a need
// ("ANMC Name.amc", "VOICE key", "SOUND list id"), so a run's misses can be held
// against what the lists name.
#include <set>
#include <string>
#include <vector>

#include "engine/core/LookupObserver.h"
#include "tests/data/NeedsList.h"

class LookupMisses : public LookupObserver {
  public:
    void ResourceLookup(u32 type, const char* name, i16 result) override;
    void VoiceKeyLookup(const char* table, const char* key, bool found) override;
    void SoundIdLookup(const char* list, u16 id, bool found) override;
    std::set<std::string> lines;
};

// Each lookup a need stands for, in the observer's form: one a resource, voice key
// or play-list id (strings, fonts and key commands are not looked up by name).
std::vector<std::string> NeedLookups(const Need& need);
// The names of all the needs lists of tests/data/needs ("framework", "shell", ...).
std::vector<std::string> AllNeedsLists();
// The lookups of the named lists' needs; only the optional ones when asked.
std::set<std::string> ListedLookups(const std::vector<std::string>& lists, bool optionalOnly);
