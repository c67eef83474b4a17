/*
 * Runs a visit to the cave maze. The constructor loads the art that lasts as long as the screen;
 * Enter adds what belongs to one visit and Leave takes it away again, so the pair can repeat. In
 * between, HandleEvent passes timer and voice events to their handlers, several of which post
 * their own next event. Speech is chained through voiceStep, set before a line starts and read
 * when it ends. The view works on copies of the image and sprite pointers, so drawing goes through
 * DrawCaveView, which renews those that change.
 */
#include "game/cave/CaveMazeScreen.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/KeyMap.h"
#include "engine/core/Random.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundPlayList.h"
#include "game/cave/CaveMap.h"
#include "game/cave/CaveScreenSupport.h"
#include "game/cave/FillRect.h"
#include "game/cave/FrameSprite.h"
#include "game/cave/MirroredImage.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/FrameMeter.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"

namespace {

constexpr u32 kFonts[] = {1, 32, 60};
constexpr u32 kClueFont = 1;
constexpr u32 kCompassFont = 32;
constexpr u32 kVisorFont = 60;
constexpr u8 kClueColour = 233;
constexpr u8 kVisorColour = 252;
constexpr u8 kCompassColour = 245;
constexpr u8 kBackgroundColour = 247;

constexpr u32 kVisorSlot = 10;
constexpr u32 kPedestalSlot = 11;
constexpr u32 kConnectorSlot = 12;
constexpr u32 kMagicSlot = 15;
constexpr u32 kGemSlot = 16;
constexpr u32 kSideWallSlot = 25;
constexpr u32 kBugSlot = 22;
constexpr u32 kWobbinSlot = 23;
constexpr u32 kWayOutSlot = 68;
constexpr u32 kStairsUpSlot = 66;
constexpr u32 kStairsDownSlot = 67;
constexpr u32 kIntroGlowSlot = 97;
constexpr float kDarkPercent = 40.0f;

struct SlotPalette {
    u32 slot;
    const char* name;
};
// Two palettes are loaded into two slots each: stairs up in 13 and 66, stairs down in 14 and 67.
// Slots 17 to 21 follow the tunnels' order, which LoadStaticArt relies on when it adds k to 17.
constexpr SlotPalette kPalettes[] = {
    {10, "CV_Visor.act"},     {11, "CV_Pedistal.act"},    {12, "CV_Connector.act"},   {13, "CV_Stairs_Up.act"},
    {66, "CV_Stairs_Up.act"}, {14, "CV_Stairs_Down.act"}, {67, "CV_Stairs_Down.act"}, {17, "CV_Tunnel1.act"},
    {18, "CV_Tunnel2.act"},   {19, "CV_Tunnel3.act"},     {20, "CV_Tunnel4.act"},     {21, "CV_Tunnel5.act"},
    {68, "CV_Entrance2.act"}, {25, "CV_SideWall.act"},    {22, "CV_bug.act"},         {23, "CV_wobbin3.act"},
};
// Released by the destructor: everything the constructor filled.
constexpr u32 kOwnSlots[] = {10, 11, 12, 13, 14, 17, 18, 19, 20, 21, 22, 23, 25, 60, 61, 62, 63, 64, 65, 66, 67, 68};

constexpr const char* kDoorColours[] = {"Green", "Yellow", "Orange", "Red"};

constexpr i16 kImageDrop = 15;
constexpr i16 kLizardLayer = 41;
constexpr u32 kLizardCount = 9;
constexpr u32 kSpiderCount = 10;
constexpr i16 kDarknessLayer = 500;
constexpr i16 kVisorLayer = 1000;
constexpr i16 kTextLayer = 1001;
constexpr i16 kLetterLayer = 1002;
constexpr i16 kNeedleLayer = 1003;
constexpr i16 kCursorLayer = 32000;
constexpr i16 kIntroGlowLayer = 31989;
constexpr u32 kBackItem = kCaveBackCommand;
// By distance, nearest first. Each is one above the view piece of the same depth, whose layers
// BuildFrameSprites counts 43, 33 and so on.
constexpr i16 kCreatureLayers[4] = {44, 34, 24, 14};
constexpr u32 kCompassStrings[4] = {110, 111, 112, 113};
constexpr Rect kCompassLetterRects[4] = {
    {517, 64, 545, 88}, {564, 97, 592, 121}, {519, 130, 547, 154}, {471, 97, 499, 121}};
constexpr Rect kVisorRects[3] = {{255, 43, 325, 57}, {338, 43, 348, 57}, {356, 43, 392, 57}};
constexpr const char* kVisorStart[3] = {"ackoData", "n", "north"};
constexpr u32 kVisorFrames = 12;
constexpr u32 kVisorLabelFrames = 18;
constexpr Rect kMapBounds{505, 185, 626, 402};
constexpr u16 kMapCell = 12;
constexpr Rect kBackdrop{0, 160, 640, 345};
constexpr Rect kClueLineStart{18, 127, 125, 141};
constexpr Rect kScreenRect{0, 0, 640, 480};

constexpr u16 kMusicId = 24111;
constexpr u32 kRecentSounds = 4;
constexpr u16 kAmbientSound = 3023;
constexpr u16 kLizardSound = 3010;
constexpr u16 kSpiderSound = 3011;
constexpr u16 kFrogSound = 3028;
constexpr i16 kPanFull = 100;
constexpr u8 kLineColour = 243;
constexpr int kIntroPosition = 3;
constexpr double kFadeInSeconds = 0.5;

// The 0 leaves the sprite with this screen, which later deletes it itself; sprites given to the
// stage are added with 1.
void AddStill(Stage* stage, Sprite* s) {
    if (s) stage->AddDrawable(s, 0);
}

void RemoveStill(Stage* stage, Sprite* s) {
    if (stage && s) stage->RemoveDrawable(s, 1);
}

AnimatedImage* Mirrored(AnimatedImage* source, u32 slot) {
    AnimatedImage* copy = MakeMirroredAnimation(source, 0);
    if (copy) copy->SetPaletteSlot(slot);
    return copy;
}

void Delete(AnimatedImage*& image) {
    delete image;
    image = nullptr;
}

// Takes the sprite off the stage before deleting it, so the stage is not left with a dead pointer,
// and clears the caller's pointer so that a second call does no harm.
template <class T>
void DeleteSprite(Stage* stage, T*& s) {
    RemoveStill(stage, s);
    delete s;
    s = nullptr;
}

}  // namespace

// Replaces the last character of the key with the number: CVOnPath0 gives CVOnPath3 for 3 and
// CVOnPath10 for 10. The last character goes whatever it is, so a key must end in a placeholder. A
// null or empty key gives the number alone.
String NumberedKey(const char* key, u32 n) {
    std::string text(key ? key : "");
    if (!text.empty()) text.pop_back();
    text += std::to_string(n);
    return String(text.c_str());
}

// The fonts come first because LoadVisor fetches them for its captions. The map keeps a reference
// to the maze, which is a member and so already exists.
CaveMazeScreen::CaveMazeScreen() {
    for (u32 f : kFonts) TheApp()->LoadFont(f);
    keys = std::make_unique<KeyMap>(FourCC("KEYS"), "CV_Keys.txt");
    LoadPalettes();
    LoadStaticArt();
    LoadCreatures();
    LoadVisor();
    map = new CaveMap(maze, kMapCell, kMapBounds, kTextLayer);
}

CaveMazeScreen::~CaveMazeScreen() {
    if (gApplication) {
        for (u32 f : kFonts) gApplication->RemoveFont(f);
    }
    // A visit still open is taken down first, because its sprites use the images deleted below. If
    // the screen was already left, the call returns at once.
    CaveMazeScreen::Leave();
    for (AnimatedImage*& t : tunnels) Delete(t);
    for (AnimatedImage*& t : mirroredTunnels) Delete(t);
    Delete(darkness);
    Delete(sideWall);
    Delete(connector);
    delete darknessGlow;
    for (AnimSprite* s : lizards) delete s;
    for (AnimSprite* s : spiders) delete s;
    delete pedestal;
    delete visor;
    delete mazeCursor;
    for (DrawableSprite* s : clueLines) delete s;
    for (AnimSprite* s : visorLines) delete s;
    // The map refers to the maze, so it is deleted here while the members still exist.
    delete map;
    Delete(backButtonFace);
    delete introGlow;
    for (AnimSprite* s : creatures) delete s;
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        for (u32 slot : kOwnSlots) palettes->ReleasePalette(slot);
    }
}

void CaveMazeScreen::LoadPalettes() {
    PaletteManager* palettes = DisplayPaletteManager();
    if (!palettes) return;
    for (const SlotPalette& p : kPalettes) palettes->LoadPalette(p.slot, p.name);
    // The mouths of dark stretches: the tunnels and the side wall at 40 per cent.
    auto scaled = [&](u32 from, u32 to) {
        // A slot without a palette is skipped, and its dark counterpart then stays unset.
        const Palette* source = palettes->GetPalette(from);
        if (!source) return;
        std::unique_ptr<Palette> dark(PaletteManager::CreateScaled(source, kDarkPercent));
        if (dark) palettes->SetPalette(to, 0, dark->count, dark->colors);
    };
    // Slots 17 to 21 go to five dark slots in a row in the same order, so a tunnel's number finds
    // both its normal and its dark palette.
    for (u32 k = 0; k < 5; ++k) scaled(17 + k, u32(kDarkTunnelSlot) + k);
    scaled(kSideWallSlot, u32(kDarkWallSlot));
}

void CaveMazeScreen::LoadStaticArt() {
    for (u32 k = 0; k < 5; ++k) {
        tunnels[k] = LoadCaveAnimation("CV_Tunnel" + std::to_string(k + 1) + ".amc", 17 + k);
        mirroredTunnels[k] = Mirrored(tunnels[k], 17 + k);
    }
    darkness = LoadCaveAnimation("CV_BlackCave.amc", kConnectorSlot);
    // Loads the same file a second time because the glow sprite owns its image, while darkness
    // belongs to the screen and is deleted separately.
    darknessGlow =
        new GlowAnimSprite(LoadCaveAnimation("CV_BlackCave.amc", kConnectorSlot), true, nullptr, kDarknessLayer);
    darknessGlow->glow.low = 0;
    darknessGlow->glow.high = 32;
    darknessGlow->Hide(false);
    // Builds a row of sprites over one image, each fixed on its own frame. Only the first owns the
    // image, so it is deleted once. They start hidden.
    auto row = [](const char* name, u32 count, std::vector<AnimSprite*>& out) {
        AnimatedImage* image = LoadCaveAnimation(name, kConnectorSlot);
        for (u32 i = 0; i < count; ++i) {
            auto* s = new AnimSprite(image, i == 0, nullptr, kLizardLayer);
            s->SetFrame(i);
            s->MoveBy(0, kImageDrop);
            s->Hide(false);
            out.push_back(s);
        }
    };
    row("CV_LizardsAndBugs.amc", kLizardCount, lizards);
    row("CV_Spiders.amc", kSpiderCount, spiders);
    sideWall = LoadCaveAnimation("CV_SideWall.amc", kSideWallSlot);
    connector = LoadCaveAnimation("CV_Connector.amc", kConnectorSlot);
    auto* stand = new DrawableImage(FourCC("BMPC"), "CV_Pedistal.bmc");
    stand->SetPaletteSlot(kPedestalSlot);
    pedestal = new DrawableSprite(stand, true, nullptr, 35, false);
    pedestal->MoveBy(0, kImageDrop);
    pedestal->Hide(false);
    auto* frame = new DrawableImage(FourCC("BMPC"), "CV_Visor.bmc");
    frame->SetPaletteSlot(kVisorSlot);
    visor = new DrawableSprite(frame, true, nullptr, kVisorLayer, false);
    auto* cursorImage = LoadCaveAnimation("CV_Cursor.amc", kVisorSlot);
    cursorImage->SetFrameBlitterNumber(10000);
    mazeCursor = new AnimSprite(cursorImage, true, nullptr, kCursorLayer);
    const Rect c = *mazeCursor->GetBounds();
    // The hot spot is the cursor's centre, so the picture stands half its size up and left.
    mazeCursor->SetAnchor(Point{i16(-((c.right - c.left) / 2)), i16(-((c.bottom - c.top) / 2))});
    backButtonFace = LoadCaveAnimation("CV_BackButton.amc", kVisorSlot);
    backButtonFace->MoveBy(0, kImageDrop);
    introGlow =
        new GlowAnimSprite(LoadCaveAnimation("CV_Intro_Glows.amc", kIntroGlowSlot), true, nullptr, kIntroGlowLayer);
    introGlow->glow.low = 16;
    introGlow->glow.high = 32;
    introGlow->Hide(false);
}

// Indexes 0 to 3 are the bugs and those from 4 the wobbins. The remainder picks both file and
// layer, so index 5 is cv_wobbin2.amc in layer 34.
void CaveMazeScreen::LoadCreatures() {
    for (u32 c = 0; c < kCaveCreatures; ++c) {
        const bool bug = c < 4;
        const u32 number = c % 4 + 1;
        const std::string name = (bug ? "cv_bug" : "cv_wobbin") + std::to_string(number) + ".amc";
        AnimatedImage* image = LoadCaveAnimation(name, bug ? kBugSlot : kWobbinSlot);
        image->SetFrameBlitterNumber(21);
        auto* s = new AnimSprite(image, true, nullptr, kCreatureLayers[c % 4]);
        if (number == 4) s->MoveBy(0, 5);
        s->Hide(false);
        // Sent when the animation has played out. It carries the index, by which CreatureDone
        // knows which one to hide.
        s->doneEvent = MakeEvent(this, s, kCaveCreatureDone, 0, i32(c));
        creatures[c] = s;
    }
}

void CaveMazeScreen::LoadVisor() {
    Font* clueFont = gApplication ? gApplication->GetFont(kClueFont) : nullptr;
    for (u32 k = 0; k < kCaveClueLines; ++k) {
        clueCaptions[k] = new Caption("", clueFont, &kClueLineStart, kJustifyStart, kClueColour, 0);
        // The sprite owns its caption. clueCaptions keeps a second pointer to it, only for
        // changing text, font and colour.
        clueLines[k] = new DrawableSprite(clueCaptions[k], true, nullptr, kTextLayer, false);
    }
    for (u32 line = 0; line < 3; ++line) SetVisorLine(line, kVisorStart[line], kVisorFrames);
}

// Replaces the whole sprite rather than its text, since the number of frames may change with it.
// Without a stage, as during construction, the line is only built; AddStaticSprites adds it and
// starts it on entry.
void CaveMazeScreen::SetVisorLine(u32 line, const char* text, u32 frames) {
    if (visorLines[line]) {
        // Must come before the delete, as the stage still holds the pointer.
        if (stage) stage->RemoveDrawable(visorLines[line], 1);
        delete visorLines[line];
    }
    visorTexts[line] = String(text);
    Font* font = gApplication ? gApplication->GetFont(kVisorFont) : nullptr;
    auto* caption = new Caption(visorTexts[line].CStr(), font, &kVisorRects[line], kJustifyStart, kVisorColour, 0);
    auto* meter = new FrameMeter(frames, caption, true);
    visorLines[line] = new AnimSprite(meter, true, nullptr, kTextLayer);
    if (!stage) return;
    stage->AddDrawable(visorLines[line], 0);
    // Frames count from 0, so a line of 18 frames plays 0 to 17.
    visorLines[line]->Play(0, frames - 1, 0, kPlayOnce);
}

// Must be called before Enter, which starts the maze and copies the level into the view.
void CaveMazeScreen::SetLevel(u32 cave, u32 levelNumber, const u32 seeds[kCaveFloors]) {
    maze.caveNumber = cave;
    level = levelNumber;
    for (u16 f = 0; f < kCaveFloors; ++f) maze.floorSeeds[f] = seeds[f];
}

u16 CaveMazeScreen::GetScreenId() { return kScreenCave; }

u32 CaveMazeScreen::GetDifficultyKey() { return FourCC("DFCV"); }

// Claims every point, so clicks beside the view reach this screen too. The base is still called,
// but its answer is dropped.
bool CaveMazeScreen::Contains(Point* where) {
    Screen::Contains(where);
    return true;
}

// The order matters. The visit's art has to exist before the sprites and the view, which copy its
// pointers; the view before the floor, since DrawCaveView does nothing without one; and the floor
// before the compass, which reads the facing.
void CaveMazeScreen::Enter() {
    Screen::Enter();
    gemMagic = nullptr;
    maze.Start();
    voiceStep = kCaveVoiceNone;
    hasTurned = 0;
    levelWon = 0;
    // A cell no player can stand in, so that no opening seems to be under way.
    openingCell = Point{kCaveNoOpening, kCaveNoOpening};
    pieceCount = 0;
    LoadVisitArt();
    inputEnabled = 1;
    PlayEnterMusic();
    soundList = new SoundPlayList(soundManager, "CV_Sounds.txt", kRecentSounds);
    BuildFrameSprites();
    AddStaticSprites();
    LoadCave();
    if (maze.mazeLoaded) BuildCompass();
    auto* backdrop = new FillRect(kBackdrop, kBackgroundColour);
    backdrop->SetPaletteSlot(kTextPaletteSlot);
    stage->SetBackground(backdrop, 1, 1);
    CreateStandardButtons(false, true);
    AddStill(stage, introGlow);
    StartTimers();
    stage->ResumeUpdates();
    FadeInFromBlack();
    PlayerDataFile* player = TheApp()->playerFile;
    // The introduction plays until it has once been heard to its end, when VoiceEnded stores this
    // record. Without a player file it plays on each visit.
    if (!player || !player->Has(FourCC("CVBC"))) {
        voiceStep = kCaveVoiceIntro;
        Say("CVIntro10", CaptionPosition(kIntroPosition));
    }
    // The first remark comes after 8 to 20 seconds; later ones wait longer.
    PostOnce(kCaveWanderEvent, RandomBelow(13) + 8, &wanderTimer);
}

void CaveMazeScreen::PlayEnterMusic() {
    App* app = TheApp();
    const char* mark = RandomBelow(2) == 0 ? "#1" : nullptr;
    app->PlayMusic(kMusicId, FourCC("SOUN"), "CV_Music.afc", mark);
    app->CrossFadeMusic();
}

// Loads what one visit needs. It is kept apart from the lasting art because the gem's colours
// depend on the difficulty and MakeGemMagic deletes some of these images in mid-visit.
void CaveMazeScreen::LoadVisitArt() {
    for (u32 k = 0; k < 4; ++k) {
        // Doors draw through the slot of the tunnel they stand in.
        doors[k] = LoadCaveAnimation("CV_Door" + std::to_string(k + 1) + ".amc", 17 + k);
        mirroredDoors[k] = Mirrored(doors[k], 17 + k);
    }
    wayOut = LoadCaveAnimation("CV_Entrance.amc", kWayOutSlot);
    stairsDown = LoadCaveAnimation("CV_Stairs_Down.amc", kStairsDownSlot);
    stairsUp = LoadCaveAnimation("CV_Stairs_Up.amc", kStairsUpSlot);
    // A difficulty beyond the four colours falls back to green.
    const u32 door = difficulty < 4 ? difficulty : 0;
    const std::string colour = kDoorColours[door];
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        palettes->LoadPalette(kMagicSlot, ("CV_" + colour + "Magic.act").c_str());
        palettes->LoadPalette(kGemSlot, ("CV_" + colour + "Gem.act").c_str());
    }
    gems = LoadCaveAnimation("CV_" + colour + "_Gems.amc", kGemSlot);
}

void CaveMazeScreen::ReleaseVisitArt() {
    for (AnimatedImage*& d : doors) Delete(d);
    for (AnimatedImage*& d : mirroredDoors) Delete(d);
    Delete(wayOut);
    Delete(stairsDown);
    Delete(stairsUp);
    // The gems also stand for the two palettes loaded with them, so a second call does not release
    // those slots again. The images above may already be null, which Delete accepts.
    if (!gems) return;
    Delete(gems);
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        palettes->ReleasePalette(kMagicSlot);
        palettes->ReleasePalette(kGemSlot);
    }
}

// The sprites start without an image; the view gives them one for each scene. At every depth the
// piece lies three layers above the door: 43 and 40, then 33 and 30.
void CaveMazeScreen::BuildFrameSprites() {
    for (u32 d = 0; d < kCaveDepths; ++d) {
        pieceSprites[d] = new FrameSprite(nullptr, false, nullptr, i16(43 - 10 * d));
        doorSprites[d] = new FrameSprite(nullptr, false, nullptr, i16(40 - 10 * d));
    }
    gemSprite = new FrameSprite(nullptr, false, nullptr, 0);
}

void CaveMazeScreen::AddStaticSprites() {
    for (AnimSprite* s : lizards) AddStill(stage, s);
    for (AnimSprite* s : spiders) AddStill(stage, s);
    for (u32 d = 0; d < kCaveDepths; ++d) {
        AddStill(stage, pieceSprites[d]);
        AddStill(stage, doorSprites[d]);
    }
    AddStill(stage, gemSprite);
    AddStill(stage, pedestal);
    AddStill(stage, visor);
    for (DrawableSprite* s : clueLines) AddStill(stage, s);
    for (u32 line = 0; line < 3; ++line) {
        AddStill(stage, visorLines[line]);
        // The visor lines outlive a visit, so their animation is started again on each entry.
        visorLines[line]->Play(0, kVisorFrames - 1, 0, kPlayOnce);
    }
    AddStill(stage, map);
    // The button does not own its face, which stays loaded for the next visit.
    auto* back = new ImageButton(kBackItem, this, 0, backButtonFace, false);
    AddItem(back);
    backItem = back;
    for (AnimSprite* s : creatures) {
        s->Hide(false);
        AddStill(stage, s);
    }
    // Built last, because ViewSprites copies the pointers of the sprites made above.
    view = std::make_unique<CaveView>(maze, Pieces(), ViewSprites(), this);
    view->level = level;
}

// A snapshot of the current image pointers. It goes stale as soon as an image is deleted, so
// DrawCaveView takes a new one before each drawing.
CavePieces CaveMazeScreen::Pieces() const {
    CavePieces p;
    for (u32 k = 0; k < 5; ++k) {
        p.tunnels[k] = tunnels[k];
        p.mirroredTunnels[k] = mirroredTunnels[k];
    }
    for (u32 k = 0; k < 4; ++k) {
        p.doors[k] = doors[k];
        p.mirroredDoors[k] = mirroredDoors[k];
    }
    p.sideWall = sideWall;
    p.darkness = darkness;
    p.stairsUp = stairsUp;
    p.stairsDown = stairsDown;
    p.wayOut = wayOut;
    p.gems = gems;
    return p;
}

CaveViewSprites CaveMazeScreen::ViewSprites() {
    CaveViewSprites s;
    s.stage = stage;
    for (u32 d = 0; d < kCaveDepths; ++d) {
        s.pieces[d] = pieceSprites[d];
        s.doors[d] = doorSprites[d];
    }
    s.gem = gemSprite;
    s.pedestal = pedestal;
    s.gemMagic = gemMagic;
    s.markers = markers;
    s.lizards = lizards;
    s.spiders = spiders;
    return s;
}

void CaveMazeScreen::BuildCompass() {
    needle = new AnimSprite(LoadCaveAnimation("CV_Needle.amc", kVisorSlot), true, nullptr, kNeedleLayer);
    // The needle has two frames for each quarter turn, so a facing of 3 shows frame 6.
    needle->SetFrame(u32(2 * maze.facing));
    stage->AddDrawable(needle, 1);
    Font* font = gApplication->GetFont(kCompassFont);
    for (u32 k = 0; k < 4; ++k) {
        const String text = AppString(kCompassStrings[k]);
        auto* letter = new Caption(text.CStr(), font, &kCompassLetterRects[k], kJustifyCentre, kCompassColour, 0);
        letter->SetPaletteSlot(kTextPaletteSlot);
        // The letters belong to the stage; the pointers kept here are only cleared in Leave.
        compassLetters[k] = stage->AddSprite(letter, 1, kLetterLayer);
    }
}

// Each of the three waits 3 to 15 seconds, drawn separately so that they do not fire together by
// design. Their handlers set up the next round.
void CaveMazeScreen::StartTimers() {
    PostOnce(kCaveAmbientEvent, RandomBelow(13) + 3, &ambientTimer);
    PostOnce(kCaveCreatureEvent, RandomBelow(13) + 3, &creatureTimer);
    PostOnce(kCaveVisorEvent, RandomBelow(13) + 3, &visorTimer);
}

void CaveMazeScreen::FadeInFromBlack() {
    stage->InvalidateRect(&kScreenRect);
    // The complete picture is drawn before the colours fade in, so the scene appears at once
    // rather than piece by piece.
    stage->DrawToScreen(false, nullptr, false);
    if (Display* display = AppDisplay(); display && display->GetScreen()) display->GetScreen()->ClearDirtyRects();
    const std::vector<PaletteEntry> colours = PaletteManager::ReadColours("CV_Palette.pal", nullptr);
    FadeIn(colours.data(), kFadeInSeconds);
}

void CaveMazeScreen::LoadCave() {
    maze.LoadFloor();
    FloorLoaded();
}

// Brings the screen in line with the floor in the maze. The markers are built before the view is
// drawn because DrawCaveView copies their list, and the fonts are set before ShowClues measures
// its lines with them.
void CaveMazeScreen::FloorLoaded() {
    BuildHiliteMarkers();
    Font* font = gApplication ? gApplication->GetFont(kClueFont) : nullptr;
    for (Caption* c : clueCaptions) c->SetFont(font);
    ShowClues();
    DrawCaveView();
}

// Renews only what can change during a visit: images deleted for the gem, the gem's magic and the
// marker list. The other sprites stay the same from Enter to Leave.
void CaveMazeScreen::DrawCaveView() {
    if (!view) return;
    view->pieces = Pieces();
    view->sprites.gemMagic = gemMagic;
    view->sprites.markers = markers;
    view->Draw();
}

// Safe to call twice, as the second call finds the screen no longer entered.
void CaveMazeScreen::Leave() {
    if (!IsEntered()) return;
    // First of all, so that no timer event reaches a handler after its sprites are gone. It also
    // needs the view, to stop the bobbing.
    CancelTimers();
    if (soundManager) soundManager->ReleaseSound(kAmbientSound);
    EndObjectOpening();
    // The view holds pointers to the sprites deleted next, so it goes before them.
    view.reset();
    for (u32 d = 0; d < kCaveDepths; ++d) {
        DeleteSprite(stage, pieceSprites[d]);
        DeleteSprite(stage, doorSprites[d]);
    }
    DeleteSprite(stage, gemSprite);
    // Unlike the frame sprites, the magic was given to the stage, so it is removed but not deleted
    // here.
    if (gemMagic && stage) stage->RemoveDrawable(gemMagic, 1);
    gemMagic = nullptr;
    for (u32 line = 0; line < 3; ++line) RemoveStill(stage, visorLines[line]);
    if (introGlow) introGlow->StopGlow();
    Screen::Leave();
    // The stage took the markers, the compass and the back button with it.
    markers.clear();
    needle = nullptr;
    for (DrawableSprite*& s : compassLetters) s = nullptr;
    backItem = nullptr;
    // The images go last, when the sprites and the view that used them are gone.
    ReleaseVisitArt();
}

void CaveMazeScreen::CancelTimers() {
    CancelTimer(&wanderTimer);
    CancelTimer(&openingTimer);
    if (view) view->StopBobbing();
    CancelTimer(&ambientTimer);
    CancelTimer(&creatureTimer);
    CancelTimer(&visorTimer);
}

// Stores the timer's number for a later CancelTimer. Without a timer queue nothing is posted and
// the number stays as it was.
void CaveMazeScreen::PostOnce(u32 type, double seconds, u16* timer) {
    if (gApplication && gApplication->timerQueue) *timer = PostCaveEvent(this, type, seconds);
}

void CaveMazeScreen::CancelTimer(u16* timer) { CancelCaveEvent(timer); }

void CaveMazeScreen::PlaySound(u16 id) {
    if (soundList) soundList->PlaySound(id, -1);
}

void CaveMazeScreen::Say(const char* key, CaptionPosition position) { PlayVoice(key, kLineColour, position, 0); }

bool CaveMazeScreen::HandleEvent(Event* event) {
    // The base screen sees each event first, and what it handles does not reach the cases below.
    if (Screen::HandleEvent(event)) return true;
    switch (event->type) {
        case kCaveBackCommand:
            // The button does nothing while input is off, but the event still counts as handled.
            if (inputEnabled) LeaveMaze();
            return true;
        case kCaveAmbientEvent:
            AmbientEvent();
            return true;
        case kCaveWanderEvent:
            WanderEvent();
            return true;
        case kCaveBobEvent:
            if (view) view->Bob();
            return true;
        case kCaveOpeningTick:
            OpeningTick();
            return true;
        case kCaveOpeningEnd:
            ClosingTick();
            return true;
        case kCaveCreatureEvent:
            CreatureEvent();
            return true;
        case kCaveCreatureDone:
            CreatureDone(u32(event->data));
            return true;
        case kCaveVisorEvent:
            VisorEvent();
            return true;
        case kScreenVoiceEnded:
            if (i32(event->param) == -2) VoiceEnded();
            return true;
        default:
            return false;
    }
}

void CaveMazeScreen::LeaveMaze() {
    if (inputEnabled) DisableInput();
    FadeOut();
    TheApp()->PopScreen(0);
}

void CaveMazeScreen::AmbientEvent() {
    // This timer has already fired, so its number is cleared before a new one is posted;
    // CancelTimer must not be handed a spent one.
    ambientTimer = 0;
    // With only the lizards on show, half the events are theirs and the other half one of seven
    // ambient files. With neither kind on show it is an ambient file each time.
    if (lizards[0]->IsShown() && RandomChance(50)) {
        PlaySound(kLizardSound);
    } else if (spiders[0]->IsShown() && RandomChance(50)) {
        PlaySound(kSpiderSound);
    } else if (soundManager) {
        const std::string name = "CV_Ambient" + std::to_string(RandomBelow(7) + 1) + ".afc";
        auto* sound = new AfcSound(kAmbientSound, FourCC("SOUN"), name.c_str(), TheApp()->voiceStreamBytes);
        sound->pan = AmbientPan();
        // The ambient sounds all share one id, so the previous one is released before the new one
        // is played under it.
        soundManager->ReleaseSound(kAmbientSound);
        soundManager->PlaySound(sound, 1);
    }
    PostOnce(kCaveAmbientEvent, RandomBelow(13) + 3, &ambientTimer);
}

i16 CaveMazeScreen::AmbientPan() {
    if (!RandomChance(66)) return 0;
    // Starts with a random side of the player, a quarter turn either way; the loop then tries the
    // one opposite. A sound is panned only if one of them is open, and otherwise stays in the
    // middle.
    const i16 side = TurnDirection(maze.facing, RandomBelow(2) == 1 ? 1 : -1);
    for (i16 s : {side, TurnDirection(side, 2)}) {
        if (IsOpenSide(GetCellSide(maze.grid, maze.x, maze.y, s, 0, s))) return s == kEast ? kPanFull : i16(-kPanFull);
    }
    return 0;
}

void CaveMazeScreen::WanderEvent() {
    wanderTimer = 0;
    const CaveCell* cell = maze.PlayerCell();
    // Speaks only when no other line is under way and the player has left the start. A skipped
    // remark is not made up for; the timer simply runs again.
    if (voiceStep == kCaveVoiceNone && cell && !(Point{maze.x, maze.y} == maze.origin)) {
        String key;
        if (cell->onMainPath) {
            key = NumberedKey("CVOnPath0", RandomBelow(10) + 1);
        } else {
            key = NumberedKey("CVLost0", hasTurned ? 7 : RandomBelow(6) + 1);
        }
        voiceStep = kCaveVoiceWander;
        Say(key.CStr(), CaptionPosition(0));
    }
    PostOnce(kCaveWanderEvent, RandomBelow(16) + 45, &wanderTimer);
}

void CaveMazeScreen::CreatureEvent() {
    creatureTimer = 0;
    u32 c = RandomBelow(kCaveCreatures);
    AnimSprite* s = creatures[c];
    if (RandomBelow(2) == 1) {
        if (const Rect* r = s->GetImage() ? s->GetImage()->GetFrameRect(-1) : nullptr) s->SetBounds(*r);
    }
    // The nearest creature would sit on the wall right ahead.
    if (maze.SideAhead() == kSideWall && (c == 0 || c == 4)) ++c;
    s = creatures[c];
    s->Show(true);
    const u32 count = s->GetImage() ? s->GetImage()->GetFrameCount() : 1;
    // No new creature is timed here. The end of this animation calls CreatureDone, which posts the
    // next, so they appear one at a time.
    s->Play(0, count > 0 ? count - 1 : 0, 0, kPlayOnce);
    if (c >= 4) PlaySound(kFrogSound);
}

void CaveMazeScreen::CreatureDone(u32 index) {
    // The index comes out of an event, so it is checked before use; the next creature is posted
    // either way.
    if (index < kCaveCreatures) creatures[index]->Hide(false);
    PostOnce(kCaveCreatureEvent, RandomBelow(13) + 3, &creatureTimer);
}

void CaveMazeScreen::VisorEvent() {
    visorTimer = 0;
    static constexpr const char* kNames[] = {"rasmel", "splinter", "toblin"};
    const u32 pick = RandomBelow(11);
    std::string label;
    // Three picks in eleven show a name, the other eight a word of eight random letters.
    if (pick < 3) {
        label = kNames[pick];
    } else {
        for (int i = 0; i < 8; ++i) label += char('a' + RandomBelow(26));
    }
    SetVisorLine(0, label.c_str(), kVisorLabelFrames);
    PostOnce(kCaveVisorEvent, RandomBelow(13) + 3, &visorTimer);
}

void CaveMazeScreen::VoiceEnded() {
    const u32 step = voiceStep;
    // Cleared before the switch, so a case that starts another line sets its own step and all
    // others leave it at none.
    voiceStep = kCaveVoiceNone;
    switch (step) {
        case kCaveVoiceIntro:
            introGlow->SetFrame(1);
            introGlow->StartGlow(1);
            // The introduction runs through four steps in a row from kCaveVoiceIntro, so the
            // values just after it must not be used for another voice.
            voiceStep = kCaveVoiceIntro + 1;
            // Kept in a member because CaptionPosition is given its address, which a local would
            // not outlive.
            glowRect = *introGlow->GetBounds();
            Say("CVIntro11", CaptionPosition(&glowRect));
            break;
        case kCaveVoiceIntro + 1:
            introGlow->SetFrame(2);
            voiceStep = kCaveVoiceIntro + 2;
            glowRect = *introGlow->GetBounds();
            Say("CVIntro12", CaptionPosition(&glowRect));
            break;
        case kCaveVoiceIntro + 2:
            introGlow->StopGlow();
            voiceStep = kCaveVoiceIntro + 3;
            Say("CVIntro17", CaptionPosition(kIntroPosition));
            break;
        case kCaveVoiceIntro + 3:
            // The record has no content; Enter only asks whether it exists.
            if (PlayerDataFile* player = TheApp()->playerFile) player->Put(FourCC("CVBC"), nullptr, 0);
            break;
        case kCaveVoiceClosing:
            // The object can open without the clue list having been completed, so input may still
            // be on when the closing line ends.
            if (inputEnabled) {
                StopHelp();
                DisableInput();
            }
            FadeOut();
            TheApp()->PopScreen(0);
            break;
        default:
            break;
    }
}
