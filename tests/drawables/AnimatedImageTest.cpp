// Animations on screen: frames built from a packed animation (repeats, frames without
// image, mixed sizes and offsets), drawn at scale 1 and scaled, hit testing, offsets
// under a scale, mirroring, and the base for frames that draw themselves.
#include <memory>
#include <vector>

#include "engine/display/BlitterRegistry.h"
#include "engine/display/ImageSet.h"
#include "engine/display/PaletteManager.h"
#include "engine/display/RleImage.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/RleAnimatedImage.h"
#include "tests/drawables/DrawablesFixture.h"
#include "tools/lib/AnimationPacker.h"

namespace {

// A picture and its offset inside the animation. The tests pack the resource from these and later
// compare the drawn pixels and rectangles with the same values.
struct FrameCase {
    IndexImage image;
    Point offset;
};

// Frames 0, 1 and 6 have pictures of their own; 2 repeats 0, 4 repeats the repeat 2,
// 3 has no image and 5 names a later frame.
class AnimatedImageTest : public DrawablesTest {
  protected:
    // Adds Hop.amc anew for each test. ASSERT macros cannot be used in a constructor, so the
    // packed type is checked with EXPECT.
    AnimatedImageTest() {
        // The colours do not matter. Slot 5 must hold a palette with an id, because frame 1 names
        // that id and loading has to find the slot from it.
        std::vector<PaletteEntry> colours(256, PaletteEntry{9, 9, 9, 0});
        PaletteManager* palettes = display->GetPaletteManager();
        palettes->SetPalette(5, 0, 256, colours.data());
        paletteId = palettes->GetPalette(5)->id;

        // The frames cover (0, 0)-(3, 2), (2, 1)-(7, 5) and (1, 1)-(3, 3), so their union is 7 x
        // 5. With the placement (10, 20) this gives the bounds 10, 20, 17, 25 used by the tests
        // below.
        frames[0] = {Numbered(3, 2, 1), {0, 0}};
        frames[1] = {Numbered(5, 4, 20), {2, 1}};
        frames[6] = {Numbered(2, 2, 50), {1, 1}};
        // Together with the transparent flag set below, this gives frame 6 one clear pixel for the
        // hit tests.
        frames[6].image.At(0, 0) = 0;
        AnimationSpec spec;
        spec.x = 10;
        spec.y = 20;
        for (int i = 0; i < 7; ++i) {
            AnimationFrameSpec f;
            // For frames 2 to 5 this image is empty. The repeat and no-image settings after the
            // loop decide what they show.
            f.image = frames[i].image;
            f.x = frames[i].offset.x;
            f.y = frames[i].offset.y;
            spec.frames.push_back(f);
        }
        spec.frames[1].paletteId = paletteId;
        spec.frames[2].repeatOf = 0;
        spec.frames[3].noImage = true;
        spec.frames[4].repeatOf = 2;
        spec.frames[5].repeatOf = 6;
        spec.frames[6].drawFlags = kImageTransparent;
        PackedAnimation packed = PackAnimation(spec);
        EXPECT_EQ(packed.type, FourCC("ANMC"));
        AddResource(packed.type, "Hop.amc", packed.bytes);
    }

    FrameCase frames[7];
    u32 paletteId = 0;
};

// A set of one 8-bit frame per picture, owned by the set.
ImageSet* SetOf(const std::vector<IndexImage>& pictures) {
    auto* set = new ImageSet(u32(pictures.size()));
    for (u32 i = 0; i < pictures.size(); ++i) {
        const IndexImage& p = pictures[i];
        auto* image = new OffscreenBitmap(u16(p.width), u16(p.height), 8, 0);
        for (u32 y = 0; y < p.height; ++y) {
            // Rows are found through rowBytes, which need not equal the picture's width. The
            // product is formed in 64 bits.
            u8* row = image->buffer.pixels + i64(image->buffer.rowBytes) * y;
            for (u32 x = 0; x < p.width; ++x) row[x] = p.At(x, y);
        }
        set->SetImage(i, image, 1);
    }
    return set;
}

TEST_F(AnimatedImageTest, FramesFromAPackedAnimationDrawTheirPixelsAtTheirOffsets) {
    AnimatedImage anim(FourCC("ANMC"), "Hop.amc");
    ASSERT_EQ(anim.GetFrameCount(), 7u);
    EXPECT_EQ(anim.bounds, (Rect{10, 20, 17, 25})) << "the frames' union, moved by the placement";
    EXPECT_EQ(anim.GetPlacementX(), 10);
    EXPECT_EQ(anim.GetPlacementY(), 20);
    EXPECT_EQ(anim.GetFirstFrameRight(), 3);
    EXPECT_EQ(anim.GetFirstFrameBottom(), 2);
    EXPECT_EQ(anim.paletteSlot, 5u) << "the slot of the palette a frame names";

    // Which picture each frame shows, if any.
    const int shows[7] = {0, 1, 0, -1, 0, -1, 6};
    for (u32 i = 0; i < 7; ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        anim.SetFrame(i);
        EXPECT_EQ(anim.GetFrame(), i);
        // A fresh canvas for each frame, so pixels of the frame before cannot pass for this one's.
        Canvas canvas(40, 40, 8);
        EXPECT_TRUE(anim.DrawClipped(canvas.Port(), nullptr, false));
        // -1 asks for the current frame. For a frame without a picture the rectangle has no width,
        // yet drawing it still counts as a success.
        const Rect r = *anim.GetFrameRect(-1);
        if (shows[i] < 0) {
            EXPECT_EQ(r.right, r.left);
            EXPECT_EQ(canvas.Area(Rect{0, 0, 40, 40}), std::vector<u32>(1600, 0u)) << "nothing drawn";
            continue;
        }
        const FrameCase& f = frames[shows[i]];
        // Placement plus offset plus size: frame 1 is 5 x 4 at (2, 1), which gives 12, 21, 17, 25.
        EXPECT_EQ(r, (Rect{i16(10 + f.offset.x), i16(20 + f.offset.y), i16(10 + f.offset.x + f.image.width),
                           i16(20 + f.offset.y + f.image.height)}));
        EXPECT_EQ(anim.GetFrameRect(i32(i))->left, r.left);
        const std::vector<u32> expected(f.image.pixels.begin(), f.image.pixels.end());
        EXPECT_EQ(canvas.Area(r), expected);
        EXPECT_EQ(canvas.At(r.right, r.top), 0u);
        // Only frame 1 names the palette, but every picture of the animation gets its slot.
        EXPECT_EQ(anim.animation->GetImage(i32(i))->GetPaletteSlot(), 5u);
    }
    // The loop ended on frame 6, the last, so one step forward reaches 0 and one step back returns
    // to 6.
    anim.NextFrame();
    EXPECT_EQ(anim.GetFrame(), 0u) << "wraps";
    anim.PreviousFrame();
    EXPECT_EQ(anim.GetFrame(), 6u);
}

TEST_F(AnimatedImageTest, HitTestingUsesTheCurrentFramesPixels) {
    AnimatedImage anim(FourCC("ANMC"), "Hop.amc");
    anim.SetFrame(6);  // 2 x 2 at (1, 1), transparent, pixel (0, 0) is 0
    // Frame 6 covers 11..13 by 21..23 on the screen. A right edge is exclusive, so x = 17 is
    // already outside the bounds.
    const Point clear{11, 21}, solid{12, 21}, emptyPart{15, 23}, outside{17, 21};
    EXPECT_FALSE(anim.HitTest(&clear));
    EXPECT_TRUE(anim.HitTest(&solid));
    EXPECT_FALSE(anim.HitTest(&emptyPart)) << "inside the bounds, outside the frame";
    EXPECT_FALSE(anim.HitTest(&outside));
    anim.SetBounds(Rect{10, 20, 24, 30});  // twice the size
    // At twice the size frame 6 starts at (12, 22). This point is (2, 0) into it and answers as
    // source pixel (1, 0), which is solid. The point (13, 23) below is (1, 1) into it and answers
    // as the clear pixel (0, 0).
    const Point scaledSolid{14, 22};
    EXPECT_TRUE(anim.HitTest(&scaledSolid));
    const Point scaledClear{13, 23};
    EXPECT_FALSE(anim.HitTest(&scaledClear));
}

TEST_F(AnimatedImageTest, ScaledDrawingSamplesTheSourceAndIsNotPixelDoubling) {
    AnimatedImage anim(SetOf({Numbered(2, 2, 1)}), 1);
    EXPECT_EQ(anim.bounds, (Rect{0, 0, 2, 2}));
    // The natural size is 2 x 2, so a 4 x 4 rectangle sets the scale to 4 / 2 = 2.
    anim.SetBounds(Rect{0, 0, 4, 4});
    EXPECT_EQ(anim.scaleX, 2.0);
    Canvas canvas(8, 8, 8);
    EXPECT_TRUE(anim.DrawClipped(canvas.Port(), nullptr, false));
    // Two source columns over four: 0, 0, 0, 1 across and 0, 0, 0, 1 down.
    EXPECT_EQ(canvas.Area(Rect{0, 0, 4, 1}), (std::vector<u32>{1, 1, 1, 2}));
    // The second source row begins with 3, so the last of the four values down is 3.
    EXPECT_EQ(canvas.Area(Rect{0, 0, 1, 4}), (std::vector<u32>{1, 1, 1, 3}));
    EXPECT_EQ(canvas.At(4, 0), 0u);
}

TEST_F(AnimatedImageTest, OffsetsFollowTheScale) {
    AnimatedImage anim(SetOf({Numbered(10, 10, 1)}), 1);
    // The 10 x 10 frame moved to (3, 5) reaches (13, 15), and the natural rectangle grows to hold
    // it.
    anim.SetFrameOffset(0, 3, 5);
    EXPECT_EQ(anim.naturalRect, (Rect{0, 0, 13, 15}));
    // 26 x 30 over 13 x 15 is a scale of 2. From here offsets are given and returned in scaled
    // pixels, while the offsets array keeps natural ones: (3, 5) is stored and (6, 10) reported.
    anim.SetBounds(Rect{100, 100, 126, 130});
    Point o;
    EXPECT_EQ(*anim.GetFrameOffset(&o, 0), (Point{6, 10}));
    EXPECT_EQ(*anim.GetFrameRect(0), (Rect{106, 110, 126, 130}));
    anim.SetFrameOffset(0, 7, 7);
    EXPECT_EQ(anim.offsets[0], (Point{3, 3})) << "7 / 2 truncated";
    // The sum is formed in scaled pixels and divided afterwards: (6 + 3) / 2 = 4 and (6 - 3) / 2 =
    // 1, truncated. Dividing the step first would turn -3 into -1 and give 2 for y.
    anim.OffsetFrame(0, 3, -3);
    EXPECT_EQ(anim.offsets[0], (Point{4, 1}));

    // The scaled frame's pixels land in the scaled frame rectangle.
    Canvas canvas(140, 140, 8);
    anim.DrawClipped(canvas.Port(), nullptr, false);
    const Rect r = *anim.GetFrameRect(-1);
    // The picture is numbered from 1 to 100, so its first and last pixels in the corners of the
    // rectangle show that the whole frame landed there.
    EXPECT_EQ(canvas.At(r.left, r.top), 1u);
    EXPECT_EQ(canvas.At(r.left - 1, r.top), 0u);
    EXPECT_EQ(canvas.At(r.right - 1, r.bottom - 1), 100u);
}

TEST_F(AnimatedImageTest, MirrorTwiceRestoresFlagsAndOffsets) {
    AnimatedImage anim(FourCC("ANMC"), "Hop.amc");
    // A copy is needed because Mirror changes the offsets in place.
    std::vector<Point> offsets(anim.offsets, anim.offsets + 7);
    const Rect bounds = anim.bounds;
    anim.Mirror();
    EXPECT_EQ(anim.animation->GetImage(0)->flags & kImageMirrored, kImageMirrored)
        << "a frame and its repeats share one image, turned once";
    // Mirroring turns the animation inside its own rectangle: the frames change places while the
    // bounds stay where they are.
    EXPECT_EQ(anim.bounds.left, bounds.left);
    EXPECT_EQ(anim.bounds.bottom, bounds.bottom);
    EXPECT_NE(std::vector<Point>(anim.offsets, anim.offsets + 7), offsets);
    anim.Mirror();
    EXPECT_EQ(std::vector<Point>(anim.offsets, anim.offsets + 7), offsets);
    EXPECT_EQ(anim.bounds, bounds);
    // Frames 0, 1 and 6 hold the only three pictures, so checking them covers the repeats as well.
    for (int i : {0, 1, 6}) EXPECT_EQ(anim.animation->GetImage(i)->flags & kImageMirrored, 0);
}

TEST_F(AnimatedImageTest, MirroringMovesFramesToTheOtherSide) {
    // Frames 4 and 2 wide in a 6-wide animation: the 2-wide one at 1 goes to 6 - 2 - 1.
    AnimatedImage anim(SetOf({Numbered(4, 2, 1), Numbered(2, 2, 1)}), 1);
    anim.SetFrameOffset(1, 1, 0);
    // Moving the 4-wide frame to 2 makes it reach 6, which sets the width that mirroring works
    // with. This frame then goes to 6 - 4 - 2 = 0.
    anim.SetFrameOffset(0, 2, 0);
    EXPECT_EQ(anim.bounds, (Rect{0, 0, 6, 2}));
    anim.Mirror();
    EXPECT_EQ(anim.offsets[0], (Point{0, 0}));
    EXPECT_EQ(anim.offsets[1], (Point{3, 0}));
    anim.SetFrame(1);
    Canvas canvas(8, 4, 8);
    anim.DrawClipped(canvas.Port(), nullptr, false);
    // The first row of the narrow frame is 1, 2. It must appear in reverse and at the new offset
    // 3.
    EXPECT_EQ(canvas.Area(Rect{3, 0, 5, 1}), (std::vector<u32>{2, 1})) << "drawn mirrored";
}

TEST_F(AnimatedImageTest, DegenerateSizesDrawAndHitNothing) {
    // A natural size of 0 keeps scale 1.
    AnimatedImage none(new ImageSet(1), 1);
    none.SetBounds(Rect{0, 0, 10, 10});
    EXPECT_EQ(none.scaleX, 1.0);
    EXPECT_EQ(none.scaleY, 1.0);

    AnimatedImage anim(FourCC("ANMC"), "Hop.amc");
    // One rectangle has no width and the other no height, so each axis is tried with a scale of 0.
    for (const Rect& r : {Rect{10, 20, 10, 30}, Rect{10, 20, 30, 20}}) {
        anim.SetBounds(r);
        // The corner where frame 0 has a solid pixel at natural size, so the miss comes from the
        // empty rectangle.
        const Point p{10, 20};
        EXPECT_FALSE(anim.HitTest(&p));
        Canvas canvas(40, 40, 8);
        EXPECT_TRUE(anim.DrawClipped(canvas.Port(), nullptr, false));
        EXPECT_EQ(canvas.Area(Rect{0, 0, 40, 40}), std::vector<u32>(1600, 0u));
        // Nothing is compared after these calls. Going from scaled back to natural offsets divides
        // by the scale, which is 0 along one axis, and the calls only have to return.
        anim.SetFrameOffset(0, 4, 4);
        anim.OffsetFrame(0, 1, 1);
        Point o;
        anim.GetFrameOffset(&o, 0);
    }

    // A resource that cannot be found leaves an animation without frames. Drawing, mirroring and
    // stepping must all cope with a frame count of 0.
    AnimatedImage missing(FourCC("ANMC"), "Missing.amc");
    EXPECT_EQ(missing.GetFrameCount(), 0u);
    EXPECT_EQ(missing.bounds, (Rect{0, 0, 0, 0}));
    Canvas canvas(4, 4, 8);
    EXPECT_TRUE(missing.DrawClipped(canvas.Port(), nullptr, false));
    missing.Mirror();
    missing.NextFrame();
    EXPECT_EQ(missing.GetFrameRect(-1)->right, 0);
}

TEST_F(AnimatedImageTest, RunLengthFramesDrawFromTheSharedPool) {
    AnimationSpec spec;
    // The two frames differ in their values and in their x, so drawing frame 1 with the data or
    // offset of frame 0 would show up.
    for (u8 first : {1, 30}) {
        AnimationFrameSpec f;
        f.image = Numbered(6, 3, first);
        f.image.At(2, 1) = 0;  // hidden
        f.format = 4;
        f.x = first == 1 ? 0 : 2;
        spec.frames.push_back(f);
    }
    PackedAnimation packed = PackAnimation(spec);
    // Stops the test here on a packing error, as the rest depends on the packed bytes.
    ASSERT_TRUE(packed.error.empty()) << packed.error;
    AddResource(packed.type, "Coded.amc", packed.bytes);
    AnimatedImage anim(FourCC("ANMC"), "Coded.amc");
    ASSERT_EQ(anim.GetFrameCount(), 2u);
    EXPECT_EQ(anim.animation->GetImage(1)->GetKind(), 2);
    anim.SetFrame(1);
    Canvas canvas(16, 8, 8);
    anim.DrawClipped(canvas.Port(), nullptr, false);
    std::vector<u32> expected(spec.frames[1].image.pixels.begin(), spec.frames[1].image.pixels.end());
    // The hidden pixel is 0 in the picture and the untouched canvas is 0 as well, so one
    // comparison covers drawn and skipped pixels.
    EXPECT_EQ(canvas.Area(Rect{2, 0, 8, 3}), expected);
    // The frame starts at x = 2, so its hidden pixel (2, 1) lies at (4, 1) on the canvas.
    const Point hidden{4, 1}, shown{5, 1};
    EXPECT_FALSE(anim.HitTest(&hidden));
    EXPECT_TRUE(anim.HitTest(&shown));
}

// A frame of eight pixels 1 to 8 at 8 in an animation 20 long, along one axis, drawn
// at a scale along that axis only. Turned across by Mirror() (which moves it to
// 20 - 8 - 8 = 4) or turned down by its own flipped flag with the frame placed at 4,
// it must show its pixels in reverse in its own place: the mirror image of the
// unturned draw (enlarging repeats a source pixel until the carry passes the extent,
// so a doubled frame reads 1 1 1 2 2 ... 8). A hit test must answer true on the
// pixels drawn and false on those left blank; with a hole (pixel 2 clear, the frame
// transparent) the turned frame hits as the mirror image of the unturned one.
TEST_F(AnimatedImageTest, TurnedFramesDrawAndHitInTheirOwnPlaceAtEveryScale) {
    struct Expected {
        double scale;
        int start;  // of the unturned frame; the turned one ends where this starts, mirrored
        std::vector<u32> values;
    };
    // Start is 8 times the scale. At half size every second pixel is left, 1 3 5 7, and the pixel
    // with value 2, the hole, is not among them.
    const Expected table[] = {
        {1.0, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {2.0, 16, {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8}},
        {0.5, 4, {1, 3, 5, 7}},
    };
    // Gives every packed animation a resource name of its own, so each load finds the bytes just
    // added.
    int made = 0;
    // Packs and loads one variant of the line. The picture is 8 x 1 or 1 x 8 with the values 1 to
    // 8, and a hole clears the value 2.
    auto load = [&](bool across, bool turned, u8 format, bool holed) {
        IndexImage line = Numbered(across ? 8 : 1, across ? 1 : 8, 1);
        if (holed) line.pixels[1] = 0;
        AnimationFrameSpec small, whole;
        small.image = line;
        small.format = whole.format = format;
        (across ? small.x : small.y) = (!across && turned) ? 4 : 8;
        if (!across && turned) small.drawFlags |= kImageFlipped;
        if (holed) small.drawFlags |= kImageTransparent;
        // The second frame is never shown. Its length of 20 sets the natural extent, since the
        // small frame alone would end at 16 and change both scale and mirrored place.
        whole.image = IndexImage(across ? 20 : 1, across ? 1 : 20, 60);
        AnimationSpec spec;
        spec.frames = {small, whole};
        PackedAnimation packed = PackAnimation(spec);
        EXPECT_TRUE(packed.error.empty()) << packed.error;
        const std::string name = "Line" + std::to_string(made++) + ".amc";
        AddResource(packed.type, name, packed.bytes);
        auto anim = std::make_unique<AnimatedImage>(FourCC("ANMC"), name.c_str());
        if (across && turned) anim->Mirror();
        return anim;
    };
    for (const Expected& e : table) {
        for (bool across : {true, false}) {
            for (u8 format : {u8(0), u8(4)}) {
                for (bool holed : {false, true}) {
                    SCOPED_TRACE(testing::Message() << (across ? "across" : "down") << " scale " << e.scale
                                                    << " format " << int(format) << (holed ? " holed" : ""));
                    // 20, 40 or 10 pixels. The canvas is 48 long, which leaves room behind the
                    // largest to check that nothing is drawn past the end.
                    const i16 length = i16(20 * e.scale);
                    std::vector<u32> shown[2];
                    std::vector<bool> hit[2];
                    for (bool turned : {false, true}) {
                        auto anim = load(across, turned, format, holed);
                        ASSERT_EQ(anim->GetFrameCount(), 2u);
                        anim->SetBounds(across ? Rect{0, 0, length, 1} : Rect{0, 0, 1, length});
                        anim->SetFrame(0);
                        Canvas canvas(across ? 48 : 1, across ? 1 : 48, 8);
                        ASSERT_TRUE(anim->DrawClipped(canvas.Port(), nullptr, false));
                        // The flag serves as the index: 0 holds the unturned result and 1 the
                        // turned one.
                        shown[turned] = canvas.Area(across ? Rect{0, 0, length, 1} : Rect{0, 0, 1, length});
                        EXPECT_EQ(canvas.Area(across ? Rect{length, 0, 48, 1} : Rect{0, length, 1, 48}),
                                  std::vector<u32>(48 - length, 0u));
                        for (i16 i = 0; i < length; ++i) {
                            const Point p = across ? Point{i, 0} : Point{0, i};
                            hit[turned].push_back(anim->HitTest(&p));
                        }
                    }
                    std::vector<u32> expected(length, 0);
                    for (size_t i = 0; i < e.values.size(); ++i) {
                        // Each screen pixel that repeats the cleared source pixel goes blank too:
                        // at scale 2 the value 2 fills two pixels, so two become 0.
                        expected[e.start + i] = (holed && e.values[i] == 2) ? 0 : e.values[i];
                    }
                    EXPECT_EQ(shown[0], expected);
                    EXPECT_EQ(shown[1], std::vector<u32>(expected.rbegin(), expected.rend())) << "turned";
                    EXPECT_EQ(hit[1], std::vector<bool>(hit[0].rbegin(), hit[0].rend())) << "turned";
                    for (i16 i = 0; i < length; ++i) {
                        const bool inFrame = i >= e.start && i < e.start + int(e.values.size());
                        // With a hole, points inside the frame are checked only by the comparison
                        // of turned and unturned hits above. Everywhere else a hit must match a
                        // drawn pixel exactly.
                        if (!holed || !inFrame) {
                            EXPECT_EQ(hit[0][i], expected[i] != 0) << "at " << i;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(AnimatedImageTest, FrameBlittersReachEveryFrame) {
    AnimatedImage anim(FourCC("ANMC"), "Hop.amc");
    anim.SetFrameBlitterNumber(kBlitter8);
    for (int i : {0, 1, 6}) EXPECT_EQ(anim.animation->GetImage(i)->GetBlitter(), GetBlitter(kBlitter8));
    // A run-length blitter would misread these plain frames: they keep their own.
    anim.SetFrameBlitterNumber(kBlitterRleBlended);
    for (int i : {0, 1, 6}) EXPECT_EQ(anim.animation->GetImage(i)->GetBlitter(), GetBlitter(kBlitter8));
}

// A frame that draws itself: notes where, and answers pixels from the block's rows.
class SelfDrawnFrame : public RleImage {
  public:
    explicit SelfDrawnFrame(void* block, std::vector<Point>* draws) : RleImage(block), draws_(draws) {}
    // Only notes the corner it is given and touches no pixels, so the list shows how often and
    // where the animation asked for a drawing.
    bool Draw(DrawPort*, i16 x, i16 y, const Rect*) override {
        draws_->push_back(Point{x, y});
        return true;
    }
    // The point is counted from the frame's own corner in unscaled pixels and must lie inside the
    // frame, because the index is not checked. Hit tests on the animation get their answer from
    // here.
    i16 GetPixel(const Point* p, u8* value) override {
        *value = data[p->y * width + p->x];  // plain rows of the packer's frames
        return 0;
    }

  private:
    std::vector<Point>* draws_;
};

class SelfDrawnAnimation : public RleAnimatedImage {
  public:
    // Loading calls MakeFrameImage. It has to happen in this body, where the override is in effect
    // and made and draws are set up; during the base constructor the call would reach the base's
    // version.
    explicit SelfDrawnAnimation(const char* name) { LoadResource(FourCC("ANMC"), name); }
    Image* MakeFrameImage(const RleBlockExtent& frame) override {
        // Counts the calls, which shows that repeats and frames without a picture do not ask for
        // an image.
        ++made;
        return new SelfDrawnFrame(frame.block, &draws);
    }
    int made = 0;
    std::vector<Point> draws;
};

TEST_F(AnimatedImageTest, SubclassesMakeTheirOwnFrameImages) {
    SelfDrawnAnimation anim("Hop.amc");
    EXPECT_EQ(anim.made, 3) << "one image per frame with data of its own";
    EXPECT_EQ(anim.bounds, (Rect{10, 20, 17, 25}));
    anim.SetFrame(6);
    const Point clear{11, 21}, solid{12, 21};
    EXPECT_FALSE(anim.HitTest(&clear));
    EXPECT_TRUE(anim.HitTest(&solid));
    anim.SetBounds(Rect{10, 20, 24, 30});
    Canvas canvas(40, 40, 8);
    anim.DrawClipped(canvas.Port(), nullptr, false);
    // Frame 6 has the offset (1, 1), which at scale 2 becomes (2, 2) from the corner (10, 20). The
    // single entry shows that only the current frame is drawn.
    EXPECT_EQ(anim.draws, (std::vector<Point>{{12, 22}})) << "at the scaled frame's corner, unscaled";
}

}  // namespace
