/*
 * Runs the sentence screen inside the whole program and logs what it looks up. Once the
 * constructor has started the program, Open writes the player's records and only then switches to
 * the screen, and the click, drag and wait helpers step the program from there. Tests take a log
 * position before an action and afterwards ask what was added since. A lookup that missed at any
 * time fails the test when the run is destroyed.
 */
#include "tests/sentence/screen/SentenceScreenRun.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/ByteOrder.h"
#include "engine/core/SystemUtil.h"
#include "engine/drawables/DrawableSprite.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/sentence/model/ShapeSentence.h"
#include "game/sentence/model/WordBank.h"
#include "platform/Codes.h"
#include "tests/data/DataSetFixture.h"

namespace {

// Highest byte first, so 0x52454354 reads "RECT".
std::string TypeCode(u32 type) {
    const char code[5] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type), 0};
    return code;
}

}  // namespace

void RunLog::ResourceLookup(u32 type, const char* name, i16 result) {
    // Any result but 0 is a miss. A null name is logged as empty, because a string must not be
    // built from a null pointer.
    if (result != 0) misses.push_back(TypeCode(type) + " " + (name ? name : ""));
}

void RunLog::VoiceKeyLookup(const char*, const char* key, bool found) {
    // Logged whether found or not, so a test can see that a line was asked for even if its key is
    // missing.
    asked.emplace_back(key ? key : "");
    if (!found) misses.push_back(std::string("VOICE ") + (key ? key : ""));
}

void RunLog::SoundIdLookup(const char* list, u16 id, bool found) {
    asked.push_back("#" + std::to_string(id));
    if (!found) misses.push_back(std::string("SOUND ") + (list ? list : "") + " " + std::to_string(id));
}

std::vector<u8> ProgressWithDone(const std::vector<u32>& slots) {
    std::vector<u8> bytes(StoryProgress::kSize, 0);
    // Sets the story's flag and its sentences' flags together. With five bytes to an entry, slot 3
    // fills bytes 15 to 19.
    for (u32 s : slots) std::fill_n(bytes.begin() + s * StoryProgress::kEntrySize, StoryProgress::kEntrySize, 1);
    return bytes;
}

ProgramDriverOptions SentenceOptions(u32 blendFrameRate, bool is565, u32 renderFrameRate,
                                     const std::function<void(ProgramDriverOptions&)>& adjust) {
    ProgramDriverOptions options;
    options.dataFolder = TestSetFolder();
    options.blendFrameRate = blendFrameRate;
    options.renderFrameRate = renderFrameRate;
    options.makeApp = [] { return new ModalPassApp; };
    if (adjust) adjust(options);
    // Set after the adjustment, which therefore cannot change it. CheckGolden picks its picture by
    // the run's own copy of this value, and the two must agree.
    options.is565 = is565;
    return options;
}

// The log is declared before the driver, so it is already observing when the program starts and
// still there when the driver is destroyed.
SentenceRun::SentenceRun(u32 blendFrameRate, bool is565, u32 renderFrameRate,
                         const std::function<void(ProgramDriverOptions&)>& adjust)
    : driver(SentenceOptions(blendFrameRate, is565, renderFrameRate, adjust)),
      is565(is565),
      hands(driver, [this] { return Screen(); }) {
    EXPECT_EQ(driver.StartAndSettle(), 0);
}

SentenceRun::~SentenceRun() {
    std::string missed;
    for (const std::string& m : log.misses) missed += m + "; ";
    EXPECT_TRUE(log.misses.empty()) << missed;
}

void SentenceRun::Open(const PlayerRecords& records, bool wait) {
    driver.MakePlayerCurrent("Ana");
    PlayerDataFile* player = driver.app()->playerFile;
    // These three records have no content; that they exist is the whole message.
    if (records.firstTime) player->Put(FourCC("ABFT"), nullptr, 0);
    if (records.beenHere) player->Put(FourCC("ABBT"), nullptr, 0);
    if (records.solvedOnce) player->Put(FourCC("ABBP"), nullptr, 0);
    if (!records.progress.empty()) {
        player->Put(StoryProgress::kKey, records.progress.data(), u32(records.progress.size()));
    }
    if (records.level >= 0) {
        const u32 level = u32(records.level);
        player->Put(FourCC("DFWK"), &level, sizeof level);
    }
    // The records have to be in the player's file by now, since the screen opens with what it
    // finds there.
    driver.ReplaceScreenWith(kScreenSentence);
    if (!keepScene) SkipScene();
    if (!wait) return;
    // A failed ASSERT leaves only this function: the test goes on, and Screen() may then be null.
    ASSERT_TRUE(driver.RunUntil([this] { return OnScreen() && Screen()->thumbnailBackground != nullptr; }, 50));
}

ABScreen* SentenceRun::Screen() const {
    // While the establishing scene is current, the sentence screen lies at the bottom of the stack
    // and is fetched from there. In every other case the result is null.
    if (auto* screen = dynamic_cast<ABScreen*>(driver.CurrentScreen())) return screen;
    App* app = driver.app();
    return app && Scene() && app->stackDepth > 0 ? dynamic_cast<ABScreen*>(app->stackedScreens[0]) : nullptr;
}

bool SentenceRun::OnScreen() const { return dynamic_cast<ABScreen*>(driver.CurrentScreen()) != nullptr; }

void SentenceRun::SkipScene() {
    ABEstablishScreen* scene = Screen() ? Screen()->establishScene : nullptr;
    if (!scene) return;
    // The click is held back until the scene has been entered, so that it is the scene that
    // receives it.
    ASSERT_TRUE(driver.RunUntil([&] { return Scene() == scene && scene->IsEntered(); }, 10));
    driver.Click(320, 240);
}

ABEstablishScreen* SentenceRun::Scene() const { return dynamic_cast<ABEstablishScreen*>(driver.CurrentScreen()); }

std::vector<std::string> SentenceRun::AskedSince(size_t mark) const {
    // A mark beyond the end of the log is cut back to it and gives an empty list.
    return std::vector<std::string>(log.asked.begin() + long(std::min(mark, log.asked.size())), log.asked.end());
}

bool SentenceRun::AskedSince(size_t mark, const std::string& name) const {
    const std::vector<std::string> since = AskedSince(mark);
    return std::find(since.begin(), since.end(), name) != since.end();
}

double SentenceRun::SecondsUntil(const std::function<bool()>& condition, int maxPasses) {
    const double start = GetSeconds();
    // EXPECT does not return, so on a timeout the seconds spent so far are still handed back.
    EXPECT_TRUE(driver.RunUntil(condition, maxPasses));
    return GetSeconds() - start;
}

bool SentenceRun::HearsSoon(size_t mark, const std::string& stem) {
    return driver.RunUntil(
        [&] {
            for (const std::string& key : AskedSince(mark))
                if (key.rfind(stem, 0) == 0) return true;
            return false;
        },
        60);
}

void SentenceRun::Settle() {
    SecondsUntil([this] {
        ABScreen* s = Screen();
        // The voice state is checked besides the sound, because one line can follow another, as
        // the comment follows the story, and the gap between them is not the end. With no screen
        // there is nothing to wait for.
        return !s || (!s->IsVoicePlaying() && !s->IsBusy() && s->voiceState == kVoiceNone);
    });
}

void SentenceRun::SkipLine() {
    driver.TypeKey(platform::kVkEscape);
    driver.Step();
}

Point SentenceRun::CentreOf(const Rect& r) const { return SentenceHands::CentreOf(r); }

void SentenceRun::ClickAt(Point p) {
    driver.Click(p.x, p.y);
    driver.Step();
}

void SentenceRun::ClickOn(Sprite* sprite) { ClickAt(CentreOf(*sprite->GetVisibleBounds())); }

void SentenceRun::Drag(Point from, Point to) { hands.Drag(from, to); }

void SentenceRun::ChooseSlot(u32 slot) {
    ClickAt(CentreOf(*Screen()->thumbItems[slot]->GetBounds()));
    SecondsUntil([this] { return !Screen()->IsBusy(); });
}

Point SentenceRun::BankWord(const std::string& word) const { return hands.BankWord(word); }

Point SentenceRun::Slot(u32 index) const { return hands.Slot(index); }

std::vector<u32> SentenceRun::WordSlots() const { return hands.WordSlots(); }

void SentenceRun::SolveSentence() { hands.SolveSentence(); }

void SentenceRun::WaitForBank() {
    SecondsUntil([this] {
        ABScreen* s = Screen();
        // The bank alone is not enough: WordSlots lists only shown slots, so a sentence still
        // being revealed would be solved in part.
        return s && s->wordBank && s->wordBank->IsShown() && s->sentence &&
               s->sentence->shownCount == s->sentence->slotCount;
    });
}

std::vector<u8> SentenceRun::StoredProgress() const {
    std::vector<u8> bytes(StoryProgress::kSize);
    PlayerDataFile* player = driver.app()->playerFile;
    // Empty means there is no record, unlike a record full of zeros.
    if (!player || player->Get(StoryProgress::kKey, bytes.data(), u32(bytes.size())) != 0) return {};
    return bytes;
}

i64 SentenceRun::StoredLevel() const {
    u8 bytes[4];
    PlayerDataFile* player = driver.app()->playerFile;
    // The wider return type keeps -1 apart from every 32-bit value the record can hold.
    if (!player || player->Get(FourCC("DFWK"), bytes, sizeof bytes) != 0) return -1;
    return LoadLE32(bytes);
}

void SentenceRun::CheckGolden(const std::string& name, const Rect* area) const {
    const std::string path = std::string(VINTREL_SENTENCE_GOLDEN) + "/" + name + (is565 ? "565.png" : "555.png");
    if (!driver.MatchGoldenFrame(path, area)) std::printf("rewrote %s\n", path.c_str());
}
