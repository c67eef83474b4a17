/*
 * Writes a fixture set, altered by the caller, to a temporary folder that lives as long as the
 * object.
 */
#include "tests/framework/ProgramFixtures.h"

#include <unistd.h>

FixtureVariant::FixtureVariant(const std::function<void(FixtureSet&)>& change) {
    // mkdtemp fills in the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/vintrel-data-XXXXXX";
    folder_ = mkdtemp(pattern);
    FixtureSet set = MakeStandardFixture(VINTREL_FIXTURE_FONTS);
    change(set);
    std::string error;
    EXPECT_TRUE(set.Write(folder_, error)) << error;
}

FixtureVariant::~FixtureVariant() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}
