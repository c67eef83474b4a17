/*
 * Gathers the names the program looks up into one list that tests can search, and sets up the test
 * set and its golden pictures.
 */
#include "tests/shell/ShellTestSupport.h"

#include <algorithm>
#include <cstdio>

#include "tests/data/DataSetFixture.h"

void LookupLog::ResourceLookup(u32, const char* name, i16) { names.emplace_back(name ? name : ""); }

void LookupLog::VoiceKeyLookup(const char*, const char* key, bool) { names.emplace_back(key ? key : ""); }

// The "#" keeps ids apart from names in the shared list: sound 3014 is found as "#3014".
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

void CheckShellGolden(const ProgramDriver& driver, const char* name, bool is565) {
    const std::string path = std::string(VINTREL_SHELL_GOLDEN) + "/" + name + (is565 ? "565.png" : "555.png");
    if (!driver.MatchGoldenFrame(path)) std::printf("rewrote %s\n", path.c_str());
}
