#pragma once
// The music activity's part of the tour: what the child does on the band room's pages,
// with the introductions stepped through by Escape.
#include <functional>

#include "game/music/MUEstablishScreen.h"
#include "game/framework/GlowSprite.h"
#include "game/music/MUScreen.h"
#include "game/music/MUThumbButton.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/tables/RandomRequest.h"
#include "tests/support/ProgramDriver.h"

class MusicChild {
  public:
    explicit MusicChild(ProgramDriver& driver) : driver_(driver) {}

    MUScreen* Music() const {
        auto* music = dynamic_cast<MUScreen*>(driver_.CurrentScreen());
        return music && music->staff ? music : nullptr;
    }
    bool Scene() const { return dynamic_cast<MUEstablishScreen*>(driver_.CurrentScreen()) != nullptr; }

    // Escape on every introduction line until none runs and the band room takes input.
    bool StepIntroductions() {
        return driver_.RunUntil(
            [&] {
                MUScreen* s = Music();
                if (!s) return false;
                const bool intro = s->voiceState >= 5 && s->voiceState <= 24;
                if (intro && s->IsVoicePlaying()) {
                    driver_.TypeKey(platform::kVkEscape);
                    return false;
                }
                return !intro && s->voiceState == 0 && s->inputEnabled && !s->Busy();
            },
            20000);
    }

    // The request as the file holds it, each note on its digit key once the one before
    // has sounded.
    bool PlayRequest(u32 entry, u32 level) {
        RandomRequest request;
        if (!ReadRequest(entry, level, request) || request.noteCount == 0) return false;
        for (u32 i = 0; i < request.noteCount; ++i) {
            const i16 note = request.notes[i];
            driver_.TypeKey(note == kNoteC2 ? '0' : u32('1' + note));
            driver_.Step(3);
        }
        return true;
    }

  private:
    ProgramDriver& driver_;
};
