// The cave's pictures as the test set holds them, placed as the screens place them:
// what a press finds at the entrance, the close-up's slots and buttons, the maze's
// creatures, gem and turn bridge, and the scene's water and bird once they start.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/display/ImageSet.h"
#include "engine/display/ResourceImage.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "tests/data/DataSetFixture.h"

namespace {

const u32 kAnmc = FourCC("ANMC");
const char* const kColours[4] = {"Green", "Yellow", "Orange", "Red"};
const Rect kCaveMouth{250, 200, 370, 405};
const Rect kCloseUpDoor{157, 190, 458, 480};
const Rect kVisorWindow{151, 73, 488, 453};
constexpr i16 kMazeDrop = 15;

std::string Show(const Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

bool Inside(const Rect& inner, const Rect& outer) {
    Rect both;
    UnionRect(&inner, &outer, &both);
    return both == outer;
}

Rect Moved(Rect r, i16 dx, i16 dy) {
    return {i16(r.left + dx), i16(r.top + dy), i16(r.right + dx), i16(r.bottom + dy)};
}

// Every frame's rectangle, moved as the screen moves the picture after loading.
std::vector<Rect> Frames(const std::string& name, i16 dx = 0, i16 dy = 0) {
    AnimatedImage image(kAnmc, name.c_str());
    std::vector<Rect> frames;
    for (u32 i = 0; i < image.GetFrameCount(); ++i) frames.push_back(Moved(*image.GetFrameRect(i32(i)), dx, dy));
    EXPECT_FALSE(frames.empty()) << name;
    return frames;
}

Rect Bitmap(const std::string& name, u32 type = FourCC("BMPC")) {
    DrawableImage image(type, name.c_str());
    return *image.GetBounds();
}

class CaveArtTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        Serve(TestSetFolder());
    }
};

// A press goes to the door selectors, then the doors and their lights, glows and
// relics, and only then to the cave mouth: nothing of a door may lie over the mouth.
TEST_F(CaveArtTest, TheEntranceDoorsLeaveTheCaveMouthFreeAndKeepTheirPartsInTheirColumn) {
    std::vector<Rect> doors;
    for (int d = 0; d < 4; ++d) {
        const std::string n = std::to_string(d + 1), c = kColours[d];
        const Rect door = Frames("CV_Ent_Door" + n + ".amc")[0];
        for (const Rect& other : doors) EXPECT_FALSE(RectsOverlap(&door, &other)) << "door " << d;
        doors.push_back(door);
        std::vector<std::pair<std::string, Rect>> parts = {{"doorway glow", Bitmap("CV_DR_Glow0" + n + ".bmc")},
                                                           {"relic", Bitmap("CV_" + c + "_Relic.bmc")},
                                                           {"eyes", Bitmap("CV_Eye_Glows_0" + n + ".bmc")}};
        for (const Rect& r : Frames("CV_Ent_Door" + n + ".amc")) parts.push_back({"closed door", r});
        for (const Rect& r : Frames("CV_" + c + "Door_Slide.amc")) parts.push_back({"slide", r});
        const std::vector<Rect> lights = Frames("CV_Ent_" + c + "_lit.amc");
        ASSERT_EQ(lights.size(), 10u);
        for (u32 l = 0; l < lights.size(); ++l) {
            parts.push_back({"light " + std::to_string(l), lights[l]});
            if (l > 0) {
                EXPECT_GE(lights[l].left, lights[l - 1].right) << c << ": light l stands right of light l - 1";
            }
        }
        for (const auto& [what, r] : parts) {
            SCOPED_TRACE(c + " " + what + " " + Show(r));
            EXPECT_FALSE(RectsOverlap(&r, &kCaveMouth));
            EXPECT_TRUE(r.left >= door.left && r.right <= door.right) << "within its door's column " << Show(door);
        }
        // The top glow's frame d lights the chosen door d from above.
        const Rect glow = Frames("CV_TopGlows.amc").at(u32(d));
        EXPECT_TRUE(glow.left >= door.left && glow.right <= door.right && glow.bottom <= lights[0].top)
            << "top glow " << d << " " << Show(glow);
    }
}

// The entrance's introduction points at the doors and their lights, the maze's at
// the clue list, then the compass and the map.
TEST_F(CaveArtTest, TheIntroGlowsRingWhatTheirLinesPointAt) {
    const std::vector<Rect> glows = Frames("CV_Intro_Glows.amc");
    ASSERT_EQ(glows.size(), 3u);
    for (int d = 0; d < 4; ++d) {
        const std::string c = kColours[d];
        std::vector<Rect> parts = Frames("CV_Ent_" + c + "_lit.amc");
        parts.push_back(Frames("CV_Ent_Door" + std::to_string(d + 1) + ".amc")[0]);
        for (const Rect& r : parts) EXPECT_TRUE(Inside(r, glows[0])) << c << " " << Show(r);
    }
    EXPECT_TRUE(Inside(Rect{8, 117, 135, 405}, glows[1])) << "the clue list";
    EXPECT_TRUE(Inside(Rect{482, 33, 612, 202}, glows[2])) << "the compass";
    EXPECT_TRUE(Inside(Rect{505, 185, 626, 402}, glows[2])) << "the map";
}

TEST_F(CaveArtTest, TheSelectedMarkRingsTheChosenDoorsSelector) {
    const std::vector<Rect> selectors = Frames("CV_Lev_Selection.amc");
    const std::vector<Rect> marks = Frames("CV_Lev_Selected.amc");
    ASSERT_EQ(selectors.size(), 4u);
    ASSERT_EQ(marks.size(), 4u);
    for (u32 d = 0; d < 4; ++d) {
        EXPECT_TRUE(Inside(selectors[d], marks[d])) << "door " << d;
        for (u32 e = 0; e < d; ++e) EXPECT_FALSE(RectsOverlap(&selectors[d], &selectors[e])) << d << " and " << e;
    }
}

// The close-up's help and clicks find slots inside the door, the back button in its
// corner; each door's eyes are frame door of one strip, at their place on the screen.
TEST_F(CaveArtTest, TheCloseUpSlotsEyesAndBackButtonStandWhereTheScreenLooks) {
    for (const char* c : kColours) {
        const std::vector<Rect> slots = Frames(std::string("CV_") + c + "_CU.amc");
        ASSERT_EQ(slots.size(), 10u);
        for (u32 i = 0; i < slots.size(); ++i) {
            EXPECT_TRUE(Inside(slots[i], kCloseUpDoor)) << c << " slot " << i << " " << Show(slots[i]);
            for (u32 j = 0; j < i; ++j) EXPECT_FALSE(RectsOverlap(&slots[i], &slots[j])) << c << " " << i << " " << j;
        }
        EXPECT_EQ(Bitmap(std::string("CV_") + c + "_GemDoor.bmc"), (Rect{0, 0, 640, 480}));
    }
    for (const Rect& eyes : Frames("CV_CU_Eye_glows.amc")) EXPECT_TRUE(Inside(eyes, kCloseUpDoor)) << Show(eyes);
    for (const Rect& back : Frames("CV_CU_BackButton.amc")) EXPECT_EQ(back, (Rect{545, 420, 640, 480}));
}

// A turn moves the bridge half a screen either way; it must fill the gap between the
// old view's window and the new one's, and cover neither.
TEST_F(CaveArtTest, TheTurnBridgeFillsTheGapBetweenTwoWindowsSideBySide) {
    const Rect bridge = Frames("CV_Connector.amc").at(0);
    for (const i16 side : {i16(1), i16(-1)}) {
        const Rect moved = Moved(bridge, i16(side * 320), 0);
        const Rect next = Moved(kVisorWindow, i16(side * 640), 0);
        const Rect& leftWindow = side > 0 ? kVisorWindow : next;
        const Rect& rightWindow = side > 0 ? next : kVisorWindow;
        EXPECT_EQ(moved.left, leftWindow.right) << (side > 0 ? "right turn" : "left turn");
        EXPECT_EQ(moved.right, rightWindow.left) << (side > 0 ? "right turn" : "left turn");
        EXPECT_EQ(moved.top, kVisorWindow.top);
        EXPECT_EQ(moved.bottom, kVisorWindow.bottom);
    }
}

// The maze moves these pictures 15 pixels down after loading.
TEST_F(CaveArtTest, TheMazesButtonGemMagicAndPedestalLandWhereTheViewShowsThem) {
    for (const Rect& back : Frames("CV_BackButton.amc", 0, kMazeDrop)) {
        EXPECT_TRUE(Inside(back, Rect{0, 405, 151, 480})) << "below the clue panel, left of the window " << Show(back);
    }
    // The view stands the gem with its bottom centre at (332, 248).
    for (const char* c : kColours) {
        for (const Rect& magic : Frames(std::string("CV_") + c + "_Magic.amc", 0, kMazeDrop)) {
            EXPECT_EQ((magic.left + magic.right) / 2, 332) << c << " " << Show(magic);
            EXPECT_LT(magic.top, 208) << c;
            EXPECT_GT(magic.bottom, 248) << c;
        }
    }
    const Rect pedestal = Moved(Bitmap("CV_Pedistal.bmc"), 0, kMazeDrop);
    EXPECT_EQ(pedestal.top, 248) << Show(pedestal);
    EXPECT_EQ((pedestal.left + pedestal.right) / 2, 332) << Show(pedestal);
}

// A row's members are all drawn from frame 0's place, on the door they live on.
TEST_F(CaveArtTest, CreatureRowsShareTheirDoorsRectangleAndFloorCreaturesCrossTheirDepthsFloor) {
    for (const auto& [row, door] :
         {std::pair{"CV_LizardsAndBugs.amc", "CV_Door1.amc"}, std::pair{"CV_Spiders.amc", "CV_Door2.amc"}}) {
        const Rect at = Frames(door)[0];
        for (const Rect& r : Frames(row)) EXPECT_EQ(r, at) << row;
    }
    // Depth d's floor lies between the bottom of its opening (a door there fills it)
    // and the bottom of the opening before it.
    const std::vector<Rect> tunnel = Frames("CV_Tunnel1.amc", 0, kMazeDrop);
    const std::vector<Rect> openings = Frames("CV_Door1.amc", 0, kMazeDrop);
    for (const char* kind : {"cv_bug", "cv_wobbin"}) {
        for (u32 n = 1; n <= 4; ++n) {
            const std::string name = kind + std::to_string(n) + ".amc";
            const u32 d = n - 1;
            for (const Rect& r : Frames(name, 0, n == 4 ? 5 : 0)) {
                SCOPED_TRACE(name + " " + Show(r));
                EXPECT_GE(r.top, openings[d].bottom);
                EXPECT_LE(r.bottom, tunnel[d].bottom);
                EXPECT_TRUE(r.left >= openings[d].left && r.right <= openings[d].right);
            }
            // The maze blends them over the floor: without alpha codes in their rows
            // the blended blitter draws them as solid boxes.
            AnimatedImage image(kAnmc, name.c_str());
            ASSERT_NE(image.animation, nullptr) << name;
            for (u32 i = 0; i < image.GetFrameCount(); ++i) {
                auto* frame = dynamic_cast<ResourceImage*>(image.animation->GetImage(i32(i)));
                ASSERT_TRUE(frame && frame->rle.header) << name << " frame " << i;
                EXPECT_TRUE(HasAlphaCodes(frame->rle.header->format)) << name << " frame " << i;
            }
        }
    }
}

// The pan moves the picture 2 pixels a step; the bird starts at the first step whose
// right edge is below 940, the water below 800. Both must be in sight then.
TEST_F(CaveArtTest, TheScenesWaterAndBirdAreInSightWhenTheyStart) {
    const Rect picture = Bitmap("CV_Establish.bmc", FourCC("BMPX"));
    const i16 width = i16(picture.right - picture.left);
    const Rect screen{0, 0, 640, 480};
    for (const auto& [name, below] : {std::pair{"CV_Zaffo.amc", 940}, std::pair{"CV_Est_Water.amc", 800}}) {
        i16 right = width;
        while (right >= below) right = i16(right - 2);
        for (const Rect& r : Frames(name, i16(right - width), 0)) EXPECT_TRUE(Inside(r, screen)) << name << Show(r);
    }
}

}  // namespace
