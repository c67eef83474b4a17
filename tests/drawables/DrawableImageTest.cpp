// Still pictures from bitmap resources and from images, their item-list creators, and
// sprites that show another drawable.
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/core/TextReader.h"
#include "engine/display/Palette.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableFrameRect.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "tests/drawables/DrawablesFixture.h"
#include "tools/lib/AnimationPacker.h"
#include "tools/lib/BitmapEncoder.h"
#include "tools/lib/RleEncoder.h"

namespace {

// 100 x 50 with index 0 (hidden) in its left column.
IndexImage Picture() {
    // The third argument fills the image with 7, so the visible pixels differ from a cleared
    // canvas, which holds 0.
    IndexImage image(100, 50, 7);
    for (u32 y = 0; y < 50; ++y) image.At(0, y) = 0;
    // One pixel with a value of its own shows where the picture landed: drawn at its stored place
    // (40, 30), it must turn up at (90, 55).
    image.At(50, 25) = 9;
    return image;
}

class DrawableImageTest : public DrawablesTest {
  protected:
    // Both pictures are stored with the place (40, 30), so loading one unmoved gives the bounds
    // (40, 30, 140, 80). The two encodings hold the same pixels, which lets one set of
    // expectations serve both types.
    DrawableImageTest() {
        RleEntryOptions coded;
        coded.left = 40;
        coded.top = 30;
        AddResource(FourCC("BMPC"), "Coded.bmc", EncodeRleBitmapEntry(RlePicture{Picture(), {}}, coded));
        BitmapEntryOptions plain;
        plain.left = 40;
        plain.top = 30;
        // The plain encoding carries its transparency as a draw flag. The coded entry is added
        // without one, and the tests expect its left column to be hidden as well.
        plain.drawFlags = kImageTransparent;
        AddResource(FourCC("BMPX"), "Plain.bmc", EncodeBitmapEntry(Picture(), plain));
        // The same bytes under a type code that is no bitmap type: the entry can be found, so an
        // empty drawable comes from the type and not from a missing name.
        AddResource(FourCC("PALX"), "Plain.bmc", EncodeBitmapEntry(Picture(), plain));
    }

    // Runs an item creator over the text of its fields.
    template <class Creator>
    Drawable* Create(Creator create, const std::string& fields, Rect itemRect) {
        // The reader gets the length with the bytes, so it needs no terminator. itemRect is a
        // copy, so whatever a creator does to it leaves the case tables alone. The result, null
        // when the fields are refused, belongs to the caller.
        TextReader reader(reinterpret_cast<const u8*>(fields.data()), u32(fields.size()));
        return create(3, &itemRect, &reader);
    }
};

TEST_F(DrawableImageTest, BitmapResourcesAreShownAtTheirStoredPlace) {
    for (const char* type : {"BMPC", "BMPX"}) {
        SCOPED_TRACE(type);
        // Measured before the inner block and compared after it, when the drawable's destructor
        // has run, so anything it loaded and kept shows as a difference.
        const u32 inUse = app->allocator->BytesInUse();
        {
            const u32 code = std::strcmp(type, "BMPC") == 0 ? FourCC("BMPC") : FourCC("BMPX");
            DrawableImage d(code, std::strcmp(type, "BMPC") == 0 ? "Coded.bmc" : "Plain.bmc");
            ASSERT_NE(d.image, nullptr);
            EXPECT_EQ(d.image->GetKind(), std::strcmp(type, "BMPC") == 0 ? 2 : 1);
            EXPECT_EQ(d.bounds, (Rect{40, 30, 140, 80}));
            // Column 0 of the picture lies at x 40 and holds index 0, x 41 is the first visible
            // column, and x 140 is the right edge, which no longer belongs to the bounds.
            const Point hidden{40, 40}, shown{41, 40}, outside{140, 40};
            EXPECT_FALSE(d.HitTest(&hidden)) << "a transparent pixel inside the bounds";
            EXPECT_TRUE(d.HitTest(&shown));
            EXPECT_FALSE(d.HitTest(&outside));

            Canvas canvas(200, 100, 8);
            EXPECT_TRUE(d.DrawClipped(canvas.Port(), nullptr, false));
            EXPECT_EQ(canvas.At(40, 30), 0u);
            EXPECT_EQ(canvas.At(41, 30), 7u);
            EXPECT_EQ(canvas.At(90, 55), 9u);
            EXPECT_EQ(canvas.At(140, 30), 0u);
        }
        EXPECT_EQ(app->allocator->BytesInUse(), inUse) << "image and block released";
    }
}

TEST_F(DrawableImageTest, WhatCannotBeLoadedIsAnEmptyDrawable) {
    struct Case {
        u32 type;
        const char* name;
    };
    // The rows fail in different ways: a stored entry whose type is no bitmap, a name that is not
    // stored, and a name stored under another type than the one asked for. The outcome is the
    // same, and drawing such an empty drawable still returns true.
    const Case cases[] = {
        {FourCC("PALX"), "Plain.bmc"}, {FourCC("BMPC"), "Missing.bmc"}, {FourCC("ANMC"), "Coded.bmc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawableImage d(c.type, c.name);
        EXPECT_EQ(d.image, nullptr);
        EXPECT_EQ(d.bitmapBlock, nullptr);
        EXPECT_EQ(d.bounds, (Rect{0, 0, 0, 0}));
        const Point origin{0, 0};
        EXPECT_FALSE(d.HitTest(&origin));
        Canvas canvas(8, 8, 8);
        EXPECT_TRUE(d.DrawClipped(canvas.Port(), nullptr, false));
    }
}

// A 4 x 2 picture (pixels 1 to 8, row by row) fitted to bounds of another size, in 8
// and 16 bits; the scaled draw's sampling repeats a pixel until its carry passes the
// extent. The hit test spreads the picture over the bounds in the same way.
TEST_F(DrawableImageTest, BoundsOfAnotherSizeFitThePictureToThem) {
    struct Case {
        Rect bounds;
        std::vector<u32> shown;  // the bounds' pixels, row by row
    };
    // Going from 4 columns to 8 adds 4 to the carry for each drawn pixel, and the carry must
    // exceed 8: it reaches 4, 8 and 12, so pixel 1 is drawn three times, then 2 and 3 twice and 4
    // once. Two rows spread over four in the same way, three times and once. Shrinking to 2 x 1
    // takes columns 0 and 2 of the top row, and an equal size leaves the picture as it is.
    const Case cases[] = {
        {{3, 2, 11, 6},
         {1, 1, 1, 2, 2, 3, 3, 4, 1, 1, 1, 2, 2, 3, 3, 4, 1, 1, 1, 2, 2, 3, 3, 4, 5, 5, 5, 6, 6, 7, 7, 8}},
        {{3, 2, 5, 3}, {1, 3}},
        {{3, 2, 7, 4}, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (u8 depth : {u8(8), u8(16)}) {
        // In 16 bits the pixels become 0x1231 to 0x1238, so both bytes of a pixel must survive the
        // scaling.
        const u32 base = depth == 8 ? 0 : 0x1230;
        // Nothing here deletes the bitmap: the 1 given to the drawable below makes it the owner,
        // where a 0 leaves the image with the caller.
        auto* picture = new OffscreenBitmap(4, 2, depth, kImageTransparent);
        for (u32 i = 0; i < 8; ++i) {
            // Rows are rowBytes apart, which may be more than the width needs, and a pixel takes
            // depth / 8 bytes. For i = 6 in 16 bits this is row 1, column 2, at byte rowBytes + 4.
            u8* at = picture->buffer.pixels + i64(picture->buffer.rowBytes) * (i / 4) + (i % 4) * (depth / 8);
            if (depth == 8) {
                *at = u8(i + 1);
            } else {
                StoreLE16(at, u16(base + i + 1));
            }
        }
        DrawableImage d(picture, 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << int(depth) << " bits in " << c.bounds.right - c.bounds.left << " x "
                                            << c.bounds.bottom - c.bounds.top);
            // One drawable takes all the bounds in turn, so each fit has to start from the
            // original picture and not from the previous result.
            d.SetBounds(c.bounds);
            Canvas canvas(16, 8, depth);
            EXPECT_TRUE(d.DrawClipped(canvas.Port(), nullptr, false));
            std::vector<u32> expected = c.shown;
            for (u32& v : expected) v += base;
            EXPECT_EQ(canvas.Area(c.bounds), expected);
            // None of the expected values is 0, so the nonzero pixels of the whole canvas match
            // their number only if nothing was written beside the bounds: 32 for the 8 x 4 case.
            u32 drawn = 0;
            for (u32 v : canvas.Area(Rect{0, 0, 16, 8})) drawn += v != 0;
            EXPECT_EQ(drawn, expected.size()) << "nothing outside the bounds";
            // The right and bottom edges are exclusive, so the last pixel inside is one less on
            // both axes. The casts are needed because i16 minus 1 is an int, which a braced list
            // does not narrow.
            const Point corner{c.bounds.left, c.bounds.top}, last{i16(c.bounds.right - 1), i16(c.bounds.bottom - 1)};
            const Point outside{c.bounds.right, c.bounds.top};
            EXPECT_TRUE(d.HitTest(&corner));
            EXPECT_TRUE(d.HitTest(&last));
            EXPECT_FALSE(d.HitTest(&outside));
        }
    }
    // Plain and run-length bitmaps (100 x 50, column 0 hidden, pixel (50, 25) 9, the
    // rest 7) doubled: the odd pixel lands next to twice its place (the carry passes
    // the extent only when strictly greater), and a transparent pixel
    // is missed where the fitted picture shows it.
    for (bool coded : {false, true}) {
        SCOPED_TRACE(coded ? "BMPC" : "BMPX");
        DrawableImage d(coded ? FourCC("BMPC") : FourCC("BMPX"), coded ? "Coded.bmc" : "Plain.bmc");
        d.SetBounds(Rect{0, 0, 200, 100});
        Canvas canvas(200, 100, 8);
        EXPECT_TRUE(d.DrawClipped(canvas.Port(), nullptr, false));
        // Source column 0 covers x 0 to 2, and a later column n covers 2n + 1 and 2n + 2. Column
        // 50 therefore lands on x 101 and 102, and row 25 on y 51 and 52.
        EXPECT_EQ(canvas.Area(Rect{100, 51, 104, 52}), (std::vector<u32>{7, 9, 9, 7}));
        EXPECT_EQ(canvas.At(0, 50), 0u);
        EXPECT_EQ(canvas.At(199, 99), 7u);
        // By the same count x 4 falls on source column 1, the first visible one.
        const Point hidden{0, 50}, shown{4, 50};
        EXPECT_FALSE(d.HitTest(&hidden));
        EXPECT_TRUE(d.HitTest(&shown));
    }
}

TEST_F(DrawableImageTest, ImagesTheCallerHasKeepTheirPaletteSlotUntilDrawn) {
    auto image = std::make_unique<OffscreenBitmap>(u16(4), u16(3), u8(8), u16(0));
    image->Fill(5);
    image->SetPaletteSlot(12);
    {
        // The drawable takes its size from the image, places itself at the origin, and starts with
        // the image's palette slot 12.
        DrawableImage d(image.get(), 0);
        EXPECT_EQ(d.bounds, (Rect{0, 0, 4, 3}));
        EXPECT_EQ(d.paletteSlot, 12u);
        // The slot is set on the drawable and read back from the image after the draw, so an image
        // shared between drawables ends with the slot of the one drawn last.
        d.SetPaletteSlot(3);
        Canvas canvas(8, 8, 8);
        d.DrawClipped(canvas.Port(), nullptr, false);
        EXPECT_EQ(image->GetPaletteSlot(), 3u) << "the image draws with the drawable's slot";
        EXPECT_EQ(canvas.At(3, 2), 5u);
    }
    EXPECT_EQ(image->width, 4) << "not owned: still alive";
}

TEST_F(DrawableImageTest, ItemCreatorPlacesTheBitmap) {
    struct Case {
        const char* name;
        std::string fields;
        Rect item;
        bool made;
        Rect bounds;
    };
    // A zero right or bottom means that the item gives no size on that axis. With both zero, the
    // stored (40, 30) is added to (10, 10), giving (50, 40). With only the right given, x keeps
    // its stored 40 and just y moves, to 30 + 10. A full rectangle is taken as it stands. Null
    // comes back only for fields that cannot be read, not for a type that loads nothing.
    const Case cases[] = {
        {"stored place counts from the item's", "'BMPC', \"Coded.bmc\"", {10, 10, 0, 0}, true, {50, 40, 150, 90}},
        {"only a right: moved down", "'BMPC', \"Coded.bmc\"", {10, 10, 300, 0}, true, {40, 40, 140, 90}},
        {"an item rectangle replaces the bounds", "'BMPX', \"Plain.bmc\"", {10, 10, 110, 60}, true, {10, 10, 110, 60}},
        {"a type that is not one: empty but made", "'PALX', \"Plain.bmc\"", {10, 10, 0, 0}, true, {10, 10, 10, 10}},
        {"no type", "\"Coded.bmc\"", {10, 10, 0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Drawable> d(Create(CreateDrawableImageItem, c.fields, c.item));
        ASSERT_EQ(d != nullptr, c.made);
        if (d) {
            EXPECT_EQ(*d->GetBounds(), c.bounds);
        }
    }
}

TEST_F(DrawableImageTest, SpritesOverADrawableFitItBeforeEveryUse) {
    bool alive = false;
    // The sprite becomes the owner through its second argument, so the probe clears alive when the
    // sprite deletes it at the end of the block.
    auto* content = new ProbeDrawable(Rect{0, 0, 40, 30}, &alive);
    content->SetPaletteSlot(6);
    const Point at{50, 60};
    {
        DrawableSprite s(content, true, &at, 4, false);
        // The point replaces the content's place while the size comes from the content: (50, 60)
        // and 40 x 30 give (50, 60, 90, 90).
        EXPECT_EQ(s.bounds, (Rect{50, 60, 90, 90}));
        EXPECT_EQ(s.paletteSlot, 6u);
        EXPECT_EQ(*s.GetBounds(), (Rect{50, 60, 90, 90}));
        EXPECT_EQ(content->bounds, (Rect{50, 60, 90, 90}));

        // Move and slot are changed on the sprite, and the content is examined after the draw,
        // when it must have taken over both. The clip ends at x 60, so only x 55 to 60 of the
        // content is asked for.
        s.MoveBy(5, 0);
        s.SetPaletteSlot(8);
        Canvas canvas(200, 200, 16);
        const Rect clip{0, 0, 60, 200};
        s.DrawClipped(canvas.Port(), &clip, false);
        EXPECT_EQ(content->bounds, (Rect{55, 60, 95, 90}));
        EXPECT_EQ(content->drawn.back(), (Rect{55, 60, 60, 90}));
        EXPECT_EQ(content->slots.back(), 8u);

        // Both counts change together.
        s.Hide(false);
        s.Hide(false);
        s.Show(false);
        // Two hides and one show leave one hide open, so both stay hidden until the next Show.
        EXPECT_FALSE(s.IsShown());
        EXPECT_FALSE(content->IsShown());
        s.Show(true);
        EXPECT_TRUE(content->IsShown());

        const Point inside{60, 70}, outside{10, 10};
        EXPECT_TRUE(s.HitTest(&inside));
        EXPECT_FALSE(s.HitTest(&outside));
    }
    EXPECT_FALSE(alive) << "owned content goes with the sprite";
}

TEST_F(DrawableImageTest, SpritesThatFollowTheirContentReportItsRectangle) {
    // Declared before the sprite, which does not own it, so it is destroyed later and the sprite's
    // pointer stays valid throughout.
    ProbeDrawable content(Rect{0, 0, 40, 30});
    const Point at{50, 60};
    DrawableSprite s(&content, false, &at, 4, true);
    // The last constructor argument turns the fitting around: the sprite reports and draws the
    // content's rectangle, so neither its starting point nor this move has an effect on the
    // result.
    s.MoveBy(5, 0);
    EXPECT_EQ(*s.GetBounds(), (Rect{0, 0, 40, 30})) << "the content keeps its place";
    content.MoveTo(200, 100);
    EXPECT_EQ(*s.GetVisibleBounds(), (Rect{200, 100, 240, 130}));
    Canvas canvas(300, 200, 16);
    s.DrawClipped(canvas.Port(), nullptr, false);
    EXPECT_EQ(content.drawn.back(), (Rect{200, 100, 240, 130})) << "drawn where it says it is";
}

TEST_F(DrawableImageTest, ReplacingContentKeepsTheOldAlive) {
    bool firstAlive = false, secondAlive = false;
    // Held by a plain pointer because ownership changes hands twice: the sprite gets it on
    // construction and gives it back when SetContent replaces it, which is why the test deletes it
    // at the end.
    auto* first = new ProbeDrawable(Rect{0, 0, 10, 10}, &firstAlive);
    auto second = std::make_unique<ProbeDrawable>(Rect{100, 100, 120, 105}, &secondAlive);
    second->SetPaletteSlot(9);
    {
        DrawableSprite s(first, true, nullptr, 1, false);
        // Clears what construction may have set, so that the flags read below come from SetContent
        // alone.
        s.ClearChangeFlags();
        s.SetContent(second.get(), false);
        EXPECT_TRUE(firstAlive) << "the old content is the caller's to delete";
        EXPECT_EQ(s.GetContent(), second.get());
        // The sprite keeps its rectangle and the new content adapts: its 20 x 5 at (100, 100)
        // becomes 10 x 10 at the origin.
        EXPECT_EQ(second->bounds, (Rect{0, 0, 10, 10})) << "fitted to the sprite";
        EXPECT_EQ(s.GetChangeFlags(), kSpriteLookChanged);
        EXPECT_EQ(s.paletteSlot, 9u);
    }
    EXPECT_TRUE(secondAlive) << "not owned";
    delete first;
}

TEST_F(DrawableImageTest, SpritesWithoutContentAreInert) {
    const Point at{5, 6};
    // Without content there is no size to take, so the point gives an empty rectangle. SetBounds
    // still works, but a point inside the bounds is no hit, because there is nothing that could
    // answer it.
    DrawableSprite s(nullptr, true, &at, 1, false);
    EXPECT_EQ(*s.GetBounds(), (Rect{5, 6, 5, 6}));
    s.SetBounds(Rect{0, 0, 10, 10});
    EXPECT_EQ(*s.GetBounds(), (Rect{0, 0, 10, 10}));
    const Point inside{3, 3};
    EXPECT_FALSE(s.HitTest(&inside));
    Canvas canvas(16, 16, 16);
    EXPECT_TRUE(s.DrawClipped(canvas.Port(), nullptr, false));
    s.Hide(false);
    s.Show(false);
    s.SetPaletteSlot(3);

    // A type that makes no drawable leaves the sprite with null content, in the same state as the
    // one above.
    DrawableSprite other(FourCC("PALX"), "Plain.bmc", &at, 1, false);
    EXPECT_EQ(other.GetContent(), nullptr);
}

TEST_F(DrawableImageTest, SpritesFromResourcesMakeTheirContent) {
    AnimationSpec spec;
    AnimationFrameSpec frame;
    frame.image = Numbered(4, 4, 1);
    spec.frames.push_back(frame);
    // Adding an entry here reopens the packed file with the constructor's entries in it too, so
    // Coded.bmc can still be loaded below.
    AddResource(FourCC("ANMC"), "Walk.amc", PackAnimation(spec).bytes);
    const Point at{20, 20};
    // The type code chooses the class of the content. The given point replaces the bitmap's stored
    // (40, 30), while the null point of the animated sprite leaves its content at its own place.
    DrawableSprite still(FourCC("BMPC"), "Coded.bmc", &at, 1, false);
    EXPECT_NE(dynamic_cast<DrawableImage*>(still.GetContent()), nullptr);
    EXPECT_EQ(*still.GetBounds(), (Rect{20, 20, 120, 70}));
    const Point hidden{20, 25}, shown{21, 25};
    EXPECT_FALSE(still.HitTest(&hidden)) << "the picture answers by pixel";
    EXPECT_TRUE(still.HitTest(&shown));
    DrawableSprite moving(FourCC("ANMC"), "Walk.amc", nullptr, 1, false);
    EXPECT_NE(dynamic_cast<AnimatedImage*>(moving.GetContent()), nullptr);
    EXPECT_EQ(*moving.GetBounds(), (Rect{0, 0, 4, 4}));
}

}  // namespace

namespace {

using FrameRectTest = DrawablesTest;

TEST_F(FrameRectTest, FramesTheRectangleWithinTheClip) {
    struct Case {
        const char* name;
        const Rect* clip;
        std::vector<Point> framed;  // a few pixels that must hold the colour
        std::vector<Point> clear;   // and some that must not
    };
    // The cases keep a pointer to this rectangle, so it has to outlive them. It cuts the frame,
    // whose outline covers x 2 to 7 and y 2 to 5, after x 4: the top and bottom sides stop there
    // and the side at x 7 is not drawn.
    const Rect left{0, 0, 5, 10};
    const Case cases[] = {
        {"whole", nullptr, {{2, 2}, {7, 2}, {2, 5}, {7, 5}, {4, 2}, {2, 4}}, {{3, 3}, {8, 2}, {2, 6}, {1, 2}}},
        {"clipped: no right side", &left, {{2, 2}, {4, 2}, {2, 5}, {4, 5}}, {{5, 2}, {7, 3}, {3, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawableFrameRect frame(Rect{2, 2, 8, 6}, 200);
        Canvas canvas(12, 10, 8);
        EXPECT_TRUE(frame.DrawClipped(canvas.Port(), c.clip, false));
        for (const Point& p : c.framed) EXPECT_EQ(canvas.At(p.x, p.y), 200u) << p;
        for (const Point& p : c.clear) EXPECT_EQ(canvas.At(p.x, p.y), 0u) << p;
    }
}

TEST_F(FrameRectTest, DrawsInItsPaletteSlotsColours) {
    // Every other entry is black, so a nonzero pixel in the 16-bit canvas can only come from index
    // 17 looked up in this palette.
    std::vector<PaletteEntry> colours(256, PaletteEntry{0, 0, 0, 0});
    colours[17] = PaletteEntry{255, 255, 255, 0};
    PaletteManager* palettes = display->GetPaletteManager();
    palettes->SetPalette(4, 0, 256, colours.data());
    DrawableFrameRect frame(Rect{0, 0, 4, 4}, 17);
    frame.SetPaletteSlot(4);
    Canvas canvas(4, 4, 16);
    frame.DrawClipped(canvas.Port(), nullptr, false);
    EXPECT_EQ(canvas.At(0, 0), palettes->GetPalette(4)->table16[17]);
    EXPECT_NE(canvas.At(0, 0), 0u);
    // The draw selects slot 4 for its own use and must put slot 0 back, or later draws would use
    // the wrong colours.
    EXPECT_EQ(palettes->GetCurrent(), 0u) << "slot 0 again after the draw";
}

TEST_F(FrameRectTest, ItemCreatorReadsTheColour) {
    Rect item{10, 10, 50, 30};
    const std::string good = "246";
    TextReader reader(reinterpret_cast<const u8*>(good.data()), u32(good.size()));
    std::unique_ptr<Drawable> d(CreateDrawableFrameRectItem(1, &item, &reader));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(static_cast<DrawableFrameRect*>(d.get())->frameColour, 246);
    EXPECT_EQ(d->bounds, item);
    EXPECT_EQ(d->paletteSlot, 0u);
    // A quoted string where the colour number belongs makes the creator return null instead of a
    // frame with a default colour.
    const std::string bad = "\"red\"";
    TextReader badReader(reinterpret_cast<const u8*>(bad.data()), u32(bad.size()));
    EXPECT_EQ(CreateDrawableFrameRectItem(1, &item, &badReader), nullptr);
}

}  // namespace
