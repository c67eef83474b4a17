// A stored free-play recording of arbitrary bytes: the first four bytes are the 'MURS'
// record (shorter input: a short record), the rest the 'MURC' record. It is loaded and
// played back through the keyboard with the fake screen on the stepped clock, every
// event coming due in turn however far apart its times lie; then it is saved and loaded
// again. Nothing may crash, the keyboard holds a real note and chord or none, and the
// saved recording loads whole.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/KeyMap.h"
#include "engine/core/TimerQueue.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicRecording.h"
#include "tests/music/FakeMusicHost.h"
#include "tests/music/MusicSamples.h"
#include "tests/music/MusicWorld.h"

namespace {

struct RecordingWorld {
    RecordingWorld() {
        if (!world.Started()) __builtin_trap();
        StoreInstrument(world, kPianoInstrument, 2000);
        StoreChordSounds(world);
        world.Serve();
        keyboard = std::make_unique<MusicKeyboard>(host, nullptr);
        recording = std::make_unique<MusicRecording>(host, *keyboard);
        host.Attach(keyboard.get(), recording.get());
        host.logging = false;
        host.mode = kMusicFreePlay;
        keyboard->LoadChordSounds();
    }

    MusicWorld world;
    FakeMusicHost host;
    std::unique_ptr<MusicKeyboard> keyboard;
    std::unique_ptr<MusicRecording> recording;
};

void CheckKeyboard(const MusicKeyboard& keyboard) {
    if (keyboard.heldKey < -1 || keyboard.heldKey >= kNoteCount) __builtin_trap();
    if (keyboard.heldChord < -1 || keyboard.heldChord >= kChordCount) __builtin_trap();
    if (keyboard.playedCount < 0 || keyboard.playedCount > i16(kMaxPlayedNotes)) __builtin_trap();
}

void PlayBack(RecordingWorld& w) {
    MusicRecording& recording = *w.recording;
    recording.StartPlayback();
    for (u32 step = 0; recording.playingBack && step <= kMaxRecordedEvents; ++step) {
        w.world.Step();
        CheckKeyboard(*w.keyboard);
        if (recording.playbackTimerId == 0) continue;
        // The next event comes due now, however long its gap.
        w.world.app().timerQueue->CancelEvent(recording.playbackTimerId);
        recording.PlayNextRecorded();
    }
    if (recording.playingBack) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static RecordingWorld w;
    const u32 countBytes = u32(std::min<std::size_t>(size, 4));
    const u8* events = size > 4 ? data + 4 : nullptr;
    w.recording->LoadRecords(data, countBytes, events, u32(size > 4 ? size - 4 : 0));
    if (w.recording->recordCount > kMaxRecordedEvents) __builtin_trap();
    const u32 loaded = w.recording->recordCount;
    PlayBack(w);

    // What is saved loads again whole.
    w.recording->recordChanged = 1;
    PlayerDataFile& player = w.world.player();
    w.recording->Save(&player);
    w.recording->Load(&player);
    if (w.recording->recordCount != loaded) __builtin_trap();

    w.keyboard->NoteUp(true);
    w.keyboard->ChordUp(false);
    w.keyboard->SetInstrument(kPianoInstrument);
    return 0;
}
