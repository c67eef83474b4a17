// Roll-over items with image faces: the hilite follows the pointer over the face's
// pixels and is shown at once, the command goes out on the press, disabled and
// suspended items stand still, and the item-list creator.
#include <cstring>
#include <memory>

#include "engine/core/TextReader.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/ImageHilite.h"
#include "engine/drawables/Stage.h"
#include "tests/drawables/ItemFixtures.h"

namespace {

// Moves a simulated pointer over one ImageHilite on a stage and checks three things: the hilite
// flag, the face colour shown and the rectangles copied to the screen. The face has three frames,
// and the expected colour is the base colour plus the frame: 0 at rest, 1 hilited, 2 disabled.
// TakeCopies empties its record, so each check sees what was copied since the previous one.
// Commands reach a receiver on the same dispatcher and appear in the journal.
constexpr Rect kFace{100, 50, 120, 60};

class RollOverTest : public ItemTest {
  protected:
    // The face must exist before the item that loads it by name. The first refresh draws the item,
    // and its copies are dropped so that tests start from an empty record.
    RollOverTest() : receiver(&journal), stage(12, nullptr) {
        AddFace("Face.amc", 3, 100, 50);
        Dispatcher()->AddHandler(&receiver);
        item = std::make_unique<ImageHilite>(7, kFaceType, "Face.amc");
        Dispatcher()->AddHandler(item.get());
        item->SetStage(&stage);
        stage.AddSprite(item.get(), 0, 3);
        stage.Refresh(1);
        TakeCopies();
    }
    // Takes the item off the stage while both still exist. The members then go in reverse order,
    // the item before the stage and the receiver.
    ~RollOverTest() override { stage.RemoveLayerRange(0, 32000); }

    JournalReceiver receiver;  // takes whatever command nobody else takes
    Stage stage;
    std::unique_ptr<ImageHilite> item;
};

TEST_F(RollOverTest, ItIsHilitedExactlyWhileThePointerIsOnAPixelOfItsFrame) {
    EXPECT_EQ(item->bounds, kFace) << "placed by its animation";
    struct Step {
        const char* name;
        i16 x, y;
        bool hilited;
        bool redrawn;
    };
    // The steps share one item and build on each other: a copy is expected just when the hilite
    // differs from the step before, so "still on" expects none.
    const Step steps[] = {
        {"outside", 50, 50, false, false},  {"on a pixel", 110, 55, true, true},
        {"still on", 111, 56, true, false}, {"a transparent pixel inside the bounds", 100, 50, false, true},
        {"back on", 101, 50, true, true},   {"right edge is outside", 120, 55, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Move(s.x, s.y);
        EXPECT_EQ(item->IsHilited(), s.hilited);
        EXPECT_EQ(ShownAt(*item, 110, 55), kFaceColour + (s.hilited ? 1 : 0));
        EXPECT_EQ(TakeCopies(), s.redrawn ? std::vector<Rect>{kFace} : std::vector<Rect>{});
    }
}

TEST_F(RollOverTest, ThePressSendsTheCommandAndAReleaseElsewhereChangesNothing) {
    Move(110, 55);
    Press(110, 55);
    EXPECT_EQ(journal, Journal{"cmd 7"}) << "on the press, with no sound";
    // Moving off while the button is down drops the hilite, and the release there sends no second
    // command.
    Move(300, 300);
    EXPECT_FALSE(item->IsHilited()) << "a held item keeps following the pointer";
    Release(300, 300);
    EXPECT_EQ(journal, Journal{"cmd 7"});
    Press(100, 50);
    Release(100, 50);
    EXPECT_EQ(journal, Journal{"cmd 7"}) << "a transparent pixel is not a press";
}

TEST_F(RollOverTest, ADisabledItemShowsFrame2AndTakesNothing) {
    // Hilites the item first, so that there is a state for it to keep while disabled.
    Move(110, 55);
    TakeCopies();
    item->Disable();
    EXPECT_EQ(TakeCopies(), std::vector<Rect>{}) << "marked for the next frame";
    stage.Refresh(1);
    EXPECT_EQ(TakeCopies(), std::vector<Rect>{kFace});
    EXPECT_EQ(ShownAt(*item, 110, 55), kFaceColour + 2);
    // Passes outside, over and off the face; an item still following the pointer would leave frame
    // 2 or ask for copies of its other frames.
    for (i16 x : {50, 111, 300}) Move(x, 55);
    EXPECT_EQ(ShownAt(*item, 110, 55), kFaceColour + 2);
    Click(110, 55);
    EXPECT_TRUE(journal.empty());

    item->Enable();
    EXPECT_EQ(ShownAt(*item, 110, 55), kFaceColour + 1) << "the state it kept until the next move";
    Move(300, 55);
    EXPECT_EQ(ShownAt(*item, 110, 55), kFaceColour + 0);
}

TEST_F(RollOverTest, MovesChangeNothingWhileTheApplicationIsSuspended) {
    app->Suspend();
    Move(110, 55);
    EXPECT_FALSE(item->IsHilited());
    app->Resume();
    Move(111, 55);
    EXPECT_TRUE(item->IsHilited());
    // Suspended while hilited this time, to show that leaving the face is ignored just as entering
    // it was.
    app->Suspend();
    Move(300, 300);
    EXPECT_TRUE(item->IsHilited());
    // Leaves the application running again for the teardown.
    app->Resume();
}

TEST_F(RollOverTest, AnItemThatIsMovedTakesItsPictureAlong) {
    item->MoveBy(200, 100);
    // The probe moves by the same amount, from (110, 55) to (310, 155). The move that follows
    // shows that the test for pixels shifts along with the picture.
    EXPECT_EQ(ShownAt(*item, 310, 155), kFaceColour);
    Move(310, 155);
    EXPECT_TRUE(item->IsHilited());
}

TEST_F(RollOverTest, TheCreatorNeedsTypeAndName) {
    struct Case {
        const char* record;
        bool built;
    };
    // A record is a quoted type, a comma and a file name. Lacking either part, with or without the
    // comma, the creator returns null.
    const Case cases[] = {
        {"'ANMC', \"Face.amc\"", true}, {"'ANMC',", false}, {"'ANMC'", false}, {"", false}, {"\"Face.amc\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // The reader gets the length without the NUL, so the empty record is zero bytes long.
        TextReader reader(reinterpret_cast<const u8*>(c.record), u32(std::strlen(c.record)));
        const Rect ignored{0, 0, 5, 5};
        std::unique_ptr<Drawable> made(CreateImageHilite(9, &ignored, &reader));
        ASSERT_EQ(made != nullptr, c.built);
        if (!made) continue;
        auto* created = dynamic_cast<ImageHilite*>(made.get());
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->bounds, kFace) << "the record's rectangle is not used";
        // The creator registers the item with the current dispatcher itself; the test adds no
        // handler. The number 9 becomes the parameter of its command.
        EXPECT_EQ(created->dispatcher, Dispatcher());
        EXPECT_EQ(created->command.ParamU32(), 9u);
    }
}

}  // namespace
