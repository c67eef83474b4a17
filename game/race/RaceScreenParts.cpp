/*
 * Gives the race screen short calls for storing progress, posting and cancelling timers, and
 * building line keys. Where the App or the service needed is absent, storing and cancelling do
 * nothing and posting returns 0. CancelRaceTimer takes that 0 as no timer.
 */
#include "game/race/RaceScreenParts.h"

#include "engine/core/Event.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/race/RAProgress.h"

void StoreProgress(const RAProgress& progress) {
    App* app = TheApp();
    if (!app || !app->playerFile) return;
    u8 bytes[RAProgress::kBytes];
    progress.ToBytes(bytes);
    app->playerFile->Put(kRaceProgressKey, bytes, sizeof bytes);
}

u16 PostRaceEvent(EventHandler* handler, u32 type, double delay, u16 repeat) {
    App* app = TheApp();
    if (!app || !app->timerQueue) return 0;
    Event event = MakeEvent(handler, handler, type);
    return app->timerQueue->PostEvent(delay, repeat, &event, handler);
}

void CancelRaceTimer(u16 id) {
    App* app = TheApp();
    if (app && app->timerQueue && id != 0) app->timerQueue->CancelEvent(id);
}

double RaceNow() { return GetSeconds(); }

// "Line00" becomes "Line07" for 7 and "Line123" for 123. At most two trailing zeros count; a key
// with none just gets the number appended.
std::string NumberedLine(const char* key, u32 n) {
    std::string line = key;
    size_t width = 0;
    while (width < 2 && width < line.size() && line[line.size() - 1 - width] == '0') ++width;
    line.resize(line.size() - width);
    std::string digits = std::to_string(n);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return line + digits;
}
