/*
 * Brings a test to the music screen as a returning player and gives it the means to act there.
 * EnterBandRoom writes the player's records before entering, because the screen takes its state
 * from them, and then waits for the voice state to return to zero. Later steps send events
 * straight to the screen or click through the driver.
 */
#include "tests/music/screen/MusicBandRoom.h"

#include "engine/core/SystemUtil.h"
#include "engine/drawables/Sprite.h"
#include "engine/drawables/Stage.h"

ProgramDriverOptions SlowMachine(u32 stepMs) {
    ProgramDriverOptions options = MusicSetOptions();
    options.blendFrameRate = 5;
    options.stepMs = stepMs;
    return options;
}

MUScreen* EnterBandRoom(MusicRun& run, u32 level, const std::vector<u32>& solved) {
    run.BeenHere();
    for (const char* heard : {"MUBP", "MUBF", "MUBS"}) run.Flag(heard);
    // The level is stored in four bytes with the lowest first, so level 2 becomes 2, 0, 0, 0. Only
    // its low byte is kept, which is ample for a level.
    run.Put("DFMU", {u8(level), 0, 0, 0});
    run.Solve(solved);
    if (!run.Enter() || !run.WaitForVoiceStateZero()) return nullptr;
    return run.Music();
}

bool Send(MUScreen* music, u32 type, i32 data) {
    Event event = MakeEvent(music, nullptr, type, 0, data);
    return music->HandleEvent(&event);
}

void ClickAt(MusicRun& run, const Point& p) {
    run.driver.Click(p.x, p.y);
    run.driver.Step();
}

Point Centre(const Rect& r) { return Point{i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)}; }

double Now(MusicRun&) { return GetSeconds(); }

bool PictureShown(MUScreen* music, u32 mode) {
    // The pictures list Sing before Free.
    constexpr u32 kPictureOfMode[kMusicModeCount] = {0, 1, 2, 4, 3};
    // Modes 3 and 4 trade places in the table: mode 3 looks at picture 4 and mode 4 at picture 3.
    // The mode must be below kMusicModeCount.
    return music->modePictures[kPictureOfMode[mode]]->IsShown();
}

Point PointOn(MUScreen* music, Sprite* sprite, u16 low, u16 high) {
    const Rect r = *sprite->GetBounds();
    const bool hidden = !sprite->IsShown();
    // A hidden sprite is shown just for the search and hidden again before returning, so the
    // caller finds its state unchanged.
    if (hidden) sprite->Show(true);
    Point found{-1, -1};
    // The scan tries every second pixel, row by row from the top left, and the outer loop ends
    // once found.x is no longer negative. A part only one pixel wide can be missed.
    for (i16 y = r.top; y < r.bottom && found.x < 0; y = i16(y + 2)) {
        for (i16 x = r.left; x < r.right; x = i16(x + 2)) {
            Point p{x, y};
            if (music->stage->FindDrawableAt(&p, low, high) == sprite) {
                found = p;
                break;
            }
        }
    }
    if (hidden) sprite->Hide(true);
    return found;
}
