#pragma once
// The keyboard and the recorder over the fake host in a music world whose folder holds
// the piano, bird, percussion, steel drum and violin samples, the chord sounds and the
// fixture key map; the piano is chosen.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/KeyMap.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicRecording.h"
#include "tests/music/FakeMusicHost.h"
#include "tests/music/MusicSamples.h"
#include "tests/music/MusicWorld.h"

constexpr i16 kViolin = 1;
constexpr i16 kBird = 2;
constexpr i16 kPercussion = 4;
constexpr i16 kSteelDrum = 12;

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        for (i16 instrument : {kPianoInstrument, kBird, kPercussion, kSteelDrum, kViolin}) {
            StoreInstrument(world, instrument);
        }
        StoreChordSounds(world);
        StoreMusicKeys(world);
        world.Serve();
        keys = std::make_unique<KeyMap>(FourCC("KEYS"), "MU_Keys.txt");
        keyboard = std::make_unique<MusicKeyboard>(host, keys.get());
        recording = std::make_unique<MusicRecording>(host, *keyboard);
        host.Attach(keyboard.get(), recording.get());
        keyboard->LoadChordSounds();
        keyboard->SetInstrument(kPianoInstrument);
        host.calls.clear();
    }
    void TearDown() override {
        host.Attach(nullptr, nullptr);
        recording.reset();
        keyboard.reset();
    }

    bool PressNote(i16 note) { return keyboard->KeyDown(NoteKey(note), 0); }
    bool ReleaseNote(i16 note) { return keyboard->KeyUp(NoteKey(note), 0); }
    bool PressChord(i16 chord) { return keyboard->KeyDown(kChordKeys[chord], 0); }

    // Passes until the output falls silent (at most `limit` seconds); the seconds it
    // sounded, counted in whole passes.
    double SecondsHeard(double limit = 3.0) {
        double heard = 0;
        for (double t = 0; t < limit; t += MusicWorld::kPassMs / 1000.0) {
            world.Step();
            if (!world.HeardSinceLastAsked()) break;
            heard += MusicWorld::kPassMs / 1000.0;
        }
        return heard;
    }

    MusicWorld world;
    FakeMusicHost host;
    std::unique_ptr<KeyMap> keys;
    std::unique_ptr<MusicKeyboard> keyboard;
    std::unique_ptr<MusicRecording> recording;
};
