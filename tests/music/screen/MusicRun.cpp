/*
 * Runs the whole program under a test and gives the test handles on the music screen. The
 * constructor hooks up the lookup log, starts the driver, fixes the random seed, registers a maker
 * for the watched screen and makes a player current. A test then writes player records, enters the
 * screen and reads it back, nearly always through Music(), which finds the screen even while
 * another lies over it. Each lookup passes through the log to the recorder of misses, which the
 * destructor compares with the optional ones after shutdown.
 */
#include "tests/music/screen/MusicRun.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/Dialog.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/Stage.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/PrefsRecord.h"
#include "game/framework/ScreenMakers.h"
#include "game/music/MUEstablishScreen.h"
#include "game/music/model/MusicKeyboard.h"
#include "tests/data/DataSetFixture.h"

namespace {

// The program seeds the shared generator from the time of day as it starts; a run from
// a fixed seed draws the same lines, delays and gestures every time.
constexpr u32 kRunSeed = 21;

// Packs the first four characters with the first in the top byte: "MUBT" becomes 0x4D554254. The
// u8 casts keep a character above 127 from spreading its sign into the higher bytes.
u32 Key(const char* key) { return u32(u8(key[0])) << 24 | u32(u8(key[1])) << 16 | u32(u8(key[2])) << 8 | u8(key[3]); }

Screen* MakeWatchedMusicScreen() { return new WatchedMusicScreen; }

}  // namespace

bool WatchedMusicScreen::HandleEvent(Event* event) {
    // Noted before the base class acts, so the time is that of arrival and not of the end of
    // handling.
    arrivals.push_back({event->type, GetSeconds()});
    return MUScreen::HandleEvent(event);
}

void WatchApp::RunOnce() {
    App::RunOnce();
    // Checked after the pass, so the callback runs at the end of a pass that leaves a modal dialog
    // open. Calling an empty std::function would throw, hence the second test.
    if (modalDepth > 0 && onModalPass) onModalPass();
}

void NameLog::ResourceLookup(u32 type, const char* name, i16 result) {
    names.emplace_back(name ? name : "");
    if (next_) next_->ResourceLookup(type, name, result);
}

void NameLog::VoiceKeyLookup(const char* table, const char* key, bool found) {
    names.emplace_back(key ? key : "");
    if (next_) next_->VoiceKeyLookup(table, key, found);
}

void NameLog::SoundIdLookup(const char* list, u16 id, bool found) {
    names.push_back("#" + std::to_string(id));
    if (next_) next_->SoundIdLookup(list, id, found);
}

bool NameLog::Asked(const std::string& name) const {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> NameLog::Starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& n : names) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. A name with a dot, such as "MU_Exterior.afc", is taken for a resource and
        // left out.
        const bool key = n.rfind(prefix, 0) == 0 && n.find('.') == std::string::npos;
        if (key && std::find(found.begin(), found.end(), n) == found.end()) found.push_back(n);
    }
    return found;
}

u32 NextBelow(u32 n) {
    // A real draw is made and then undone, so the answer holds only until something else draws.
    const u32 saved = gRandomSeed;
    const u32 value = RandomBelow(n);
    gRandomSeed = saved;
    return value;
}

u32 SeedDrawing(u32 wanted) {
    const u32 saved = gRandomSeed;
    u32 seed = 1;
    // Tries 1, 2, 3 and so on; wanted has to be 0 or 1, or the loop finds no seed. The caller must
    // set gRandomSeed to the result itself.
    for (;; ++seed) {
        gRandomSeed = seed;
        if (RandomBelow(2) == wanted) break;
    }
    gRandomSeed = saved;
    return seed;
}

ProgramDriverOptions MusicSetOptions(const std::string& folder, bool is565) {
    ProgramDriverOptions options;
    options.dataFolder = folder.empty() ? TestSetFolder() : folder;
    options.is565 = is565;
    return options;
}

namespace {

ProgramDriverOptions WithWatchApp(ProgramDriverOptions options, WatchApp** app) {
    // The lambda holds the address of the caller's pointer and fills it when the application is
    // made. In MusicRun that pointer is declared before driver, so its null initializer cannot run
    // later and wipe the value.
    options.makeApp = [app] { return *app = new WatchApp; };
    return options;
}

}  // namespace

MusicRun::MusicRun(ProgramDriverOptions options) : driver(WithWatchApp(std::move(options), &app)) {
    // Observing starts before the program does, so lookups made during the start are logged too.
    SetLookupObserver(&log);
    EXPECT_EQ(driver.StartAndSettle(), 0);
    if (!driver.app()) return;
    gRandomSeed = kRunSeed;
    RegisterScreenMaker(kScreenMusic, MakeWatchedMusicScreen);
    driver.MakePlayerCurrent("Ana");
}

MusicRun::~MusicRun() {
    // Shutdown comes first so that lookups made while closing are still recorded; the observer is
    // then cleared before the log it points to is destroyed.
    driver.Shutdown();
    SetLookupObserver(nullptr);
    if (!checkMisses) return;
    const std::set<std::string> optional = ListedLookups(AllNeedsLists(), true);
    for (const std::string& miss : misses.lines) {
        if (!optional.count(miss)) ADD_FAILURE() << "the music screen missed " << miss;
    }
}

void MusicRun::Put(const char* key, const std::vector<u8>& bytes) {
    driver.app()->playerFile->Put(Key(key), bytes.data(), u32(bytes.size()));
}

void MusicRun::Flag(const char* key) { driver.app()->playerFile->Put(Key(key), nullptr, 0); }

void MusicRun::Remove(const char* key) { driver.app()->playerFile->Remove(Key(key)); }

bool MusicRun::Has(const char* key) { return driver.app()->playerFile->Has(Key(key)); }

std::vector<u8> MusicRun::Record(const char* key) {
    PrefsRecord* record = nullptr;
    // A missing key and a record without data both give an empty vector; Has() tells them apart.
    if (driver.app()->playerFile->Store().FindRecord(Key(key), &record) != 0 || !record) return {};
    const auto* data = static_cast<const u8*>(record->GetData());
    return data ? std::vector<u8>(data, data + record->GetSize()) : std::vector<u8>{};
}

void MusicRun::BeenHere() {
    Flag("MUBT");
    Remove("MUFT");
}

void MusicRun::Solve(const std::vector<u32>& slots) {
    // One byte for each slot, so {5} sets only byte 5 and an empty list writes all zeros. Each
    // slot must be below kThumbSlots.
    std::vector<u8> solved(kThumbSlots, 0);
    for (u32 s : slots) solved[s] = 1;
    Put("MUUI", solved);
}

void MusicRun::Request() { driver.ReplaceScreenWith(kScreenMusic); }

bool MusicRun::Enter() {
    Request();
    bool skipped = false;
    return driver.RunUntil([&] {
        // The establishing scene goes at the first click.
        if (!skipped && dynamic_cast<MUEstablishScreen*>(driver.CurrentScreen())) {
            driver.Click(320, 240);
            skipped = true;
        }
        // Both conditions are needed, because Music() also finds the screen while it lies under
        // the scene.
        return Loaded() && driver.CurrentScreen() == Music();
    });
}

WatchedMusicScreen* MusicRun::Music() const {
    App* a = driver.app();
    if (!a) return nullptr;
    if (auto* music = dynamic_cast<WatchedMusicScreen*>(a->currentScreen)) return music;
    // Only the bottom entry of the stack is looked at.
    return a->stackDepth > 0 ? dynamic_cast<WatchedMusicScreen*>(a->stackedScreens[0]) : nullptr;
}

bool MusicRun::Loaded() const {
    WatchedMusicScreen* music = Music();
    return music && music->keyboard != nullptr;
}

std::vector<double> MusicRun::ArrivalsOf(u32 type) const {
    std::vector<double> times;
    if (WatchedMusicScreen* music = Music()) {
        for (const auto& a : music->arrivals) {
            if (a.type == type) times.push_back(a.time);
        }
    }
    return times;
}

std::vector<Sprite*> MusicRun::AtLayer(u16 layer) const {
    std::vector<Sprite*> found;
    WatchedMusicScreen* music = Music();
    if (!music || !music->stage) return found;
    for (auto* n = music->stage->members.First(); n != music->stage->members.Head(); n = n->next) {
        if (n->item.sprite->GetLayer() == layer) found.push_back(n->item.sprite);
    }
    return found;
}

int MusicRun::FontCount(u32 number) const {
    int n = 0;
    for (auto* node = driver.app()->fonts.First(); node != driver.app()->fonts.Head(); node = node->next) {
        n += node->item->GetNumber() == number;
    }
    return n;
}

std::string MusicRun::DialogMessage() const {
    WatchedMusicScreen* music = Music();
    Stage* stage = music ? music->stage : nullptr;
    if (!stage) return "<no stage>";
    // Goes from the back, so the last matching dialog in the stage's order wins. One whose
    // dispatcher is not the application's current one is passed over, and the bracketed texts tell
    // a test which step failed.
    for (auto* n = stage->members.Last(); n != stage->members.Head(); n = n->prev) {
        auto* sprite = dynamic_cast<DrawableSprite*>(n->item.sprite);
        auto* dialog = sprite ? dynamic_cast<Dialog*>(sprite->content) : nullptr;
        if (!dialog || dialog->GetDispatcher() != driver.app()->dispatcher) continue;
        auto* caption = dynamic_cast<Caption*>(dialog->GetItem(4));
        if (!caption) return "<no message>";
        String text;
        caption->GetText(text);
        return text.CStr();
    }
    return "<no dialog>";
}

bool MusicRun::WaitForVoiceStateZero() {
    // The state is also 0 before a line begins, so the line should be under way when this is
    // called.
    return driver.RunUntil([&] { return Music() && Music()->voiceState == 0; });
}
