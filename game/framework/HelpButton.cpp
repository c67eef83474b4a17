/*
 * Draws a face button and moves its mouth while a sound plays. The sprite and the button share one
 * value, talkFrame: Animate chooses it from the sound's mouth values or at random, and the
 * button's Draw lays that frame over the normal look. StartTalking only notes the source, so the
 * mouth first moves at the next Animate.
 */
#include "game/framework/HelpButton.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundFkt.h"

namespace {
constexpr u32 kNormalFrame = 0;
constexpr u32 kPressedFrame = 1;
constexpr u32 kDisabledFrame = 2;
constexpr u32 kTalkValues = 16;  // each mouth value is 0..15
}  // namespace

HelpButton::HelpButton(u32 itemNumber, EventHandler* target, AnimatedImage* f)
    : ImageButton(itemNumber, target, 0, f, false) {}

HelpButton::~HelpButton() = default;

void HelpButton::DrawFrame(DrawPort* port, const Rect* area, u32 frame) {
    // Other users of the shared face may have changed its frame, palette or place, so all three
    // are set before every drawing.
    face->SetFrame(frame);
    face->SetPaletteSlot(paletteSlot);
    face->MoveTo(bounds.left, bounds.top);
    face->DrawClipped(port, area, false);
}

bool HelpButton::Draw(DrawPort* port, const Rect* area) {
    if (!face) return true;
    // Disabled wins over pressed, and neither look gets a mouth frame.
    const u32 state = !IsEnabled() ? kDisabledFrame : hilited ? kPressedFrame : kNormalFrame;
    DrawFrame(port, area, state);
    if (state == kNormalFrame) {
        DrawFrame(port, area, talkFrame);
        face->SetFrame(kNormalFrame);
    }
    return true;
}

HelpButtonSprite::HelpButtonSprite(HelpButton* b)
    : DrawableSprite(b, true, nullptr, i16(kStandardButtonLayer), false), button(b) {
    button->talkFrame = frameTable[0];
}

HelpButtonSprite::~HelpButtonSprite() = default;

HelpButton* HelpButtonSprite::GetButton() { return button; }

void HelpButtonSprite::StartTalking(SoundFkt* source) {
    talkSource = source;
    talking = 1;
}

void HelpButtonSprite::StopTalking() {
    talking = 0;
    button->talkFrame = frameTable[0];
    SetChangeFlags(kSpriteLookChanged);
}

bool HelpButtonSprite::SourceAlive() const {
    const SoundChannelManager* sounds = gApplication ? gApplication->soundChannels : nullptr;
    // Without a channel manager there is nothing to ask, and the source counts as alive.
    return !sounds || sounds->HasSound(talkSource);
}

void HelpButtonSprite::Animate(Stage* stage) {
    DrawableSprite::Animate(stage);
    if (!talking) return;
    // This test must come before GetTalkValue, since the source may already be deleted. A null
    // source skips it and keeps the mouth moving at random until StopTalking.
    if (talkSource && !SourceAlive()) {
        talkSource = nullptr;
        StopTalking();
        return;
    }
    u8 a = 0;
    u8 b = 0;
    u32 column = 0;
    u32 row = 0;
    if (talkSource && talkSource->GetTalkValue(&a, &b)) {
        column = (a % kTalkValues) * columns / kTalkValues;
        // Scales 0..15 to a table row: with 6 rows, 0 gives 0, 8 gives 48 / 16 = 3 and 15 gives 90
        // / 16 = 5, the last row.
        row = (b % kTalkValues) * rows / kTalkValues;
    } else {
        column = RandomBelow(columns);
        row = RandomBelow(rows);
    }
    // columns times rows must not exceed the six entries of frameTable.
    button->talkFrame = frameTable[row * columns + column];
    SetChangeFlags(kSpriteLookChanged);
}
