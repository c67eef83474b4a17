/*
 * Checks a set of images that acts as one image by passing drawing, hit tests, blitter and palette
 * slot to its current member. The fixture fills entries 0 and 2 with plain colours of different
 * sizes and leaves entry 1 empty, so size and colour tell which member was used. Size and depth
 * are taken over on selection, whereas the member itself is looked up at the time of use.
 */
#include "engine/display/Blitter16.h"
#include "engine/display/ImageSet.h"
#include "tests/display/DisplayTestSupport.h"

namespace {

class ImageSetTest : public DisplayTest {
  protected:
    ImageSetTest() {
        small_ = new OffscreenBitmap(2, 3, 16, 0);
        large_ = new OffscreenBitmap(6, 5, 16, 0);
        small_->Fill16(0x1111);
        large_->Fill16(0x2222);
        // The last argument 1 hands the bitmap to the set, which deletes it on replacement; the
        // test must not delete it as well.
        set_.SetImage(0, small_, 1);
        set_.SetImage(2, large_, 1);
        set_.SetBlitter(&copy_);
    }

    Blitter16 copy_;
    // Declared after copy_, so the set is destroyed before the blitter its members point to.
    ImageSet set_{3};
    OffscreenBitmap* small_;
    OffscreenBitmap* large_;
};

TEST_F(ImageSetTest, SelectionTakesTheMembersSizeAndWraps) {
    EXPECT_EQ(set_.GetCurrent(), small_) << "entry 0 is the current index from the start";
    EXPECT_EQ(set_.width, 0) << "but the size waits for a selection";
    set_.Select(2);
    EXPECT_EQ(set_.width, 6);
    EXPECT_EQ(set_.height, 5);
    EXPECT_EQ(set_.depth, 16);
    EXPECT_EQ(set_.GetKind(), 1);
    // Entry 2 is the last of three, so Next wraps to 0, and Previous from there wraps back to 2.
    EXPECT_EQ(set_.Next(), 0u);
    EXPECT_EQ(set_.width, 2);
    EXPECT_EQ(set_.Previous(), 2u);
    EXPECT_EQ(set_.GetImage(-1), large_);
    EXPECT_EQ(set_.Previous(), 1u);
    EXPECT_EQ(set_.width, 0) << "an empty entry: 0 by 0, depth 0";
    EXPECT_EQ(set_.depth, 0);
    EXPECT_EQ(small_->GetBlitter(), &copy_) << "the set's blitter goes to its members";
}

TEST_F(ImageSetTest, DrawsAndHitsThroughTheCurrentMember) {
    Canvas canvas(8, 8, 16);
    const Point p{1, 1};
    set_.Select(1);
    EXPECT_TRUE(set_.Draw(canvas.Port(), 0, 0, nullptr));
    EXPECT_FALSE(set_.Contains(&p));
    EXPECT_EQ(canvas.Get(0, 0), kSentinel16) << "an empty entry draws nothing";

    EXPECT_TRUE(set_.DrawMember(2, canvas.Port(), 1, 1, nullptr));
    EXPECT_EQ(canvas.Get(1, 1), 0x2222u);
    // The 6 by 5 member placed at (1, 1) ends at exactly this pixel.
    EXPECT_EQ(canvas.Get(6, 5), 0x2222u);
    // The same test failed on empty entry 1 above; it succeeds now because DrawMember also made
    // entry 2 current.
    EXPECT_TRUE(set_.Contains(&p));

    const Rect dest{0, 0, 4, 6};
    // The member is 2 by 3, so unscaled it covers columns 0 to 1 and rows 0 to 2 of the 4 by 6
    // destination.
    EXPECT_TRUE(set_.DrawMemberScaled(0, canvas.Port(), &dest, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(canvas.Get(0, 0), 0x1111u);
    EXPECT_EQ(canvas.Get(1, 2), 0x1111u);
    EXPECT_EQ(canvas.Get(2, 0), kSentinel16) << "no extents: the member unscaled at the top-left";
    EXPECT_EQ(canvas.Get(0, 3), kSentinel16);
    EXPECT_TRUE(canvas.BorderIntact());

    set_.Select(7);  // out of range: nothing is current
    EXPECT_EQ(set_.GetKind(), 0);
    EXPECT_FALSE(set_.Contains(&p));
    EXPECT_EQ(set_.width, 0);
    EXPECT_TRUE(set_.Draw(canvas.Port(), 0, 0, nullptr));
    EXPECT_EQ(set_.GetImage(7), nullptr);
}

TEST_F(ImageSetTest, AReplacedCurrentMemberDrawsAtOnceAtTheOldSize) {
    set_.Select(2);
    auto* other = new OffscreenBitmap(3, 3, 16, 0);
    other->Fill16(0x3333);
    // The set received its blitter before this bitmap joined, so the newcomer is given one
    // directly.
    other->SetBlitter(&copy_);
    // From here on large_ dangles and must not be used.
    set_.SetImage(2, other, 1);  // deletes the owned large_
    EXPECT_EQ(set_.GetCurrent(), other);
    EXPECT_EQ(set_.width, 6) << "the size waits for the next selection";
    Canvas canvas(8, 8, 16);
    set_.Draw(canvas.Port(), 0, 0, nullptr);
    EXPECT_EQ(canvas.Get(2, 2), 0x3333u);
    EXPECT_EQ(canvas.Get(3, 3), kSentinel16);
    set_.Select(2);
    EXPECT_EQ(set_.width, 3);

    OffscreenBitmap outside(1, 1, 16, 0);
    set_.SetImage(1, &outside, 0);
    // The bitmap lives on the stack, so the set deleting it would be an error; ownership flag 0
    // prevents that.
    set_.SetImage(1, nullptr, 0);  // not owned: not deleted
    EXPECT_EQ(outside.width, 1);
}

TEST_F(ImageSetTest, MembersDrawWithTheSetsPaletteSlot) {
    PaletteManager& palettes = UsePaletteManager();
    // The temporary vector lives until the end of this statement, long enough for the call to read
    // its colours.
    palettes.SetPalette(4, 0, 256, DefaultColors().data());
    // A slot different from the set's, so the check below shows that drawing replaced it with 4.
    small_->SetPaletteSlot(9);
    set_.SetPaletteSlot(4);
    Canvas canvas(8, 8, 16);
    set_.DrawMember(0, canvas.Port(), 0, 0, nullptr);
    EXPECT_EQ(small_->GetPaletteSlot(), 4u);
    // Slot 0 was selected by UsePaletteManager and must still be current after the draw.
    EXPECT_EQ(palettes.GetCurrent(), 0u);
}

}  // namespace
