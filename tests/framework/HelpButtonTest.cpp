// The help button: the frames drawn in each state, the mouth frame from a sound's two
// mouth values or at random, closing the mouth, and a talk source that a sound
// channel deletes while the button still talks.
#include "engine/core/Random.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundOutput.h"
#include "game/framework/HelpButton.h"
#include "tests/drawables/SpriteFakes.h"
#include "tests/framework/TipFixtures.h"
#include "tools/lib/AnimationPacker.h"

namespace {

// Frames 0 and 1 cover the whole 20 x 10 face in colour 10 + frame; frames 2 to 7 are
// mouths: only their lower half, in colour 10 + frame.
constexpr i16 kFaceX = 300, kFaceY = 40;
constexpr i16 kTopX = kFaceX + 10, kTopY = kFaceY + 2;
constexpr i16 kMouthX = kFaceX + 10, kMouthY = kFaceY + 8;

class HelpButtonTest : public ItemTest {
  protected:
    HelpButtonTest() : receiver(&journal) {
        AnimationSpec spec;
        spec.x = kFaceX;
        spec.y = kFaceY;
        for (u32 k = 0; k < 8; ++k) {
            AnimationFrameSpec frame;
            frame.image = IndexImage(20, 10, u8(kFaceColour + k));
            for (u32 y = 0; k >= 2 && y < 5; ++y) {
                for (u32 x = 0; x < 20; ++x) frame.image.At(x, y) = 0;
            }
            frame.drawFlags = kImageTransparent;
            spec.frames.push_back(frame);
        }
        const PackedAnimation packed = PackAnimation(spec);
        AddResource(packed.type, "XX_HelpButton.amc", packed.bytes);
        face = std::make_unique<AnimatedImage>(kFaceType, "XX_HelpButton.amc");
        sprite = std::make_unique<HelpButtonSprite>(new HelpButton(kHelpButtonItem, &receiver, face.get()));
        Dispatcher()->AddHandler(sprite->GetButton());
    }

    // The frames showing at the face's top and at its mouth (-1: nothing drawn there).
    std::pair<int, int> Shown() {
        return {ShownAt(*sprite, kTopX, kTopY) - kFaceColour, ShownAt(*sprite, kMouthX, kMouthY) - kFaceColour};
    }

    JournalReceiver receiver;
    std::unique_ptr<AnimatedImage> face;
    std::unique_ptr<HelpButtonSprite> sprite;
};

TEST_F(HelpButtonTest, EachStateDrawsItsFrameAndOnlyTheNormalOneAMouth) {
    HelpButton* button = sprite->GetButton();
    EXPECT_EQ(button->command.param, i32(kHelpButtonItem));
    EXPECT_EQ(sprite->layer, 31996);
    EXPECT_EQ(*sprite->GetBounds(), (Rect{kFaceX, kFaceY, kFaceX + 20, kFaceY + 10}));
    EXPECT_EQ(button->talkFrame, kClosedMouthFrame);
    EXPECT_EQ(button->ownsFace, 0);

    constexpr int kNothing = -1 - kFaceColour;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        u32 talkFrame;
        std::pair<int, int> shown;  // top, mouth
    };
    const Case cases[] = {
        {"enabled, not talking: the closed mouth over frame 0", [] {}, kClosedMouthFrame, {0, 2}},
        {"enabled, talking: the mouth frame over frame 0", [] {}, 6, {0, 6}},
        {"pressed: frame 1 alone", [&] { Press(kTopX, kTopY); }, 6, {1, 1}},
        {"disabled: frame 2 alone", [&] { button->Disable(); }, 6, {kNothing, 2}},
    };
    for (const Case& c : cases) {
        c.arrange();
        button->talkFrame = c.talkFrame;
        EXPECT_EQ(Shown(), c.shown) << c.name;
        // The face is left on its normal frame for anyone else who draws it.
        if (button->IsEnabled() && !button->hilited) {
            EXPECT_EQ(face->GetFrame(), 0u) << c.name;
        }
    }
}

TEST_F(HelpButtonTest, TheSoundsMouthValuesPickTheRow) {
    struct Case {
        u8 high, low;
        u32 frame;
    };
    // Row = low x 6 / 16; the one column takes any high value.
    const Case cases[] = {{9, 15, 7}, {0, 0, 2}, {15, 8, 5}, {3, 3, 3}, {0, 10, 5}, {0, 11, 6}};
    for (const Case& c : cases) {
        ScriptedTalk talk({{true, c.high, c.low}});
        sprite->StartTalking(&talk);
        sprite->ClearChangeFlags();
        sprite->Animate(nullptr);
        EXPECT_EQ(sprite->GetButton()->talkFrame, c.frame) << int(c.high) << ", " << int(c.low);
        EXPECT_NE(sprite->GetChangeFlags() & kSpriteLookChanged, 0u);
        EXPECT_EQ(Shown().second, int(c.frame));
        sprite->StopTalking();
    }
}

TEST_F(HelpButtonTest, WithoutMouthValuesTheMouthMovesAtRandomTwoDrawsAFrame) {
    // The generator's steps worked out by hand: each frame draws the column (of one)
    // and then the row, trunc(6 x seed / 2^32) in single precision.
    auto expected = [](u32 seed, int frames) {
        std::vector<u32> out;
        for (int i = 0; i < frames; ++i) {
            seed = seed * 1103515245u + 12345u;
            seed = seed * 1103515245u + 12345u;
            const u32 row = u32(6.0 * double(float(double(seed) / 4294967296.0)));
            out.push_back(2 + (row < 6 ? row : 5));
        }
        return out;
    };
    ScriptedTalk silent({{false, 0, 0}});
    for (SoundFkt* source : {static_cast<SoundFkt*>(&silent), static_cast<SoundFkt*>(nullptr)}) {
        gRandomSeed = 20240611;
        sprite->StartTalking(source);
        std::vector<u32> frames;
        for (int i = 0; i < 12; ++i) {
            sprite->Animate(nullptr);
            frames.push_back(sprite->GetButton()->talkFrame);
        }
        EXPECT_EQ(frames, expected(20240611, 12));
        sprite->StopTalking();
    }
}

TEST_F(HelpButtonTest, StoppingClosesTheMouthAndRedrawsEvenWhenNotTalking) {
    sprite->ClearChangeFlags();
    sprite->StopTalking();
    EXPECT_EQ(sprite->GetButton()->talkFrame, kClosedMouthFrame);
    EXPECT_NE(sprite->GetChangeFlags() & kSpriteLookChanged, 0u);
    EXPECT_EQ(sprite->talking, 0);

    ScriptedTalk talk({{true, 0, 15}});
    sprite->StartTalking(&talk);
    sprite->Animate(nullptr);
    sprite->StopTalking();
    EXPECT_EQ(sprite->GetButton()->talkFrame, kClosedMouthFrame);
    // No more mouth frames once stopped.
    sprite->Animate(nullptr);
    EXPECT_EQ(sprite->GetButton()->talkFrame, kClosedMouthFrame);
}

// A help line whose stopped channel another sound takes: the channel deletes it.
class DoomedTalk : public ScriptedTalk {
  public:
    DoomedTalk(u16 id, i16 soundPriority, bool* gone) : ScriptedTalk({{true, 0, 15}}), gone_(gone) {
        soundId = id;
        priority = soundPriority;
    }
    ~DoomedTalk() override { *gone_ = true; }

  private:
    bool* gone_;
};

TEST_F(HelpButtonTest, ASourceDeletedByItsChannelStopsTheTalking) {
    ASSERT_EQ(InitDirectSound(), 0);
    {
        SoundChannelManager sounds;
        app->soundChannels = &sounds;
        SoundChannelConfig config{1, kDefaultChannelBytes, nullptr};
        ASSERT_EQ(sounds.Init(&config), 0);

        bool helpGone = false, effectGone = false;
        auto* help = new DoomedTalk(25001, 129, &helpGone);
        ASSERT_TRUE(sounds.PlaySound(help, 1));
        sprite->StartTalking(help);
        sprite->Animate(nullptr);
        EXPECT_EQ(sprite->GetButton()->talkFrame, 7u);

        // The help line ends; nothing tells the button. An effect then gets the channel.
        sounds.StopSound(25001);
        sprite->Animate(nullptr);
        EXPECT_EQ(sprite->talking, 1);
        ASSERT_TRUE(sounds.PlaySound(new DoomedTalk(9, 0, &effectGone), 1));
        ASSERT_TRUE(helpGone);

        sprite->ClearChangeFlags();
        sprite->Animate(nullptr);
        EXPECT_EQ(sprite->talking, 0);
        EXPECT_EQ(sprite->GetButton()->talkFrame, kClosedMouthFrame);
        EXPECT_NE(sprite->GetChangeFlags() & kSpriteLookChanged, 0u);
        sprite->Animate(nullptr);
        app->soundChannels = nullptr;
    }
    ReleaseDirectSound();
}

}  // namespace
