#include "tests/shell/ShellTestSupport.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "tests/data/DataSetFixture.h"

u32 SeedForLogoVariant(i32 variant, u32 from) {
    const u32 saved = gRandomSeed;
    u32 seed = from;
    for (;; ++seed) {
        gRandomSeed = seed;
        if (i32(RandomBelow(3)) == variant) break;
    }
    gRandomSeed = saved;
    return seed;
}

void LookupLog::ResourceLookup(u32, const char* name, i16) { names.emplace_back(name ? name : ""); }

void LookupLog::VoiceKeyLookup(const char*, const char* key, bool) { names.emplace_back(key ? key : ""); }

void LookupLog::SoundIdLookup(const char*, u16 id, bool) { names.push_back("#" + std::to_string(id)); }

bool LookupLog::Asked(const std::string& name) const {
    return std::find(names.begin(), names.end(), name) != names.end();
}

ProgramDriverOptions TestSetOptions(bool is565) {
    ProgramDriverOptions options;
    options.dataFolder = TestSetFolder();
    options.is565 = is565;
    return options;
}
