// Help mode in the band room: what the thing under the pointer is, said beside a
// rectangle that covers it.
#include <initializer_list>

#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/SharedAssets.h"
#include "game/music/MUScreen.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicStaff.h"

namespace {

// Finds what lies under the pointer in help mode and shows its explanation beside it.
// HelpForItemAt asks the base class, then tries the characters, instruments, keys and chords, and
// leaves the rest to ModeHelpAt, which looks at what the current mode shows. The first match wins
// and ends in SayHelp, so the order of the tests decides between overlapping things.
bool Inside(const Point& p, const Rect& r) { return PointInRect(&p, &r); }

// Empty rectangles bypass UnionRect, so the {0, 0, 0, 0} that Union starts from cannot stretch the
// result to the origin. Joined with {10, 20, 30, 40} it gives just the latter.
Rect Joined(const Rect& a, const Rect& b) {
    if (IsEmptyRect(a)) return b;
    if (IsEmptyRect(b)) return a;
    Rect both;
    UnionRect(&a, &b, &both);
    return both;
}

// The smallest rectangle holding the rectangles that are not empty; a hidden sprite's
// rectangle is empty and so adds nothing.
Rect Union(std::initializer_list<Sprite*> sprites, bool shown) {
    Rect all{0, 0, 0, 0};
    for (Sprite* s : sprites) {
        if (s) all = Joined(all, shown ? *s->GetVisibleBounds() : *s->GetBounds());
    }
    return all;
}

bool Covers(Sprite* sprite, const Point& p) { return sprite && Inside(p, *sprite->GetBounds()); }

}  // namespace

bool MUScreen::HelpForItemAt(Point* where) {
    if (Screen::HelpForItemAt(where)) return true;
    if (!stage) return false;
    const Point p = *where;
    auto answer = [this](const char* key, const Rect& rect) { return SayHelp(key, rect); };
    if (Covers(tipSprite, p)) return answer("MUHTipt", Union({tipSprite}, true));
    if (Covers(bandSprites[0], p) || Covers(bandSprites[1], p) || Covers(bandSprites[2], p)) {
        return answer("MUHBand", Union({bandSprites[0], bandSprites[1], bandSprites[2]}, true));
    }
    if (skivSprite && skivSprite->IsShown() && Covers(skivSprite, p)) {
        return answer("MUIntro10", Union({skivSprite}, true));
    }
    const Rect instruments = Union({instrumentsSprite, instrumentSelSprite}, true);
    if (Inside(p, instruments)) return answer("MUHInst", instruments);
    // A separate copy goes to the stage by pointer, so p stays intact for the later tests.
    Point at = p;
    if (stage->FindDrawableAt(&at, kFirstKeyLayer, kLastKeyLayer)) {
        // The first and last key together span the keyboard, so the rectangle covers the whole row
        // whichever key was pointed at.
        return answer("MUHKeys", Union({keySprites[0], keySprites[kNoteCount - 1]}, true));
    }
    // A sounding chord's picture is hidden and the stage may not find it, so HeldChordAt tests its
    // place. The keyboard is checked first because HeldChordAt reads it unguarded.
    if (stage->FindDrawableAt(&at, kFirstChordLayer, kLastChordLayer) || (keyboard && HeldChordAt(p))) {
        return answer("MUHChor", Union({chordSprites[kChordCount - 1], chordSprites[0]}, true));
    }
    return ModeHelpAt(p);
}

bool MUScreen::ModeHelpAt(const Point& p) {
    // True just when the sprite is there and under the point, which lets the callers chain tests
    // with || and stop at the first hit.
    auto button = [this, &p](Sprite* sprite, const char* key) {
        return Covers(sprite, p) && SayHelp(key, *sprite->GetVisibleBounds());
    };
    switch (mode) {
        case kMusicSolved:
            return button(replayButtonSprite, "MUIntro22") || button(singButtonSprite, "MUIntro21") ||
                   button(printButtonSprite, "MUIntro23") || button(backButtonSprites[0], "MUHBack");
        case kMusicScale:
        case kMusicFreePlay: {
            if (mode == kMusicScale && button(hintButtonSprite, "MUIntro14")) return true;
            if (mode == kMusicFreePlay) {
                if (button(recButtonSprite, "MUHReco") || button(playButtonSprite, "MUHPlay")) return true;
                // The stop button has no help of its own. Returning here keeps the staff test
                // below from answering for it.
                if (Covers(stopButtonSprite, p)) return false;
            }
            if (button(backButtonSprites[1], "MUHBack")) return true;
            if (!staff) return false;
            Rect region = *staff->GetBounds();
            // The staff counts down to the top of the back button, so the strip beside and below
            // that button does not answer as staff.
            if (backButtonSprites[1]) region.bottom = backButtonSprites[1]->GetBounds()->top;
            if (!Inside(p, region)) return false;
            return SayHelp(staff->request.count > 0 ? "MUHStf2" : "MUHStf1", *staff->GetVisibleBounds());
        }
        case kMusicIndex: {
            if (button(freePlayButtonSprite, "MUHFree")) return true;
            const Rect levels = Union(
                {nameCaptionSprite, levelMarker, levelSprites[0], levelSprites[1], levelSprites[2], levelSprites[3]},
                false);
            const char* key = nullptr;
            Rect rect = levels;
            if (Inside(p, levels)) {
                key = "MUHLevl";
            } else {
                // Level 2 starts at slot 16, giving slots 16, 19 and 22. Positions 0, 3 and 6 are
                // the leftmost, a topmost and a lowest place on the page.
                const u32 first = difficulty * kSongsPerLevel;
                rect = Union({thumbSprites[first], thumbSprites[first + 3], thumbSprites[first + 6]}, false);
                if (Inside(p, rect)) key = "MUHThum";
            }
            return key && SayHelp(key, rect);
        }
        default:
            return false;
    }
}

// Reports success even when no text is found: the null text still goes to ShowHelpCaption with its
// key, and the search ends.
bool MUScreen::SayHelp(const char* key, const Rect& rect) {
    const char* text = VoiceLines ? VoiceLines->GetText(key) : nullptr;
    ShowHelpCaption(text, key, &rect);
    return true;
}
