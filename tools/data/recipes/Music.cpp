// The band room of the music activity: its establishing scene, the sub-screens, the
// keyboard and chords, the band, the instruments' samples, the song requests with
// their recordings and spoken forms, and the printed sheets. Placeholder art: shapes
// with a label naming each picture and frame.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/drawables/Font.h"
#include "game/music/tables/SongTables.h"
#include "game/music/tables/StaffTables.h"
#include "tools/data/lib/DataBuild.h"
#include "tools/data/lib/DataError.h"
#include "tools/data/lib/Seed.h"
#include "tools/data/lib/Synth.h"
#include "tools/data/recipes/MusicSongs.h"
#include "tools/data/recipes/Recipes.h"
#include "tools/lib/AiffWriter.h"
#include "tools/lib/LipsAnalyzer.h"

namespace {

constexpr u8 kInk = 10, kLight = 11, kBody = 12, kShadow = 13, kAccent = 14, kLine = 247;
constexpr u8 kRamp = 20;  // the shared glow palette's ramp, bright to faint

DataPalette MusicPalette(const std::string& name, Rgb body) {
    DataPalette p(name);
    p.Set(kInk, {16, 16, 24});
    p.Set(kLight, Mix(body, {255, 255, 255}, 0.6));
    p.Set(kBody, body);
    p.Set(kShadow, Mix(body, {0, 0, 0}, 0.6));
    p.Set(kAccent, {255, 220, 80});
    p.Set(kLine, {20, 20, 30});
    p.Set(43, {30, 30, 40});
    p.Ramp(kRamp, 8, {255, 240, 150}, {200, 120, 20});
    const Rgb notes[kNoteCount] = {{255, 60, 60},  {255, 150, 40}, {250, 230, 40}, {90, 220, 60},   {40, 200, 200},
                                   {60, 120, 255}, {160, 80, 255}, {255, 80, 200}, {255, 255, 255}, {255, 170, 170}};
    for (i16 n = 0; n < kNoteCount; ++n) p.Set(kNoteColours[n], notes[n]);
    return p;
}

// A labelled box standing for a picture, one frame of it.
Canvas Placeholder(DataBuild& data, i16 w, i16 h, const std::string& label, u8 fill) {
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
    const i16 w = i16(at.right - at.left), h = i16(at.bottom - at.top);
    for (u32 f = 0; f < count; ++f) {
        Canvas c = Placeholder(data, w, h, label + " " + std::to_string(f), f % 2 ? kLight : kBody);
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
    const u8 fills[5] = {kBody, kShadow, kInk, kAccent, kShadow};
    for (u32 f = 0; f < (lit ? 5u : 3u); ++f) {
        Canvas c{u32(w), u32(h)};
        c.Oval(c.Bounds(), kInk);
        c.Oval({2, 2, i16(w - 2), i16(h - 2)}, fills[f]);
        if (f == 4) c.Frame({4, 4, i16(w - 4), i16(h - 4)}, kAccent);
        c.Label(data.LabelFont("Label12.fnt"), label, c.Bounds(), f == 2 ? kShadow : kLight);
        frames.push_back({c, at.left, at.top});
    }
    data.AddAnimation(name, frames, palette);
}

void AddBox(DataBuild& data, const std::string& name, Rect at, const DataPalette& palette, const std::string& label,
            u8 fill = kBody) {
    data.AddBitmap("BMPC", name, Placeholder(data, i16(at.right - at.left), i16(at.bottom - at.top), label, fill),
                   palette, at.left, at.top);
}

// Places of the band room.
constexpr Rect kModeArea{40, 150, 430, 345};
constexpr Rect kBack1{216, 302, 264, 338};
constexpr Rect kHint{60, 300, 104, 340};
constexpr Rect kPlay{290, 302, 326, 338}, kRec{330, 302, 366, 338}, kStop{370, 302, 406, 338};
constexpr Rect kFreePlay{380, 300, 424, 340};
constexpr Rect kPrint{100, 236, 160, 276}, kReplay{190, 236, 250, 276}, kSing{280, 236, 340, 276};
constexpr i16 kKeyLeft = 24, kKeyTop = 384, kKeyStep = 40;
constexpr i16 kChordTop = 352;
constexpr Rect kKeyboard{16, 348, 432, 470};
constexpr Rect kThumbFace{0, 0, 50, 44};
// Where the screen sets the eight thumbnails of a level (it moves the faces there).
constexpr i16 kThumbX[8] = {73, 76, 131, 173, 236, 277, 332, 336};
constexpr i16 kThumbY[8] = {195, 249, 218, 177, 177, 218, 249, 195};

Rect KeyRect(i16 note) { return {i16(kKeyLeft + kKeyStep * note), kKeyTop, i16(kKeyLeft + kKeyStep * note + 38), 466}; }
Rect ChordRect(i16 chord) { return {i16(kKeyLeft + 68 * chord), kChordTop, i16(kKeyLeft + 68 * chord + 64), 378}; }
Rect ThumbRect(u32 p) {
    const i16 x = i16(kThumbX[p] - 7), y = i16(kThumbY[p] - 2);
    return {x, y, i16(x + kThumbFace.right), i16(y + kThumbFace.bottom)};
}

// Five staff lines curved through the note centres of E, G and high B and the two
// lines above, one through each staff position.
void DrawStaffLines(Canvas& c, Point origin) {
    const i16 offsets[5] = {kNoteOffset[kNoteE], kNoteOffset[kNoteG], kNoteOffset[kNoteB2],
                            i16(2 * kNoteOffset[kNoteB2] - kNoteOffset[kNoteG]),
                            i16(3 * kNoteOffset[kNoteB2] - 2 * kNoteOffset[kNoteG])};
    for (i16 offset : offsets) {
        for (u32 p = 0; p + 1 < kStaffPositions; ++p) {
            const Point a{i16(kStaffX[p] - origin.x), i16(kStaffY[p] + offset - origin.y)};
            const Point b{i16(kStaffX[p + 1] - origin.x), i16(kStaffY[p + 1] + offset - origin.y)};
            c.Line(a, b, kLine);
        }
    }
    const i16 barX = i16((kStaffX[0] + kStaffX[1]) / 2 - origin.x);
    c.Line({barX, i16(kStaffY[0] + offsets[4] - origin.y)}, {barX, i16(kStaffY[0] + offsets[0] - origin.y)}, kLine);
}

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
        const std::string n = name;
        if (n == "MU_Screen_Scale.bmc" || n == "MU_Screen_Free.bmc") DrawStaffLines(c, origin);
        data.AddBitmap("BMPC", name, c, *palette, origin.x, origin.y);
    }
}

void AddIndexParts(DataBuild& data, const DataPalette& index, const DataPalette& screens) {
    const char* faces[4] = {"MU_GameSel_Grn.amc", "MU_GameSel_Yel.amc", "MU_GameSel_Orn.amc", "MU_GameSel_Red.amc"};
    for (u32 level = 0; level < 4; ++level) AddButton(data, faces[level], kThumbFace, index, "Song");
    AddFigure(data, "MU_QMark.amc", 2, {0, 0, 20, 24}, index, "?");
    AddBox(data, "MU_Thumb_Solved.bmc", {0, 0, 24, 24}, index, "ok", kAccent);
    // The glow frames a thumbnail's face from 2 px left and 7 px above.
    Canvas glow{u32(kThumbFace.right + 4), u32(kThumbFace.bottom + 14)};
    glow.Glow(glow.Bounds(), {u8(kRamp + 5), u8(kRamp + 4), u8(kRamp + 3), u8(kRamp + 2)});
    data.AddBitmap("BMPC", "MU_ThumbGlow.bmc", glow, index);
    std::vector<AnimFrame> select, selected;
    for (i16 i = 0; i < 4; ++i) {
        const Rect at{i16(60 + 30 * i), 310, i16(86 + 30 * i), 336};
        select.push_back({Placeholder(data, 26, 26, std::to_string(i + 1), kBody), at.left, at.top});
        Canvas ring(30, 30);
        ring.Glow(ring.Bounds(), {kAccent, kAccent});
        selected.push_back({ring, i16(at.left - 2), i16(at.top - 2)});
    }
    data.AddAnimation("MU_Level_Select.amc", select, index);
    data.AddAnimation("MU_Level_Selected.amc", selected, index);
    AddBox(data, "Mu_Level_Cover.bmc", {55, 305, 180, 341}, screens, "", kShadow);
    AddButton(data, "MU_Freeplay.amc", kFreePlay, screens, "Free");
}

void AddSubScreenButtons(DataBuild& data, const DataPalette& screens, const DataPalette& solved,
                         const DataPalette& screen) {
    AddButton(data, "MU_Solved_Print.amc", kPrint, solved, "Print");
    AddButton(data, "MU_Solved_Replay.amc", kReplay, solved, "Replay");
    AddButton(data, "MU_Solved_Sing.amc", kSing, solved, "Sing");
    AddButton(data, "MU_Solved_Back.amc", kBack1, solved, "Back");
    AddButton(data, "MU_Hint.amc", kHint, screens, "Hint");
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
        r = {i16(r.left - origin.x), i16(r.top - origin.y), i16(r.right - origin.x), i16(r.bottom - origin.y)};
        board.Fill(r, kNoteColours[n]);
    }
    for (i16 c = 0; c < kChordCount; ++c) {
        Rect r = ChordRect(c);
        board.Fill({i16(r.left - origin.x), i16(r.top - origin.y), i16(r.right - origin.x), i16(r.bottom - origin.y)},
                   kAccent);
    }
    data.AddBitmap("BMPC", "Mu_Keyboard.bmc", board, keyboard, origin.x, origin.y);
    const char* keyNames[kNoteCount] = {"Mu_AKey.bmc", "Mu_BKey.bmc", "Mu_CKey.bmc",  "Mu_DKey.bmc",  "Mu_EKey.bmc",
                                        "Mu_FKey.bmc", "Mu_GKey.bmc", "Mu_A2Key.bmc", "Mu_B2Key.bmc", "Mu_C2Key.bmc"};
    for (i16 n = 0; n < kNoteCount; ++n) {
        const std::string letter(1, NoteLetter(n));
        AddBox(data, keyNames[n], KeyRect(n), keys, n >= kNoteA2 ? letter + "'" : letter, kLight);
    }
    const char* chordNames[kChordCount] = {"Mu_CChord.bmc",  "Mu_FChord.bmc",  "Mu_GChord.bmc",
                                           "Mu_AMChord.bmc", "Mu_DMChord.bmc", "Mu_EMChord.bmc"};
    const char* chordLabels[kChordCount] = {"C", "F", "G", "Am", "Dm", "Em"};
    for (i16 c = 0; c < kChordCount; ++c) AddBox(data, chordNames[c], ChordRect(c), keys, chordLabels[c], kLight);
}

void AddBandRoom(DataBuild& data, const DataPalette& background, const DataPalette& cover, const DataPalette& backlight,
                 const DataPalette& instruments) {
    Canvas room(640, 480);
    room.Gradient(room.Bounds(), {kShadow, kBody, kLight});
    room.Label(data.LabelFont("Label16.fnt"), "Band room", {440, 8, 630, 30}, kInk);
    data.AddBitmap("BMPC", "Mu_Background.bmc", room, background);
    AddBox(data, "Mu_Band_Cover.bmc", {430, 292, 640, 312}, cover, "Band cover", kShadow);
    AddBox(data, "MU_Backlight.bmc", {10, 40, 200, 70}, backlight, "Backlight", kLight);
    AddBox(data, "MU_Eraser.bmc", {0, 0, 36, 46}, background, "Eraser", kLight);
    AddFigure(data, "Mu_Band1.amc", 108, {440, 120, 510, 290}, background, "Band 1");
    AddFigure(data, "Mu_Band2.amc", 61, {505, 110, 575, 290}, background, "Band 2");
    AddFigure(data, "Mu_Band3.amc", 95, {570, 120, 638, 290}, background, "Band 3");
    AddFigure(data, "Mu_Tip.amc", 133, {500, 30, 580, 100}, background, "Tip");
    AddFigure(data, "Mu_TipShadow.amc", 133, {505, 100, 585, 116}, background, "Tip shadow");
    AddFigure(data, "Mu_Skiv.amc", 158, {446, 310, 502, 440}, background, "Skiv");
    AddFigure(data, "Mu_SkivB.amc", 3, {456, 320, 492, 350}, background, "Mouth");
    AddFigure(data, "Mu_SkivC.amc", 14, {446, 440, 502, 470}, background, "Extra");
    AddFigure(data, "MU_PellorA.amc", 24, {220, 20, 300, 130}, background, "Pellor A");
    AddFigure(data, "MU_PellorB.amc", 8, {310, 40, 370, 130}, background, "Pellor B");
    data.AddText("ASEQ", "MU_PellorA.seq");
    AddFigure(data, "Mu_Instruments.amc", 17, {509, 323, 629, 403}, instruments, "Instrument");
    AddFigure(data, "Mu_Inst_Sel.amc", 2, {509, 406, 629, 430}, background, "Next");
}

// Rings around what the introduction points at: 0 the thumbnails, 1 the staff, 2 the
// recorder, 3 the keyboard, 4 the hint button, 5 the Solved back button, 6 the print
// button, 7 the sing button, 8 the replay button.
void AddIntroGlows(DataBuild& data, const DataPalette& glows) {
    const Rect thumbs{ThumbRect(0).left, ThumbRect(3).top, ThumbRect(7).right, ThumbRect(6).bottom};
    const Rect staff{i16(kStaffX[0] - 12), i16(kStaffY[3] - 30), i16(kStaffX[9] + 12), i16(kStaffY[9] + 74)};
    const Rect recorder{kPlay.left, kPlay.top, kStop.right, kStop.bottom};
    const Rect targets[9] = {thumbs, staff, recorder, kKeyboard, kHint, kBack1, kPrint, kSing, kReplay};
    constexpr i16 kMargin = 6;
    std::vector<AnimFrame> frames;
    for (const Rect& r : targets) {
        Canvas ring{u32(r.right - r.left + 2 * kMargin), u32(r.bottom - r.top + 2 * kMargin)};
        ring.Glow(ring.Bounds(), {kRamp, u8(kRamp + 1), u8(kRamp + 2), u8(kRamp + 3), u8(kRamp + 4), u8(kRamp + 5)});
        frames.push_back({ring, i16(r.left - kMargin), i16(r.top - kMargin)});
    }
    data.AddAnimation("MU_Intro_Glows.amc", frames, glows);
}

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

// The sound of an instrument's note: a timbre of its own (harmonic weights and decay).
struct Timbre {
    const char* name;
    bool loops;
    double harmonics[4];
    double decay;  // per second; 0 holds
};
constexpr Timbre kInstruments[17] = {
    {"Bass", false, {1, 0.5, 0.2, 0}, 2.0},      {"Violin", true, {1, 0.6, 0.4, 0.3}, 0},
    {"Bird", false, {1, 0, 0, 0}, 1.0},          {"Clarinet", true, {1, 0, 0.5, 0}, 0},
    {"Percussion", false, {0, 0, 0, 0}, 6.0},    {"Flute", true, {1, 0.2, 0, 0}, 0},
    {"Guitar", false, {1, 0.6, 0.3, 0.2}, 2.5},  {"Harp", false, {1, 0.3, 0.1, 0}, 1.8},
    {"Marimba", false, {1, 0, 0.4, 0}, 5.0},     {"Organ", true, {1, 0.8, 0.6, 0.4}, 0},
    {"Piano", false, {1, 0.4, 0.2, 0.1}, 2.2},   {"Sax", true, {1, 0.7, 0.5, 0.2}, 0},
    {"SteelDrum", false, {1, 0, 0.3, 0.2}, 1.5}, {"Toot", false, {1, 0.5, 0, 0}, 3.0},
    {"Trumpet", true, {1, 0.9, 0.7, 0.5}, 0},    {"Vibe", false, {1, 0, 0.2, 0}, 1.2},
    {"Voice", false, {1, 0.3, 0.1, 0}, 1.0},
};
constexpr double kNoteSeconds = 1.2;

PcmSound Harmonic(double frequency, double seconds, const double (&harmonics)[4], double decay, double volume) {
    PcmSound s;
    const u32 frames = u32(seconds * kSynthRate);
    double total = 0;
    for (double h : harmonics) total += h;
    for (u32 i = 0; i < frames; ++i) {
        const double t = double(i) / kSynthRate;
        double v = 0;
        for (int k = 0; k < 4; ++k) v += harmonics[k] * std::sin(2 * M_PI * frequency * (k + 1) * t);
        const double attack = std::min(1.0, t / 0.01);
        const double release = std::min(1.0, (seconds - t) / 0.02);
        s.samples.push_back(i16(std::lround(32767 * volume * v / total * attack * release * std::exp(-decay * t))));
    }
    return s;
}

PcmSound InstrumentNote(const Timbre& timbre, i16 note) {
    const double f = NoteFrequency(note);
    if (std::string(timbre.name) == "Percussion")
        return SynthClick("MU_Percussion" + std::to_string(note), kNoteSeconds);
    if (std::string(timbre.name) == "Bird") {
        // A chirp that rises to the note and warbles on it.
        PcmSound s;
        double phase = 0;
        for (u32 i = 0; i < u32(kNoteSeconds * kSynthRate); ++i) {
            const double t = double(i) / kSynthRate;
            phase += 2 * M_PI * f * (1.0 + 0.03 * std::sin(2 * M_PI * 9 * t)) / kSynthRate;
            s.samples.push_back(i16(std::lround(12000 * std::sin(phase) * std::exp(-timbre.decay * t) *
                                                std::min(1.0, (kNoteSeconds - t) / 0.02))));
        }
        return s;
    }
    return Harmonic(f, kNoteSeconds, timbre.harmonics, timbre.decay, 0.45);
}

// A sustain loop over whole periods of the note, from a quarter of the sound.
SoundFileExtras SustainLoop(const PcmSound& sound, double frequency) {
    SoundFileExtras extras;
    extras.hasLoop = true;
    const double period = kSynthRate / frequency;
    extras.loopStart = u32(sound.Frames() / 4);
    const u32 periods = u32((sound.Frames() / 2) / period);
    extras.loopEnd = extras.loopStart + u32(std::lround(periods * period));
    return extras;
}

void AddInstruments(DataBuild& data) {
    for (const Timbre& timbre : kInstruments) {
        for (i16 note = 0; note < kNoteCount; ++note) {
            const PcmSound sound = InstrumentNote(timbre, note);
            const SoundFileExtras extras = timbre.loops ? SustainLoop(sound, NoteFrequency(note)) : SoundFileExtras{};
            data.AddRaw("SOUN", std::string("MU_") + timbre.name + std::to_string(note) + ".aif",
                        EncodeAiff(sound, extras));
        }
    }
}

PcmSound Chord(i16 chord, double seconds) {
    PcmSound sum;
    sum.samples.assign(u32(seconds * kSynthRate), 0);
    const double organ[4] = {1, 0.4, 0.2, 0};
    for (i16 note : kChordNotes[chord]) {
        const PcmSound tone = Harmonic(NoteFrequency(note), seconds, organ, 0, 0.25);
        for (size_t i = 0; i < sum.samples.size(); ++i) sum.samples[i] = i16(sum.samples[i] + tone.samples[i]);
    }
    return sum;
}

// A looping band figure over the chord: its root plucked on the beat, the chord held
// and a tick on every half beat.
PcmSound Jam(i16 chord) {
    constexpr double kBeat = 0.5;
    PcmSound jam = Chord(chord, 8 * kBeat);
    for (int beat = 0; beat < 16; ++beat) {
        const PcmSound tick = beat % 2
                                  ? SynthClick("MU_JamTick", 0.05)
                                  : Harmonic(NoteFrequency(kChordNotes[chord][0]) / 2, 0.3, {1, 0.5, 0.2, 0}, 4.0, 0.3);
        const size_t at = size_t(beat * kBeat / 2 * kSynthRate);
        for (size_t i = 0; i < tick.samples.size() && at + i < jam.samples.size(); ++i) {
            jam.samples[at + i] = i16(std::clamp(jam.samples[at + i] + tick.samples[i] / 2, -32767, 32767));
        }
    }
    return jam;
}

void AddChordsAndJams(DataBuild& data) {
    const char* chords[kChordCount] = {"CMaj", "FMaj", "GMaj", "AMin", "DMin", "EMin"};
    const char* jams[kChordCount] = {"C", "F", "G", "A", "D", "E"};
    for (i16 c = 0; c < kChordCount; ++c) {
        const PcmSound chord = Chord(c, 1.5);
        data.AddRaw("SOUN", std::string("MU_") + chords[c] + ".aif",
                    EncodeAiff(chord, SustainLoop(chord, NoteFrequency(kChordNotes[c][0]) / 4)));
        const PcmSound jam = Jam(c);
        SoundFileExtras loop;
        loop.hasLoop = true;
        loop.loopEnd = jam.Frames();
        data.AddRaw("SOUN", std::string("MU_Jam1") + jams[c] + ".aif", EncodeAiff(jam, loop));
    }
}

void AddEffects(DataBuild& data) {
    data.AddSound("MU_Exterior.afc",
                  SynthTune({{392.0, 0.3}, {523.25, 0.3}, {659.25, 0.3}, {523.25, 0.3}, {440.0, 0.6}, {0, 0.2}}));
    PcmSound hum = SynthTone(110.0, 3.0, 0.05);
    data.AddSound("CA_SoundOnly.afc", hum, true);
    const char* clicks[] = {"MU_InstSelect", "MU_Button", "MU_CrossFade", "MU_Glide", "MU_Thumb", "MU_Eraser"};
    for (const char* name : clicks) data.AddSound(std::string(name) + ".afc", SynthClick(name));
    data.AddSound("MU_SkivArrive.afc", SynthTune({{523.25, 0.08}, {783.99, 0.12}}));
    data.AddSound("MU_TipSwish.afc", SynthTune({{880.0, 0.05}, {1046.5, 0.05}, {1318.5, 0.08}}));
    data.AddSound("MU_TipBounce.afc", SynthTune({{329.63, 0.06}, {261.63, 0.1}}));
    for (i16 level = 0; level < 4; ++level) {
        data.AddSound("MU_Level" + std::to_string(level) + ".afc", SynthTone(NoteFrequency(i16(2 + 2 * level)), 0.15));
    }
    data.AddText("SND#", "MU_Sounds.txt");
}

// Adds b into a from frame `at`.
void MixInto(PcmSound& a, const PcmSound& b, size_t at, int divisor = 1) {
    if (a.samples.size() < at + b.samples.size()) a.samples.resize(at + b.samples.size(), 0);
    for (size_t i = 0; i < b.samples.size(); ++i) {
        a.samples[at + i] = i16(std::clamp(a.samples[at + i] + b.samples[i] / divisor, -32767, 32767));
    }
}

std::string Marker(size_t n) { return "#" + std::to_string(n); }

void AddSpokenRequest(DataBuild& data, u32 entry, const SongRecord& song) {
    const std::string base = SpokenRequestBase(entry, RequestRecordId(entry), true);
    if (data.Has("VOIC", base + ".afc")) return;
    PcmSound spoken;
    std::vector<SoundFileMarker> markers;
    std::string letters;
    const size_t count = std::min<size_t>(song.longLength, song.notes.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string letter(1, NoteLetter(song.notes[i]));
        PcmSound word = data.Voices().Spoken() ? data.Voices().Speak("skiv", letter) : PcmSound{};
        const size_t segment = std::max(word.samples.size(), size_t(kSpokenNoteSeconds * kSynthRate));
        markers.push_back({Marker(i + 1), spoken.Frames()});
        word.samples.resize(segment, 0);
        Append(spoken, word);
        letters += letter + " ";
    }
    const std::vector<u8> mouths =
        data.Voices().Spoken() ? AnalyzeLips(spoken)
                               : MouthsFromText(letters, u32(std::ceil(double(spoken.Frames()) / kSynthRate * 12)));
    data.AddVoiceSound(base, spoken, mouths, markers);
}

// The request recordings, the sung tracks, the title lines and the spoken requests of
// every entry.
void AddRequests(DataBuild& data, const std::vector<SongRecord>& songs) {
    constexpr double kStep = kRequestNoteSeconds;
    const double lead[4] = {1, 0.3, 0.1, 0};
    for (u32 entry = 0; entry < kSongEntryCount; ++entry) {
        const SongRecord& song = FindSong(songs, SongNumber(entry));
        PcmSound tune;
        std::vector<SoundFileMarker> markers;
        std::vector<u8> mouths;
        for (size_t i = 0; i < song.notes.size(); ++i) {
            const size_t at = size_t(std::lround((kRequestLeadIn + i * kStep) * kSynthRate));
            markers.push_back({Marker(i + 1), u32(at)});
            MixInto(tune, Harmonic(NoteFrequency(song.notes[i]), kStep * 0.9, lead, 1.0, 0.4), at);
        }
        for (double t = 0; t < kRequestLeadIn + song.notes.size() * kStep; t += kStep / 2) {
            MixInto(tune, SynthClick("MU_RequestBeat", 0.03), size_t(t * kSynthRate), 8);
        }
        data.AddSound(RequestRecordingName(entry), tune, false, markers);
        data.AddSound(SolvedRecordingName(entry), tune);
        const u32 positions = u32(std::ceil(double(tune.Frames()) / kSynthRate * 12));
        for (u32 p = 0; p < positions; ++p) {
            const double t = p / 12.0 - kRequestLeadIn;
            const bool singing = t >= 0 && t < song.notes.size() * kStep && std::fmod(t, kStep) < kStep * 0.7;
            mouths.push_back(singing ? 4 : 0);
        }
        PcmSound silence = SynthSilence(double(tune.Frames()) / kSynthRate);
        data.AddVoiceSound(SungTrackName(entry).substr(0, SungTrackName(entry).size() - 4), silence, mouths);
        AddSpokenRequest(data, entry, FindSong(songs, SongNumber(entry)));
    }
}

}  // namespace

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
    for (const DataPalette* p :
         {&background, &screens, &index, &keyboard, &keys, &backlight, &instruments, &cover, &screen, &solved}) {
        data.AddPalette(*p);
    }
    data.AddPalette(MusicPalette("Mu_Palette.pal", {90, 60, 40}));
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
    const std::vector<SongRecord> songs = ReadSongs(data.Source("text/MUSC/MU_RandomReq.txt"));
    data.AddText("MUSC", "MU_RandomReq.txt");
    AddSongSheets(data, songs, MusicPalette("MU_Printout.act", {255, 255, 255}));
    AddRequests(data, songs);
    data.AddText("KEYS", "MU_Keys.txt");
    data.AddVoices("music");
    AddSungNotes(data);
    data.PreviewScene("music_scale", {{"Mu_Background.bmc"},
                                      {"MU_Screen_Scale.bmc"},
                                      {"Mu_Keyboard.bmc"},
                                      {"MU_Solved_Back.amc"},
                                      {"MU_Hint.amc"},
                                      {"Mu_Instruments.amc"},
                                      {"Mu_Band1.amc", 16},
                                      {"Mu_Skiv.amc"},
                                      {"MU_Intro_Glows.amc", 1}});
}
