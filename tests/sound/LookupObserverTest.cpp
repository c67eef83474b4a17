// The lookup observer sees every resource lookup with its result, probes included,
// each key asked of a voice table and each id asked of a play list, and nothing once
// it is taken away.
#include <algorithm>
#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "engine/core/LookupObserver.h"
#include "engine/sound/SoundPlayList.h"
#include "engine/sound/VoiceTable.h"
#include "tests/sound/SoundResourceFixture.h"
#include "tools/lib/AfcEncoder.h"
#include "tools/lib/SoundSignals.h"
#include "tools/lib/TextTables.h"

namespace {

// Turns every lookup it is told of into a line of text, so tests can compare plain strings. The
// fixture first stores one sound, a play list naming it and a voice table; each test then installs
// the recorder itself, which keeps the setup out of the record. The observer is a single global
// pointer, so TearDown clears it before the recorder goes away with the fixture.
class Recorder : public LookupObserver {
  public:
    void ResourceLookup(u32 type, const char* name, i16 result) override {
        // The type's four characters are unpacked from the top byte down, and the final 0 ends the
        // string.
        const char code[5] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type), 0};
        // A result of 0 is success; any other code is recorded as missing.
        lines.push_back(std::string(code) + " " + name + (result == 0 ? " found" : " missing"));
    }
    void VoiceKeyLookup(const char* table, const char* key, bool found) override {
        lines.push_back(std::string("key ") + table + " " + key + (found ? " found" : " missing"));
    }
    void SoundIdLookup(const char* list, u16 id, bool found) override {
        lines.push_back(std::string("id ") + list + " " + std::to_string(id) + (found ? " found" : " missing"));
    }
    std::vector<std::string> lines;
};

class LookupObserverTest : public SoundChannelsTest {
  protected:
    LookupObserverTest() : SoundChannelsTest(kDefaultSoundChannels) {}
    void SetUp() override {
        SoundChannelsTest::SetUp();
        Store("SOUN", "Ding.afc", EncodeAfc(MakeToneSignal(2205), {}));
        // A list line gives a sound's name without its extension and then its id, so id 7 leads to
        // Ding.afc.
        const std::string list = "Ding, 7\r\n";
        Store("SND#", "XX_InterfaceSounds.txt", std::vector<u8>(list.begin(), list.end()));
        // The three strings form one voice entry: GetText finds the third by the first.
        Store("VOC#", "Voice.str", BuildStringList({"XXHHelp", "XXHelp", "Ask me."}));
        Serve();
    }
    void TearDown() override {
        // Clearing comes before the base teardown, so lookups made while shutting down cannot
        // reach the recorder either.
        SetLookupObserver(nullptr);
        SoundChannelsTest::TearDown();
    }
    bool Saw(const std::string& line) const {
        // Looks for the exact line anywhere in the record, whatever its order or number of
        // repeats.
        return std::find(recorder.lines.begin(), recorder.lines.end(), line) != recorder.lines.end();
    }
    Recorder recorder;
};

TEST_F(LookupObserverTest, ResourceLookupsReportTheirResultIncludingProbes) {
    EXPECT_EQ(GetLookupObserver(), nullptr) << "none by default";
    SetLookupObserver(&recorder);
    ResourceManager& resources = *app_->resources;
    void* data = nullptr;
    ASSERT_EQ(resources.GetResource(FourCC("VOC#"), "Voice.str", &data), 0);
    ReleaseResource(data);
    EXPECT_NE(resources.GetResource(FourCC("BMPC"), "XX_Cursor.bmc", &data), 0);
    u32 size = 0;
    EXPECT_NE(resources.FindResource(FourCC("SOUN"), "Gone.afc", size), 0);
    EXPECT_TRUE(resources.HasResource(FourCC("SOUN"), "Ding.afc"));
    // The type is part of the key: the same name stored under SOUN is not found under VOIC.
    EXPECT_FALSE(resources.HasResource(FourCC("VOIC"), "Ding.afc"));
    File* file = nullptr;
    u32 offset = 0;
    EXPECT_NE(resources.OpenResource(FourCC("PALX"), "Text.act", file, offset), 0);
    // Comparing the whole record also proves that each call reports exactly once and in order,
    // with no extra line from an inner lookup.
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"VOC# Voice.str found", "BMPC XX_Cursor.bmc missing", "SOUN Gone.afc missing",
                                        "SOUN Ding.afc found", "VOIC Ding.afc missing", "PALX Text.act missing"}));

    SetLookupObserver(nullptr);
    recorder.lines.clear();
    EXPECT_NE(resources.GetResource(FourCC("BMPC"), "XX_Cursor.bmc", &data), 0);
    EXPECT_TRUE(recorder.lines.empty()) << "nothing reaches an observer once it is taken away";
}

TEST_F(LookupObserverTest, VoiceKeysAndPlayListIdsAreReportedWithTheirTable) {
    // Installed before the table and the list are built, so the lookups made in loading them are
    // recorded too.
    SetLookupObserver(&recorder);
    VoiceTable voices("Voice.str");
    EXPECT_STREQ(voices.GetText("XXHHelp"), "Ask me.");
    // An unknown key gives a null pointer, and the miss is still reported.
    EXPECT_EQ(voices.GetFileName("TNIntro8"), nullptr);
    SoundPlayList list(manager.get(), "XX_InterfaceSounds.txt", 4);
    EXPECT_EQ(list.PlaySound(7, -1), 0);
    EXPECT_EQ(list.PlaySound(9, -1), kErrPlayListUnknown);
    EXPECT_EQ(list.FindEntry(12), nullptr);
    list.StopSound(7);
    EXPECT_TRUE(Saw("key Voice.str XXHHelp found"));
    EXPECT_TRUE(Saw("key Voice.str TNIntro8 missing"));
    EXPECT_TRUE(Saw("SND# XX_InterfaceSounds.txt found"));
    EXPECT_TRUE(Saw("SOUN Ding.afc found")) << "reading the list probes each of its sounds";
    EXPECT_TRUE(Saw("id XX_InterfaceSounds.txt 7 found"));
    EXPECT_TRUE(Saw("id XX_InterfaceSounds.txt 9 missing"));
    EXPECT_TRUE(Saw("id XX_InterfaceSounds.txt 12 missing"));
    // Searching backwards from position 0 can only match at the start, so this counts the lines
    // that begin with "id ".
    const auto ids = std::count_if(recorder.lines.begin(), recorder.lines.end(),
                                   [](const std::string& line) { return line.rfind("id ", 0) == 0; });
    // The four are PlaySound for 7 and 9, FindEntry for 12 and StopSound for 7; a report while
    // reading "Ding, 7" would make five.
    EXPECT_EQ(ids, 4) << "reading the list's own lines asks no id of the observer";
}

}  // namespace
