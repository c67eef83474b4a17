// The demo set's key map and samples on the music keyboard: each note key, pressed on
// the top row or the keypad, ends its note when it comes up, even on an instrument
// that loops while held.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/KeyMap.h"
#include "game/music/model/MusicInstruments.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicRecording.h"
#include "tests/data/DataSetFixture.h"
#include "tests/music/FakeMusicHost.h"
#include "tests/music/MusicWorld.h"
#include "tools/lib/PackedFileWriter.h"
#include "tools/lib/ToolIo.h"

namespace {

constexpr i16 kViolin = 1;  // loops while its key is held

class MusicKeyboardDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        std::vector<u8> file;
        std::string error;
        u16 version = 0;
        std::vector<PackedListing> entries;
        ASSERT_TRUE(ReadWholeFile(TestSetFolder() + "/Demo.dat", file, error)) << error;
        ASSERT_TRUE(ListPackedFile(file, version, entries, error)) << error;
        // The key map and the violin's notes, as the demo set holds them.
        for (const PackedListing& e : entries) {
            const bool violin = e.type == FourCC("SOUN") && e.name.rfind("MU_Violin", 0) == 0;
            if (violin || (e.type == FourCC("KEYS") && e.name == "MU_Keys.txt")) {
                const char code[5] = {char(e.type >> 24), char(e.type >> 16), char(e.type >> 8), char(e.type), 0};
                world.Store(code, e.name, {file.begin() + e.offset, file.begin() + e.offset + e.size});
            }
        }
        world.Serve();
        keys = std::make_unique<KeyMap>(FourCC("KEYS"), "MU_Keys.txt");
        keyboard = std::make_unique<MusicKeyboard>(host, keys.get());
        recording = std::make_unique<MusicRecording>(host, *keyboard);
        host.Attach(keyboard.get(), recording.get());
        keyboard->SetInstrument(kViolin);
    }
    void TearDown() override {
        host.Attach(nullptr, nullptr);
        recording.reset();
        keyboard.reset();
    }

    MusicWorld world;
    FakeMusicHost host;
    std::unique_ptr<KeyMap> keys;
    std::unique_ptr<MusicKeyboard> keyboard;
    std::unique_ptr<MusicRecording> recording;
};

TEST_F(MusicKeyboardDataTest, EachNoteKeyEndsItsNoteOnTheTopRowAndTheKeypad) {
    const char* digits = "1234567890";
    for (i16 note = 0; note < kNoteCount; ++note) {
        // A keypad digit comes down as its character and goes up as 96 to 105.
        const u16 pad = u16(note == kNoteC2 ? 96 : 97 + note);
        for (u16 up : {u16(digits[note]), pad}) {
            SCOPED_TRACE("note " + std::to_string(note) + " released as " + std::to_string(up));
            ASSERT_TRUE(keyboard->KeyDown(u16(digits[note]), 0));
            EXPECT_EQ(keyboard->heldKey, note);
            world.RunFor(0.3);
            EXPECT_TRUE(world.sounds().IsSoundPlaying(note)) << "the note sounds while held";
            EXPECT_TRUE(keyboard->KeyUp(up, 0));
            EXPECT_EQ(keyboard->heldKey, -1);
            world.RunFor(0.3);
            EXPECT_FALSE(world.sounds().IsSoundPlaying(note)) << "the note ends";
        }
    }
}

}  // namespace
