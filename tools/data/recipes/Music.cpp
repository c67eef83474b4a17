// The band room of the music activity: its establishing scene, the sub-screens, the
// keyboard and chords, the band and the printed sheets, with the sounds and songs of
// MusicSounds and MusicSongs. Placeholder art: shapes with a label naming each
// picture and frame.
#include <string>

#include "game/music/tables/SongTables.h"
#include "game/music/tables/StaffTables.h"
#include "tools/data/lib/DataBuild.h"
#include "tools/data/recipes/MusicSongs.h"
#include "tools/data/recipes/MusicSounds.h"
#include "tools/data/recipes/Recipes.h"

namespace {

// The palette indexes that the pictures here are drawn with. MusicPalette fills the same indexes
// in each palette, so one drawing routine works under any of them. The song sheets use kInk and
// kLine with these same values, so a change here has to be made there too.
constexpr u8 kInk = 10, kLight = 11, kBody = 12, kShadow = 13, kAccent = 14, kLine = 247;
constexpr u8 kRamp = 20;  // the shared glow palette's ramp, bright to faint

// Derives a full set of drawing colours from one body colour. The light and shadow tones are mixes
// of it with white and black, while ink, accent, staff line, glow ramp and note colours are the
// same in each palette.
DataPalette MusicPalette(const std::string& name, Rgb body) {
    DataPalette p(name);
    p.Set(kInk, {16, 16, 24});
    p.Set(kLight, Mix(body, {255, 255, 255}, 0.6));
    p.Set(kBody, body);
    p.Set(kShadow, Mix(body, {0, 0, 0}, 0.6));
    p.Set(kAccent, {255, 220, 80});
    p.Set(kLine, {20, 20, 30});
    p.Set(43, {30, 30, 40});
    // Eight entries from index 20. The glows of this recipe reach no further than kRamp + 5.
    p.Ramp(kRamp, 8, {255, 240, 150}, {200, 120, 20});
    const Rgb notes[kNoteCount] = {{255, 60, 60},  {255, 150, 40}, {250, 230, 40}, {90, 220, 60},   {40, 200, 200},
                                   {60, 120, 255}, {160, 80, 255}, {255, 80, 200}, {120, 255, 170}, {255, 170, 170}};
    // The note colours do not depend on the body colour, so a note looks the same on the keyboard
    // and on a printed sheet.
    for (i16 n = 0; n < kNoteCount; ++n) p.Set(kNoteColours[n], notes[n]);
    return p;
}

// A labelled box standing for a picture, one frame of it.
Canvas Placeholder(DataBuild& data, i16 w, i16 h, const std::string& label, u8 fill) {
    // The sizes are signed and are cast to unsigned here, so both have to be positive: a negative
    // width would turn into a huge one.
    Canvas c{u32(w), u32(h)};
    c.Fill(c.Bounds(), fill);
    c.Frame(c.Bounds(), kInk);
    c.Label(data.LabelFont("Label12.fnt"), label, c.Bounds(), kInk);
    return c;
}

// An animation of `count` labelled frames at one place; the frame number is drawn on
// each so that no two are alike.
void AddFigure(DataBuild& data, const std::string& name, u32 count, Rect at, const DataPalette& palette,
               const std::string& label) {
    std::vector<AnimFrame> frames;
    // Right and bottom lie just outside the picture, so the plain difference is the size: 440 to
    // 510 is 70 px wide.
    const i16 w = i16(at.right - at.left), h = i16(at.bottom - at.top);
    for (u32 f = 0; f < count; ++f) {
        Canvas c = Placeholder(data, w, h, label + " " + std::to_string(f), f % 2 ? kLight : kBody);
        // A bar along the bottom shows how far the animation has run. With w = 70 and 108 frames,
        // frame 0 ends at 2 + 66 * 1 / 108 = 2, which is still empty, and frame 107 ends at 68, 2
        // px short of the edge.
        c.Fill({2, i16(h - 4), i16(2 + (w - 4) * i32(f + 1) / i32(count)), i16(h - 2)}, kAccent);
        frames.push_back({c, at.left, at.top});
    }
    data.AddAnimation(name, frames, palette);
}

// A button's faces: normal, pressed, disabled, then (`lit`) the lit pressed and
// disabled ones.
void AddButton(DataBuild& data, const std::string& name, Rect at, const DataPalette& palette, const std::string& label,
               bool lit = false) {
    std::vector<AnimFrame> frames;
    const i16 w = i16(at.right - at.left), h = i16(at.bottom - at.top);
    // One fill for each face, in frame order. The last two entries are reached only when `lit` is
    // set.
    const u8 fills[5] = {kBody, kShadow, kInk, kAccent, kShadow};
    for (u32 f = 0; f < (lit ? 5u : 3u); ++f) {
        Canvas c{u32(w), u32(h)};
        c.Oval(c.Bounds(), kInk);
        // The inner oval is 2 px smaller on each side, so the ink oval below it remains visible as
        // a rim.
        c.Oval({2, 2, i16(w - 2), i16(h - 2)}, fills[f]);
        // The lit disabled face has the same fill as the pressed one, and this frame is what tells
        // them apart.
        if (f == 4) c.Frame({4, 4, i16(w - 4), i16(h - 4)}, kAccent);
        // Ink is readable on the body and accent fills only. The disabled face is itself filled
        // with ink, so its label has to be light.
        c.Label(data.LabelFont("Label12.fnt"), label, c.Bounds(),
                fills[f] == kBody || fills[f] == kAccent ? kInk : kLight);
        frames.push_back({c, at.left, at.top});
    }
    data.AddAnimation(name, frames, palette);
}

// The rectangle gives both the size and the place of the picture. One that starts at (0, 0), such
// as the eraser's, therefore has only its size to say.
void AddBox(DataBuild& data, const std::string& name, Rect at, const DataPalette& palette, const std::string& label,
            u8 fill = kBody) {
    data.AddBitmap("BMPC", name, Placeholder(data, i16(at.right - at.left), i16(at.bottom - at.top), label, fill),
                   palette, at.left, at.top);
}

// Places of the band room.
constexpr Rect kModeArea{40, 150, 430, 345};
// The instrument pictures, which the screen places at (509, 323).
constexpr Rect kInstrumentsArea{509, 323, 629, 403};
constexpr Rect kBack1{216, 302, 264, 338};
constexpr Rect kHint{60, 300, 104, 340};
// Three buttons 36 px wide with 4 px between them. The introduction's recorder ring runs from the
// left of kPlay to the right of kStop, so these two must stay the outer ones.
constexpr Rect kPlay{290, 302, 326, 338}, kRec{330, 302, 366, 338}, kStop{370, 302, 406, 338};
// Overlaps kStop between x 380 and 406, so the two buttons cannot be shown side by side.
constexpr Rect kFreePlay{380, 300, 424, 340};
constexpr Rect kPrint{100, 236, 160, 276}, kReplay{190, 236, 250, 276}, kSing{280, 236, 340, 276};
// The keys are 38 px wide at a step of 40, which leaves a 2 px gap between neighbours.
constexpr i16 kKeyLeft = 24, kKeyTop = 384, kKeyStep = 40;
constexpr i16 kChordTop = 352;
// Must enclose each KeyRect and ChordRect, because the lit keyboard is drawn relative to this
// corner. The last key ends at x 422 and the last chord at 428, inside the right edge of 432.
constexpr Rect kKeyboard{16, 348, 432, 470};
constexpr Rect kThumbFace{0, 0, 50, 44};
// Where the screen sets the eight thumbnails of a level (it moves the faces there).
constexpr i16 kThumbX[8] = {73, 76, 131, 173, 236, 277, 332, 336};
// Pairs with kThumbX by index. AddIntroGlows relies on the arrangement: 0 is leftmost, 3 is at the
// top, 6 at the bottom and 7 rightmost.
constexpr i16 kThumbY[8] = {195, 249, 218, 177, 177, 218, 249, 195};

// The place of a key on the screen, by note index: note 9 starts at 24 + 40 * 9 = 384 and ends at
// 422.
Rect KeyRect(i16 note) { return {i16(kKeyLeft + kKeyStep * note), kKeyTop, i16(kKeyLeft + kKeyStep * note + 38), 466}; }
// The chords lie in a row above the keys, 64 px wide with gaps of 4 px: chord 5 runs from x 364 to
// 428, and all of them end 6 px above the keys.
Rect ChordRect(i16 chord) { return {i16(kKeyLeft + 68 * chord), kChordTop, i16(kKeyLeft + 68 * chord + 64), 378}; }
// The face hangs 7 px left of and 2 px above its table entry: thumbnail 0 at (73, 195) covers (66,
// 193) to (116, 237). p must be below 8.
Rect ThumbRect(u32 p) {
    const i16 x = i16(kThumbX[p] - 7), y = i16(kThumbY[p] - 2);
    return {x, y, i16(x + kThumbFace.right), i16(y + kThumbFace.bottom)};
}

// The five staff lines, curved through the note centres at each staff position (the
// staff draws its own bar line).
void DrawStaffLines(Canvas& c, Point origin) {
    // Each line is the same curve shifted down or up by its offset, so the five stay parallel
    // however the staff bends.
    for (i16 offset : kStaffLineOffsets) {
        // Each segment joins a position to the next one, so the loop stops one short of the last.
        for (u32 p = 0; p + 1 < kStaffPositions; ++p) {
            // The staff tables hold screen coordinates. Subtracting the origin moves them into the
            // canvas, whose corner is not the screen's.
            const Point a{i16(kStaffX[p] - origin.x), i16(kStaffY[p] + offset - origin.y)};
            const Point b{i16(kStaffX[p + 1] - origin.x), i16(kStaffY[p + 1] + offset - origin.y)};
            c.Line(a, b, kLine);
        }
    }
}

// Draws the pictures of the sub-screens, which all fill the same area of the room. Each is paired
// with the palette that its buttons also use or, for the Solved picture, with the one shared by
// the index and scale.
void AddModePictures(DataBuild& data, const DataPalette& screens, const DataPalette& screen) {
    const Point origin{kModeArea.left, kModeArea.top};
    const i16 w = i16(kModeArea.right - kModeArea.left), h = i16(kModeArea.bottom - kModeArea.top);
    const std::pair<const char*, const DataPalette*> pictures[] = {{"MU_Screen_Index.bmc", &screens},
                                                                   {"MU_Screen_Scale.bmc", &screens},
                                                                   {"MU_Screen_Solved.bmc", &screens},
                                                                   {"MU_Screen_Sing.bmc", &screen},
                                                                   {"MU_Screen_Free.bmc", &screen}};
    for (const auto& [name, palette] : pictures) {
        Canvas c{u32(w), u32(h)};
        c.Fill(c.Bounds(), kLight);
        c.Frame(c.Bounds(), kInk);
        c.Label(data.LabelFont("Label12.fnt"), name, {4, 4, i16(w - 4), 20}, kShadow, 0);
        // The name is a character pointer, and comparing it with a literal would compare
        // addresses. The string makes the test below compare the text.
        const std::string n = name;
        if (n == "MU_Screen_Scale.bmc" || n == "MU_Screen_Free.bmc") DrawStaffLines(c, origin);
        data.AddBitmap("BMPC", name, c, *palette, origin.x, origin.y);
    }
}

// Makes the pieces laid over the index picture. The thumbnail parts stay at (0, 0) because the
// screen moves them, while the level and free play buttons carry their final places.
void AddIndexParts(DataBuild& data, const DataPalette& index, const DataPalette& screens) {
    const char* faces[4] = {"MU_GameSel_Grn.amc", "MU_GameSel_Yel.amc", "MU_GameSel_Orn.amc", "MU_GameSel_Red.amc"};
    for (u32 level = 0; level < 4; ++level) AddButton(data, faces[level], kThumbFace, index, "Song");
    AddFigure(data, "MU_QMark.amc", 2, {0, 0, 20, 24}, index, "?");
    AddBox(data, "MU_Thumb_Solved.bmc", {0, 0, 24, 24}, index, "ok", kAccent);
    // The glow frames a thumbnail's face from 2 px left and 7 px above.
    Canvas glow{u32(kThumbFace.right + 4), u32(kThumbFace.bottom + 14)};
    // The canvas is 54 by 58 px, which leaves 2 px on either side of the 50 by 44 face and 7 px
    // above and below it. The ramp steps run from faint to bright here, the reverse of the
    // introduction's rings.
    glow.Glow(glow.Bounds(), {u8(kRamp + 5), u8(kRamp + 4), u8(kRamp + 3), u8(kRamp + 2)});
    data.AddBitmap("BMPC", "MU_ThumbGlow.bmc", glow, index);
    std::vector<AnimFrame> select, selected;
    // Frame i of both animations belongs to level i, though the label shows i + 1.
    for (i16 i = 0; i < 4; ++i) {
        const Rect at{i16(60 + 30 * i), 310, i16(86 + 30 * i), 336};
        select.push_back({Placeholder(data, 26, 26, std::to_string(i + 1), kBody), at.left, at.top});
        // The ring is 2 px larger than the button on each side. At a step of 30 px it just meets
        // the ring of the next level: the first spans x 58 to 88 and the second starts at 88.
        Canvas ring(30, 30);
        ring.Glow(ring.Bounds(), {kAccent, kAccent});
        selected.push_back({ring, i16(at.left - 2), i16(at.top - 2)});
    }
    data.AddAnimation("MU_Level_Select.amc", select, index);
    data.AddAnimation("MU_Level_Selected.amc", selected, index);
    // Large enough to lie behind all four level buttons and their rings, which span x 58 to 178
    // and y 308 to 338.
    AddBox(data, "Mu_Level_Cover.bmc", {55, 305, 180, 341}, screens, "", kShadow);
    AddButton(data, "MU_Freeplay.amc", kFreePlay, screens, "Free");
}

// Each button is drawn in the palette of the sub-screen it belongs to: solved for the Solved page,
// screens for the hint, screen for the recorder.
void AddSubScreenButtons(DataBuild& data, const DataPalette& screens, const DataPalette& solved,
                         const DataPalette& screen) {
    AddButton(data, "MU_Solved_Print.amc", kPrint, solved, "Print");
    AddButton(data, "MU_Solved_Replay.amc", kReplay, solved, "Replay");
    AddButton(data, "MU_Solved_Sing.amc", kSing, solved, "Sing");
    AddButton(data, "MU_Solved_Back.amc", kBack1, solved, "Back");
    AddButton(data, "MU_Hint.amc", kHint, screens, "Hint");
    // Play and Rec get the two extra lit faces and so have five frames. Stop has only three, so a
    // lit frame number must not be used on it.
    AddButton(data, "Mu_FP_Play.amc", kPlay, screen, "Play", true);
    AddButton(data, "Mu_FP_Rec.amc", kRec, screen, "Rec", true);
    AddButton(data, "Mu_FP_Stop.amc", kStop, screen, "Stop");
    AddFigure(data, "MU_Wave.amc", 16, {180, 226, 300, 290}, screens, "Wave");
}

void AddKeyboard(DataBuild& data, const DataPalette& keyboard, const DataPalette& keys) {
    // The whole keyboard lit: each key and chord picture hides while it sounds.
    const Point origin{kKeyboard.left, kKeyboard.top};
    Canvas board(u32(kKeyboard.right - kKeyboard.left), u32(kKeyboard.bottom - kKeyboard.top));
    board.Fill(board.Bounds(), kShadow);
    for (i16 n = 0; n < kNoteCount; ++n) {
        Rect r = KeyRect(n);
        // From screen to board coordinates: key 0 at (24, 384) lands at (8, 36) on a board whose
        // corner is (16, 348).
        r = {i16(r.left - origin.x), i16(r.top - origin.y), i16(r.right - origin.x), i16(r.bottom - origin.y)};
        board.Fill(r, kNoteColours[n]);
    }
    for (i16 c = 0; c < kChordCount; ++c) {
        Rect r = ChordRect(c);
        board.Fill({i16(r.left - origin.x), i16(r.top - origin.y), i16(r.right - origin.x), i16(r.bottom - origin.y)},
                   kAccent);
    }
    data.AddBitmap("BMPC", "Mu_Keyboard.bmc", board, keyboard, origin.x, origin.y);
    // In the order of the note indexes, since the same n picks the name, the place and the letter.
    const char* keyNames[kNoteCount] = {"Mu_AKey.bmc", "Mu_BKey.bmc", "Mu_CKey.bmc",  "Mu_DKey.bmc",  "Mu_EKey.bmc",
                                        "Mu_FKey.bmc", "Mu_GKey.bmc", "Mu_A2Key.bmc", "Mu_B2Key.bmc", "Mu_C2Key.bmc"};
    for (i16 n = 0; n < kNoteCount; ++n) {
        const std::string letter(1, NoteLetter(n));
        // The notes from kNoteA2 upward repeat the letters of the lower ones, so an apostrophe
        // sets them apart.
        AddBox(data, keyNames[n], KeyRect(n), keys, n >= kNoteA2 ? letter + "'" : letter, kLight);
    }
    // In the order of the chord indexes. The labels below follow the same order.
    const char* chordNames[kChordCount] = {"Mu_CChord.bmc",  "Mu_FChord.bmc",  "Mu_GChord.bmc",
                                           "Mu_AMChord.bmc", "Mu_DMChord.bmc", "Mu_EMChord.bmc"};
    const char* chordLabels[kChordCount] = {"C", "F", "G", "Am", "Dm", "Em"};
    for (i16 c = 0; c < kChordCount; ++c) AddBox(data, chordNames[c], ChordRect(c), keys, chordLabels[c], kLight);
}

void AddBandRoom(DataBuild& data, const DataPalette& background, const DataPalette& cover, const DataPalette& backlight,
                 const DataPalette& instruments) {
    Canvas room(640, 480);
    // The gradient covers the whole canvas, so it has to come before the openings are cleared or
    // it would fill them again.
    room.Gradient(room.Bounds(), {kShadow, kBody, kLight});
    room.Label(data.LabelFont("Label16.fnt"), "Band room", {440, 8, 630, 30}, kInk);
    // The sub-screens and the instruments lie under the room: it is open over them.
    room.Clear(kModeArea);
    room.Clear(kInstrumentsArea);
    data.AddBitmap("BMPC", "Mu_Background.bmc", room, background);
    AddBox(data, "Mu_Band_Cover.bmc", {430, 292, 640, 312}, cover, "Band cover", kShadow);
    AddBox(data, "MU_Backlight.bmc", {10, 40, 200, 70}, backlight, "Backlight", kLight);
    AddBox(data, "MU_Eraser.bmc", {0, 0, 36, 46}, background, "Eraser", kLight);
    AddFigure(data, "Mu_Band1.amc", 108, {440, 120, 510, 290}, background, "Band 1");
    AddFigure(data, "Mu_Band2.amc", 61, {505, 110, 575, 290}, background, "Band 2");
    AddFigure(data, "Mu_Band3.amc", 95, {570, 120, 638, 290}, background, "Band 3");
    AddFigure(data, "Mu_Tip.amc", 133, {500, 30, 580, 100}, background, "Tip");
    // Has as many frames as the tip itself, so that both can step together. It is just as wide and
    // begins at y 100, where the tip's picture ends.
    AddFigure(data, "Mu_TipShadow.amc", 133, {505, 100, 585, 116}, background, "Tip shadow");
    AddFigure(data, "Mu_Skiv.amc", 158, {446, 310, 502, 440}, background, "Skiv");
    AddFigure(data, "Mu_SkivB.amc", 3, {456, 320, 492, 350}, background, "Mouth");
    AddFigure(data, "Mu_SkivC.amc", 14, {446, 440, 502, 470}, background, "Extra");
    AddFigure(data, "MU_PellorA.amc", 24, {220, 20, 300, 130}, background, "Pellor A");
    AddFigure(data, "MU_PellorB.amc", 8, {310, 40, 370, 130}, background, "Pellor B");
    data.AddText("ASEQ", "MU_PellorA.seq");
    // 17 frames, as many as there are timbres in AddInstruments.
    AddFigure(data, "Mu_Instruments.amc", 17, kInstrumentsArea, instruments, "Instrument");
    AddFigure(data, "Mu_Inst_Sel.amc", 2, {509, 406, 629, 430}, background, "Next");
}

// Rings around what the introduction points at: 0 the thumbnails, 1 the staff, 2 the
// recorder, 3 the keyboard, 4 the hint button, 5 the Solved back button, 6 the print
// button, 7 the sing button, 8 the replay button.
void AddIntroGlows(DataBuild& data, const DataPalette& glows) {
    // Takes each edge from the thumbnail that lies furthest out on that side, which gives (66,
    // 175) to (379, 291).
    const Rect thumbs{ThumbRect(0).left, ThumbRect(3).top, ThumbRect(7).right, ThumbRect(6).bottom};
    const Rect staff{i16(kStaffX[0] - 12), i16(kStaffY[3] - 30), i16(kStaffX[9] + 12), i16(kStaffY[9] + 74)};
    const Rect recorder{kPlay.left, kPlay.top, kStop.right, kStop.bottom};
    // The position in this list is the frame number, so a new target belongs at the end: one put
    // in earlier would shift the frames after it.
    const Rect targets[9] = {thumbs, staff, recorder, kKeyboard, kHint, kBack1, kPrint, kSing, kReplay};
    constexpr i16 kMargin = 6;
    std::vector<AnimFrame> frames;
    for (const Rect& r : targets) {
        // The margin is added on both sides: the 44 by 40 hint button gets a ring of 56 by 52 px
        // placed at (54, 294), 6 px up and left of it.
        Canvas ring{u32(r.right - r.left + 2 * kMargin), u32(r.bottom - r.top + 2 * kMargin)};
        ring.Glow(ring.Bounds(), {kRamp, u8(kRamp + 1), u8(kRamp + 2), u8(kRamp + 3), u8(kRamp + 4), u8(kRamp + 5)});
        frames.push_back({ring, i16(r.left - kMargin), i16(r.top - kMargin)});
    }
    data.AddAnimation("MU_Intro_Glows.amc", frames, glows);
}

// Adds the scene outside the room with two palettes of its own, one for the still backdrop and one
// shared by all the characters.
void AddEstablishingScene(DataBuild& data) {
    const DataPalette scene = MusicPalette("MU_Establish.act", {60, 50, 120});
    const DataPalette characters = MusicPalette("MU_Est_anim.act", {200, 120, 60});
    data.AddPalette(scene);
    data.AddPalette(characters);
    Canvas c(640, 480);
    c.Gradient(c.Bounds(), {kShadow, kBody, kLight});
    c.Label(data.LabelFont("Label16.fnt"), "Outside the band room", {0, 10, 640, 40}, kInk);
    data.AddBitmap("BMPC", "MU_Establish.bmc", c, scene);
    struct Character {
        const char* name;
        u32 frames;
        Rect at;
        const char* label;
    };
    // The frame count and the rectangle of each character feed AddFigure directly, so a new
    // character needs only a row here.
    const Character cast[] = {
        {"MU_SkivEst.amc", 47, {60, 260, 140, 420}, "Skiv"},
        {"MU_Grunda.amc", 43, {160, 240, 260, 420}, "Grunda"},
        {"MU_Ostavel.amc", 34, {280, 220, 370, 420}, "Ostavel"},
        {"MU_Tentical.amc", 9, {390, 300, 460, 420}, "Tentical"},
        {"MU_K2VO.amc", 60, {470, 230, 560, 420}, "K2VO"},
        {"MU_Wimbrel.amc", 59, {420, 60, 560, 160}, "Wimbrel"},
        {"MU_Hammer.amc", 3, {570, 300, 630, 420}, "Hammer"},
        {"MU_Pockett.amc", 17, {20, 80, 110, 200}, "Pockett"},
    };
    for (const Character& who : cast) AddFigure(data, who.name, who.frames, who.at, characters, who.label);
}

}  // namespace

// Builds the whole music group in one pass: palettes, pictures, sounds, songs, then the preview
// scenes, which name pictures added by the earlier calls. A DataError from the song records or
// from a missing song is not caught here.
void BuildMusicGroup(DataBuild& data) {
    const DataPalette background = MusicPalette("Mu_Background.act", {90, 60, 40});
    const DataPalette screens = MusicPalette("Mu_Screens.act", {230, 220, 180});
    const DataPalette index = MusicPalette("MU_IndexButtons.act", {60, 140, 90});
    const DataPalette keyboard = MusicPalette("MU_Keyboard.act", {40, 40, 50});
    const DataPalette keys = MusicPalette("MU_Keys.act", {240, 240, 230});
    const DataPalette backlight = MusicPalette("MU_Backlight.act", {250, 240, 150});
    const DataPalette instruments = MusicPalette("MU_Instruments.act", {160, 100, 60});
    const DataPalette cover = MusicPalette("MU_Band_Cover.act", {80, 30, 30});
    const DataPalette screen = MusicPalette("Mu_Screen.act", {200, 220, 240});
    const DataPalette solved = MusicPalette("Mu_Solved.act", {60, 90, 170});
    // These ten are kept as variables because the pictures below are drawn with them as well.
    for (const DataPalette* p :
         {&background, &screens, &index, &keyboard, &keys, &backlight, &instruments, &cover, &screen, &solved}) {
        data.AddPalette(*p);
    }
    data.AddPalette(MusicPalette("Mu_Palette.pal", {90, 60, 40}));
    // AddSongSheets further down is given a palette built again from this name and colour. Both
    // calls have to stay alike, or the sheets would be drawn with other colours than the palette
    // added here.
    data.AddPalette(MusicPalette("MU_Printout.act", {255, 255, 255}));
    AddEstablishingScene(data);
    AddBandRoom(data, background, cover, backlight, instruments);
    AddModePictures(data, screens, screen);
    AddIndexParts(data, index, screens);
    AddSubScreenButtons(data, screens, solved, screen);
    AddKeyboard(data, keyboard, keys);
    // The glows draw in the shared glow palette; this copy only colours the preview.
    AddIntroGlows(data, MusicPalette("Intro_Glows.act", {200, 150, 40}));
    AddInstruments(data);
    AddChordsAndJams(data);
    AddEffects(data);
    // Read once and shared by the sheets and the recordings, so that what is printed and what is
    // played come from the same notes.
    const std::vector<SongRecord> songs = ReadSongs(data.Source("text/MUSC/MU_RandomReq.txt"));
    data.AddText("MUSC", "MU_RandomReq.txt");
    AddSongSheets(data, songs, MusicPalette("MU_Printout.act", {255, 255, 255}));
    AddRequests(data, songs);
    data.AddText("KEYS", "MU_Keys.txt");
    data.AddVoices("music");
    AddSungNotes(data);
    // The number after a name picks a frame. Frame 1 of the glows is the ring around the staff, so
    // this scene shows how well the ring fits it.
    data.PreviewScene("music_scale", {{"Mu_Background.bmc"},
                                      {"MU_Screen_Scale.bmc"},
                                      {"Mu_Keyboard.bmc"},
                                      {"MU_Solved_Back.amc"},
                                      {"MU_Hint.amc"},
                                      {"Mu_Instruments.amc"},
                                      {"Mu_Band1.amc", 16},
                                      {"Mu_Skiv.amc"},
                                      {"MU_Intro_Glows.amc", 1}});
    // The index as the screen lays it out: the thumbnails moved to their places, the
    // first one's question mark and the glow on it.
    std::vector<DataBuild::ScenePart> indexScene{
        {"Mu_Background.bmc"}, {"MU_Screen_Index.bmc"}, {"Mu_Level_Cover.bmc"}};
    // The first thumbnail shows its normal face and the other seven the disabled one, frame 2. The
    // places are given outright because the faces themselves were added at (0, 0).
    for (u32 p = 0; p < 8; ++p)
        indexScene.push_back({"MU_GameSel_Grn.amc", p == 0 ? 0u : 2u, ThumbRect(p).left, ThumbRect(p).top});
    indexScene.push_back({"MU_QMark.amc", 0, i16(ThumbRect(0).left + 18), i16(ThumbRect(0).top + 11)});
    // Nine less than the table entry on both axes puts the glow at (64, 186), which is 2 px left
    // of and 7 px above the face at (66, 193).
    indexScene.push_back({"MU_ThumbGlow.bmc", 0, i16(kThumbX[0] - 9), i16(kThumbY[0] - 9)});
    for (u32 level = 0; level < 4; ++level) indexScene.push_back({"MU_Level_Select.amc", level});
    // Frame 0 rings the first level button and already holds its place.
    indexScene.push_back({"MU_Level_Selected.amc", 0});
    indexScene.push_back({"MU_Freeplay.amc"});
    data.PreviewScene("music_index", indexScene);
}
