// Help mode in the band room, as a table of points per sub-screen: the key of each
// answer and the rectangle its caption is placed beside.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/TextBox.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicStaff.h"
#include "tests/music/screen/MusicBandRoom.h"

namespace {

// The smallest rectangle around all the non-empty ones. Two that run from left 10 to 30 and from
// 50 to 70 give one from 10 to 70, with the gap between them included.
Rect Joined(std::initializer_list<Rect> rects) {
    Rect all{0, 0, 0, 0};
    for (const Rect& r : rects) {
        if (IsEmptyRect(r)) continue;
        // The first non-empty rectangle is taken whole, so the starting value at (0, 0) does not
        // stretch the result to the corner.
        if (IsEmptyRect(all)) {
            all = r;
        } else {
            UnionRect(&all, &r, &all);
        }
    }
    return all;
}

struct Answer {
    bool given;
    std::string text;
    Rect box;
};

// Asks for help at a point as a fresh question: any earlier caption is stopped first, so the text
// and box returned belong to this answer. Without a caption both come back empty, whatever the
// call returned.
Answer HelpAt(MUScreen* music, Point p) {
    music->StopHelp();
    const bool given = music->HelpForItemAt(&p);
    if (!music->helpCaption) return {given, "", {0, 0, 0, 0}};
    return {given, music->helpCaption->GetText(), *music->helpCaption->GetBounds()};
}

// The caption text of the key, and where a caption beside the rectangle goes.
void ExpectAnswer(const Answer& answer, const char* key, const Rect& rect) {
    const char* text = VoiceLines->GetText(key);
    // A fatal failure here leaves only this helper; the calling test goes on with its next step.
    ASSERT_NE(text, nullptr) << key;
    EXPECT_TRUE(answer.given);
    EXPECT_EQ(answer.text, text) << key;
    // The expected place is not written out in numbers. A caption is built from the same text,
    // font and rectangle, and its bounds are compared, so the test follows whatever placing rule
    // TextBox has.
    TextBox expected(text, kItemHelpFont, rect, 0);
    EXPECT_EQ(answer.box, *expected.GetBounds()) << key;
}

Point Inside(const Rect& r) { return Point{i16(r.left + 2), i16(r.top + 2)}; }

TEST(MusicHelpTest, TheCharactersAndTheKeyboardAnswerInEveryPlayingSubScreen) {
    // The same checks run in free play and in a thumbnail's sub-screen, as the characters, keys
    // and chords must answer alike in both.
    for (u32 command : {kMusicFreePlayCommand, kMusicFirstThumbCommand}) {
        SCOPED_TRACE(command);
        MusicRun run(SlowMachine());
        MUScreen* music = EnterBandRoom(run);
        ASSERT_NE(music, nullptr);
        Send(music, command);
        run.driver.RunFor(0.3);
        ExpectAnswer(HelpAt(music, Centre(*music->tipSprite->GetBounds())), "MUHTipt",
                     *music->tipSprite->GetVisibleBounds());
        const Rect band =
            Joined({*music->bandSprites[0]->GetVisibleBounds(), *music->bandSprites[1]->GetVisibleBounds(),
                    *music->bandSprites[2]->GetVisibleBounds()});
        // The centre of a player's bounds might be covered by another sprite, so a point is
        // searched for where the stage really finds this one on its layer. The caption still goes
        // beside the whole band.
        ExpectAnswer(HelpAt(music, PointOn(music, music->bandSprites[1], 1400, 1400)), "MUHBand", band);
        // The first and the last key are enough to span the row, whichever key in between is asked
        // about.
        const Rect keys =
            Joined({*music->keySprites[0]->GetVisibleBounds(), *music->keySprites[9]->GetVisibleBounds()});
        ExpectAnswer(HelpAt(music, PointOn(music, music->keySprites[4], 1200, 1299)), "MUHKeys", keys);
        // With A sounding (hidden) the row is C2's own.
        music->keyboard->NoteDown(0);
        ExpectAnswer(HelpAt(music, PointOn(music, music->keySprites[5], 1200, 1299)), "MUHKeys",
                     *music->keySprites[9]->GetVisibleBounds());
        // The note is released before the chord checks, so no sounding key is left over from the
        // checks above.
        music->keyboard->NoteUp(true);
        // The held chord's hidden picture answers and stays hidden.
        const Point onF = PointOn(music, music->chordSprites[1], 1100, 1199);
        // The point was found before the chord went down, while the picture was still shown. Help
        // must now answer there although the stage no longer shows the sprite.
        music->keyboard->ChordDown(1);
        ASSERT_FALSE(music->chordSprites[1]->IsShown());
        const Rect chords =
            Joined({*music->chordSprites[5]->GetVisibleBounds(), *music->chordSprites[0]->GetVisibleBounds()});
        ExpectAnswer(HelpAt(music, onF), "MUHChor", chords);
        EXPECT_FALSE(music->chordSprites[1]->IsShown());
        music->keyboard->ChordUp(true);
    }
}

TEST(MusicHelpTest, EachSubScreenAnswersForItsOwnItems) {
    struct Case {
        const char* name;
        std::vector<u32> commands;
        std::function<Sprite*(MUScreen*)> item;
        const char* key;  // null: no help
    };
    // The commands are sent in order from the index and lead to the sub-screen holding the item.
    // The item is fetched by a function because its sprite belongs to a screen that is built anew
    // for each case.
    const Case cases[] = {
        {"Solved replay", {kMusicFirstThumbCommand}, [](MUScreen* m) { return m->replayButtonSprite; }, "MUIntro22"},
        {"Solved sing", {kMusicFirstThumbCommand}, [](MUScreen* m) { return m->singButtonSprite; }, "MUIntro21"},
        {"Solved print", {kMusicFirstThumbCommand}, [](MUScreen* m) { return m->printButtonSprite; }, "MUIntro23"},
        {"Solved back", {kMusicFirstThumbCommand}, [](MUScreen* m) { return m->backButtonSprites[0]; }, "MUHBack"},
        {"Scale hint",
         {kMusicFirstThumbCommand, kMusicReplayCommand},
         [](MUScreen* m) { return m->hintButtonSprite; },
         "MUIntro14"},
        {"Free record", {kMusicFreePlayCommand}, [](MUScreen* m) { return m->recButtonSprite; }, "MUHReco"},
        {"Free play", {kMusicFreePlayCommand}, [](MUScreen* m) { return m->playButtonSprite; }, "MUHPlay"},
        {"Free stop", {kMusicFreePlayCommand}, [](MUScreen* m) { return m->stopButtonSprite; }, nullptr},
        {"Free back", {kMusicFreePlayCommand}, [](MUScreen* m) { return m->backButtonSprites[1]; }, "MUHBack"},
        {"Index free play", {}, [](MUScreen* m) { return m->freePlayButtonSprite; }, "MUHFree"},
        {"Sing back",
         {kMusicFirstThumbCommand, kMusicSingCommand},
         [](MUScreen* m) { return m->backButtonSprites[2]; },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MusicRun run(SlowMachine());
        // Slot 0 is stored as solved, the state that the cases named Solved start from.
        MUScreen* music = EnterBandRoom(run, 0, {0});
        ASSERT_NE(music, nullptr);
        for (u32 command : c.commands) Send(music, command);
        run.driver.RunFor(0.2);
        Sprite* item = c.item(music);
        // The point is the centre of the item's full bounds, while the caption is expected beside
        // its visible bounds, which may be a different rectangle.
        const Answer answer = HelpAt(music, Centre(*item->GetBounds()));
        if (c.key) {
            ExpectAnswer(answer, c.key, *item->GetVisibleBounds());
        } else {
            // Only the absence of a caption is checked here. The call's return value is left open,
            // as an item may take the question without having an answer.
            EXPECT_EQ(answer.text, "");
        }
    }
}

TEST(MusicHelpTest, TheStaffSaysWhetherItHoldsRequestNotes) {
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    Send(music, kMusicFreePlayCommand);
    run.driver.RunFor(0.2);
    const Rect staff = *music->staff->GetBounds();
    const Point p{i16(staff.left + 30), i16(staff.top + 10)};
    ExpectAnswer(HelpAt(music, p), "MUHStf1", *music->staff->GetVisibleBounds());
    // The point stays the same and only the staff's content changes, so the new key can only come
    // from the request note.
    music->staff->AddRequestNote(3);
    ExpectAnswer(HelpAt(music, p), "MUHStf2", *music->staff->GetVisibleBounds());
}

TEST(MusicHelpTest, TheIndexAnswersForTheLevelsAndTheThumbnailRegionGapsIncluded) {
    MusicRun run(SlowMachine());
    // At level 1 the thumbnails start at slot 8, with 32 slots shared among four levels, which is
    // why 8, 11 and 14 are used below.
    MUScreen* music = EnterBandRoom(run, 1);
    ASSERT_NE(music, nullptr);
    run.driver.RunFor(0.2);
    // The name caption, the marker and the first and last level sprites together span the area.
    // Pointing at level 2 must give a caption beside all of it, not beside that one sprite.
    const Rect levels = Joined({*music->nameCaptionSprite->GetBounds(), *music->levelMarker->GetBounds(),
                                *music->levelSprites[0]->GetBounds(), *music->levelSprites[3]->GetBounds()});
    ExpectAnswer(HelpAt(music, Inside(*music->levelSprites[2]->GetBounds())), "MUHLevl", levels);
    const Rect thumbs = Joined({*music->thumbSprites[8]->GetBounds(), *music->thumbSprites[11]->GetBounds(),
                                *music->thumbSprites[14]->GetBounds()});
    // Between the thumbnails, inside their region.
    const Point gap = Centre(thumbs);
    Point inGap = gap;
    // Confirms that the point really lies between thumbnails; otherwise the answer could come from
    // a sprite and not from the region. A copy is passed because the stage takes a pointer it
    // could write through.
    ASSERT_EQ(music->stage->FindDrawableAt(&inGap, 142, 173), nullptr);
    ExpectAnswer(HelpAt(music, gap), "MUHThum", thumbs);
}

}  // namespace
