// The whole engine at work, from a packed data file the tools build: the application
// starts, the test sets the display mode and gives the channel manager its channels as
// the program will, fonts and strings load, a stage shows a background, an animated
// sprite whose frames cue a sound of a play list, a caption and an image button with a
// caption of its own; a scripted click on the button plays its click sound and sends
// its command, which starts a voice line that plays to its end event; a modal dialog
// opens over the stage and a scripted click on its first item closes it, giving the
// screen back as it was; 60 frames pass, and everything shuts down. On the headless
// platform time is virtual and the last screen is compared with a golden checksum for
// each 16-bit layout; the same pixels are kept as a PNG beside the test for reviewers
// (VINTREL_UPDATE_GOLDEN=1 rewrites the pictures and prints the checksums to put
// here). Under SDL's offscreen and dummy drivers the same scene runs in real time and
// shows the same pixels.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Crc32.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/StringList.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/Dialog.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/EngineItemKinds.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/ItemList.h"
#include "engine/drawables/SmoothFont.h"
#include "engine/drawables/Stage.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundOutput.h"
#include "engine/sound/SoundPlayList.h"
#include "tests/platform/SdlFixture.h"
#include "tests/startup/StartupFixture.h"
#include "tools/lib/AfcEncoder.h"
#include "tools/lib/AnimationPacker.h"
#include "tools/lib/BitmapEncoder.h"
#include "tools/lib/PackFolder.h"
#include "tools/lib/PackedFileWriter.h"
#include "tools/lib/RgbPng.h"
#include "tools/lib/TextTables.h"

namespace {

constexpr u32 kSceneSlot = 5;
constexpr u16 kVoiceId = 25000;
constexpr u16 kClickSound = 11;
constexpr u16 kStepSound = 12;
constexpr u32 kButtonItem = 7;
constexpr u8 kButtonTextColour = 246;
const Point kButtonAt{480, 380};
constexpr u32 kFontNumber = 1;
constexpr u8 kTextColour = 250;
constexpr u32 kStepMs = 10;
constexpr u32 kFillEveryMs = 30;
constexpr u32 kRate = 22050;
constexpr int kSceneFrames = 60;
constexpr int kClickFrame = 12;  // a second in
constexpr int kDialogFrame = 36;
constexpr u32 kDialogId = 301;
constexpr u16 kDialogLayer = 31999;
// A panel whose item 1, the text "OK", ends it.
const char kPanel[] = R"({200,180,440,300},
    1, "TextHilite", {80,70,160,100}, "OK", 1, 1, 250, 246, 212)";
const Point kPanelOk{320, 256};  // on the text
constexpr int kWidth = 640;
constexpr int kHeight = 480;
const Point kWalkerStart{100, 300};

// Dark blue to teal over indices 16..79; the walker's frames in 200..203, the button's
// in 210..212, its caption in 246; the text in 250.
std::vector<u8> ScenePalette() {
    std::vector<u8> rgb(256 * 3, 0);
    for (int i = 0; i < 64; ++i) {
        rgb[(16 + i) * 3 + 0] = u8(10 + i);
        rgb[(16 + i) * 3 + 1] = u8(20 + i * 2);
        rgb[(16 + i) * 3 + 2] = u8(90 + i * 2);
    }
    const u8 walker[4][3] = {{230, 60, 40}, {240, 160, 30}, {250, 230, 60}, {120, 220, 90}};
    for (int f = 0; f < 4; ++f) {
        for (int c = 0; c < 3; ++c) rgb[(200 + f) * 3 + c] = walker[f][c];
    }
    const u8 face[3][3] = {{70, 110, 200}, {40, 70, 150}, {120, 120, 120}};
    for (int f = 0; f < 3; ++f) {
        for (int c = 0; c < 3; ++c) rgb[(210 + f) * 3 + c] = face[f][c];
    }
    rgb[kButtonTextColour * 3 + 0] = 250;
    rgb[kButtonTextColour * 3 + 1] = 240;
    rgb[kButtonTextColour * 3 + 2] = 120;
    rgb[kTextColour * 3 + 0] = 255;
    rgb[kTextColour * 3 + 1] = 250;
    rgb[kTextColour * 3 + 2] = 235;
    return rgb;
}

std::vector<u8> Background() {
    IndexImage image(kWidth, kHeight);
    for (u32 y = 0; y < image.height; ++y) {
        for (u32 x = 0; x < image.width; ++x) image.At(x, y) = u8(16 + (y * 64 / image.height + (x / 80) % 2) % 64);
    }
    return EncodeBitmapEntry(image, BitmapEntryOptions{kBitmapRowCoded});
}

// Four frames of a disc that grows and changes colour, index 0 around it.
PackedAnimation Walker() {
    AnimationSpec spec;
    for (int f = 0; f < 4; ++f) {
        AnimationFrameSpec frame;
        frame.image = IndexImage(48, 48);
        const int radius = 14 + 3 * f;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                const int dx = x - 24, dy = y - 24;
                if (dx * dx + dy * dy <= radius * radius) frame.image.At(x, y) = u8(200 + f);
            }
        }
        frame.drawFlags = 1;  // index 0 is not drawn
        spec.frames.push_back(std::move(frame));
    }
    return PackAnimation(spec);
}

// Normal, pressed and disabled: a rounded box, index 0 at its corners.
PackedAnimation ButtonFace() {
    AnimationSpec spec;
    spec.x = kButtonAt.x;
    spec.y = kButtonAt.y;
    for (int f = 0; f < 3; ++f) {
        AnimationFrameSpec frame;
        frame.image = IndexImage(120, 40, u8(210 + f));
        for (u32 y = 0; y < 40; ++y) {
            for (u32 x = 0; x < 120; ++x) {
                const bool corner = (x < 4 || x >= 116) && (y < 4 || y >= 36);
                if (corner) frame.image.At(x, y) = 0;
            }
        }
        frame.drawFlags = 1;
        spec.frames.push_back(std::move(frame));
    }
    return PackAnimation(spec);
}

// A tone of `seconds` rising with `rise`.
std::vector<u8> Tone(double seconds, u32 rise) {
    PcmSound pcm;
    pcm.samples.resize(size_t(kRate * seconds));
    for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = i16(((i * (40 + i / rise)) % 400) * 40 - 8000);
    return EncodeAfc(pcm, AfcEncodeOptions{});
}

// A rising tone of 1.2 seconds.
std::vector<u8> VoiceLine() {
    PcmSound pcm;
    pcm.samples.resize(kRate * 12 / 10);
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = i16(((i * (40 + i / 500)) % 400) * 40 - 8000);
    return EncodeAfc(pcm, AfcEncodeOptions{});
}

class CountingStage : public Stage {
  public:
    CountingStage() : Stage(12, nullptr) {}
    void OnFrame() override {
        Stage::OnFrame();
        ++frames;
    }
    int frames = 0;
};

// The screen's side: the button's command starts the voice line, whose end it hears.
class SceneScreen : public EventHandler {
  public:
    SceneScreen() : EventHandler(false, false, false, 0, 0) {}
    bool HandleEvent(Event* e) override {
        if (e->type == kItemCommandEvent && e->ParamI32() == i32(kButtonItem)) {
            auto* voice = new AfcSound(kVoiceId, FourCC("VOIC"), "Hello.afc", kDefaultChannelBytes);
            voice->SetNotifyTarget(this);
            ++commands;
            startedAt = gApplication->timerQueue->GetTime();
            started = gApplication->soundChannels->PlaySound(voice, 1);
            return true;
        }
        if (e->type == kSoundDoneEvent && e->ParamI32() == -2) endedAt = gApplication->timerQueue->GetTime();
        return e->type == kSoundDoneEvent;
    }

    int commands = 0;
    bool started = false;
    double startedAt = -1;
    double endedAt = -1;
};

// The screen as 16-bit pixels of the layout, from 8-bit channels.
u16 Narrow(u8 r, u8 g, u8 b, bool is565) {
    return is565 ? u16((r >> 3) << 11 | (g >> 2) << 5 | b >> 3) : u16((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
}

u32 Checksum(const std::vector<u16>& pixels) {
    return CalcCRC32(reinterpret_cast<const u8*>(pixels.data()), u32(pixels.size() * 2));
}

u8 Widen(u32 value, u32 bits) { return bits == 6 ? u8(value << 2 | value >> 4) : u8(value << 3 | value >> 2); }

RgbPicture ToRgb(const std::vector<u16>& pixels, bool is565) {
    RgbPicture picture{kWidth, kHeight, {}};
    const u32 greenBits = is565 ? 6 : 5;
    for (u16 p : pixels) {
        picture.rgb.push_back(Widen(p >> (5 + greenBits) & 31, 5));
        picture.rgb.push_back(Widen(p >> 5 & ((1u << greenBits) - 1), greenBits));
        picture.rgb.push_back(Widen(p & 31, 5));
    }
    return picture;
}

// A data file with everything the scene loads.
std::string WriteDataFile(const std::string& folder) {
    std::vector<u8> font;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(std::string(VINTREL_FONT_DATA) + "/DejaVuSans12.fnt", font, error)) << error;
    const PackedAnimation walker = Walker();
    EXPECT_EQ(walker.error, "");
    PackedFileWriter writer;
    const auto add = [&](const char* type, const char* name, std::vector<u8> bytes) {
        EXPECT_TRUE(writer.Add(type, name, std::move(bytes), error)) << error;
    };
    add("PALX", "Scene.pal", ScenePalette());
    add("BMPX", "Background.bmc", Background());
    add("ANMC", "Walker.amc", walker.bytes);
    add("FONT", "DejaVuSans12.fnt", font);
    add("STR#", "FontNames.str", BuildStringList({"", "DejaVuSans12.fnt"}));
    add("STR#", "Strings.str", BuildStringList({"Vintrel", "Click the button to hear it", "Listen"}));
    add("VOIC", "Hello.afc", VoiceLine());
    const PackedAnimation face = ButtonFace();
    EXPECT_EQ(face.error, "");
    add(face.type == FourCC("ANIM") ? "ANIM" : "ANMC", "Button.amc", face.bytes);
    add("SOUN", "Click.afc", Tone(0.2, 100));
    add("SOUN", "Step.afc", Tone(0.1, 50));
    const std::string list = "Click, 11\r\nStep, 12\r\n";
    add("SND#", "Scene.snd", std::vector<u8>(list.begin(), list.end()));
    add("ITM#", "Panel.itm", std::vector<u8>(kPanel, kPanel + sizeof kPanel - 1));
    const std::vector<u8> packed = writer.Build(0);
    const std::string path = folder + "/Demo.dat";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    return path;
}

// What the backend does for the scene: one pass of the main loop with its time moved
// on, a click in window coordinates, the screen as 16-bit pixels.
struct Backend {
    std::function<void(Application&)> pass;
    std::function<void(int x, int y)> click;
    std::function<std::vector<u16>()> capture;
    int passLimit;
};

struct SceneResult {
    int frames = 0;
    int commands = 0;
    bool clickSoundPlayed = false;
    bool stepSoundPlayed = false;
    bool voiceStarted = false;
    double voiceSeconds = -1;  // from the click to the end event, queue time
    bool voiceStillPlaying = true;
    u32 dialogResult = 0;
    bool dialogShown = false;  // its panel was on the screen while it ran
    std::vector<u16> screen;
};

// The program's font loading: entry n of "FontNames.str" names the FONT resource.
void LoadFont(Application& app, u32 n) {
    StringList names("FontNames.str");
    const char* name = nullptr;
    if (names.GetStringPtr(u16(n), &name) == 0) app.AddFont(new SmoothFont(n, name));
}

// As the program shows its dialogs: over the screen's stage, wrapped in a sprite on
// the dialogs' layer while it runs, removed with invalidation afterwards.
class WatchedDialog : public Dialog {
  public:
    WatchedDialog(const Backend& backend, bool* shown)
        : Dialog("Panel.itm", kDialogId), backend_(backend), before_(backend.capture()), shown_(shown) {}
    // Before the pass that ends it, the panel covers what the screen showed before.
    bool HandleEvent(Event* event) override {
        if (event->type == kDialogAcceptEvent) {
            const std::vector<u16> during = backend_.capture();
            int covered = 0;
            for (i16 y = bounds.top; y < bounds.bottom; ++y) {
                for (i16 x = bounds.left; x < bounds.right; ++x) {
                    const size_t at = size_t(y) * kWidth + size_t(x);
                    covered += during[at] != before_[at];
                }
            }
            *shown_ = covered > (bounds.right - bounds.left) * (bounds.bottom - bounds.top) / 2;
        }
        return Dialog::HandleEvent(event);
    }

  private:
    const Backend& backend_;
    std::vector<u16> before_;
    bool* shown_;
};

u32 RunDialog(Stage& stage, const Backend& backend, bool* shown) {
    WatchedDialog dialog(backend, shown);
    dialog.SetPaletteSlot(kSceneSlot);
    dialog.stage = &stage;
    dialog.GetItemList()->SetStage(&stage);
    auto* sprite = new DrawableSprite(&dialog, false, nullptr, kDialogLayer, true);
    stage.AddDrawable(sprite, 1);
    const u32 result = dialog.DoModal();
    stage.RemoveDrawable(sprite, 1);
    return result;
}

// Starts the application over the current platform with the engine services, plays
// the scene and shuts everything down.
SceneResult PlayScene(const std::string& dataFile, const Backend& backend) {
    SceneResult result;
    InstallEngineServices();
    auto app = std::make_unique<Application>();
    DisplayConfig display;
    u8 sound = 1;
    AppConfig config{&display, &sound};
    EXPECT_EQ(app->Init(&config), 0);
    PackedResFile library(dataFile.c_str());
    EXPECT_EQ(app->resources->AddLibrary(&library), 0);
    app->LoadStrings("Strings.str");
    LoadFont(*app, kFontNumber);
    const DisplayMode mode{kWidth, kHeight, 16, 1};
    EXPECT_EQ(app->display->SetMode(&mode), 0);
    SoundChannelConfig channels{kDefaultSoundChannels, kDefaultChannelBytes, nullptr};
    EXPECT_EQ(app->soundChannels->Init(&channels), 0);
    EXPECT_TRUE(app->display->paletteManager->LoadPalette(kSceneSlot, "Scene.pal"));
    RegisterEngineItemKinds();
    app->running = 1;  // start-up is complete, as the program's Init says at its end
    {
        CountingStage stage;
        auto* background = new DrawableImage(FourCC("BMPX"), "Background.bmc");
        background->SetPaletteSlot(kSceneSlot);
        stage.SetBackground(background, 1, 1);
        SoundPlayList sounds(app->soundChannels, "Scene.snd", 4);
        const Point walkerStart = kWalkerStart;
        auto* walker = new AnimSprite(FourCC("ANMC"), "Walker.amc", &walkerStart, 10);
        walker->SetPaletteSlot(kSceneSlot);
        walker->Play(0, 3, 0, kPlayLoop);
        walker->AddFrameEvent(2, &sounds, kStepSound);
        walker->StartGlide(Point{i16(kWalkerStart.x + 4 * kSceneFrames), kWalkerStart.y}, kSceneFrames, 0);
        stage.AddDrawable(walker, 1);
        const char* text = nullptr;
        EXPECT_EQ(app->strings->GetStringPtr(1, &text), 0);
        Font* font = app->GetFont(kFontNumber);
        EXPECT_NE(font, nullptr);
        const Rect captionRect{120, 40, 520, 0};
        auto* caption = new Caption(text, font, &captionRect, kJustifyCentre, kTextColour, 0);
        caption->SetPaletteSlot(kSceneSlot);
        stage.AddSprite(caption, 1, 20);

        SceneScreen screen;
        app->dispatcher->AddHandler(&screen);
        const char* label = nullptr;
        EXPECT_EQ(app->strings->GetStringPtr(2, &label), 0);
        ImageButton button(kButtonItem, &screen, 0, FourCC("ANMC"), "Button.amc", label, font);
        button.SetPaletteSlot(kSceneSlot);
        button.captionColour = kButtonTextColour;
        button.SetSounds(&sounds, 0, 0, kClickSound);
        DrawableSprite* buttonSprite = stage.AddSpriteFor(&button, 0, 30);
        app->dispatcher->AddHandler(&button);
        stage.ResumeUpdates();

        bool clicked = false;
        for (int pass = 0; pass < backend.passLimit; ++pass) {
            const bool voiceDone = screen.endedAt >= 0;
            if (stage.frames >= kSceneFrames && voiceDone) break;
            // The frames stop at 60; the voice line may still have to end.
            if (stage.frames == kSceneFrames && stage.holdCount == 0) stage.HoldUpdates();
            backend.pass(*app);
            result.clickSoundPlayed |= app->soundChannels->IsSoundPlaying(kClickSound);
            result.stepSoundPlayed |= app->soundChannels->IsSoundPlaying(kStepSound);
            if (result.dialogResult == 0 && stage.frames >= kDialogFrame) {
                // The click waits in the queue; the dialog's own passes deliver it.
                backend.click(kPanelOk.x, kPanelOk.y);
                result.dialogResult = RunDialog(stage, backend, &result.dialogShown);
            }
            if (!clicked && stage.frames >= kClickFrame) {
                const Rect* at = button.GetBounds();
                backend.click((at->left + at->right) / 2, (at->top + at->bottom) / 2);
                clicked = true;
            }
        }
        result.frames = stage.frames;
        result.commands = screen.commands;
        result.voiceStarted = screen.started;
        result.voiceSeconds = screen.endedAt - screen.startedAt;
        result.voiceStillPlaying = app->soundChannels->IsSoundPlaying(kVoiceId);
        result.screen = backend.capture();
        app->dispatcher->RemoveHandler(&button);
        app->dispatcher->RemoveHandler(&screen);
        // The play list goes before the stage: nothing that cues it may stay behind.
        stage.RemoveDrawable(walker, 0);
        stage.RemoveDrawable(buttonSprite, 0);
        button.SetStage(nullptr);
        if (stage.holdCount) stage.ResumeUpdates();
    }
    UnregisterEngineItemKinds();
    // The program removes its fonts before it deletes the application.
    app->RemoveFont(kFontNumber);
    EXPECT_EQ(app->GetFont(kFontNumber), nullptr);
    app.reset();
    gDefaultAllocator = nullptr;  // it went with the application
    SetEngineServices(nullptr);
    return result;
}

void ExpectTheWholeScene(const SceneResult& run) {
    EXPECT_EQ(run.frames, kSceneFrames);
    EXPECT_EQ(run.commands, 1);
    EXPECT_TRUE(run.clickSoundPlayed);
    EXPECT_TRUE(run.stepSoundPlayed);
    EXPECT_TRUE(run.voiceStarted);
    EXPECT_NEAR(run.voiceSeconds, 1.2, 0.15);
    EXPECT_FALSE(run.voiceStillPlaying);
    EXPECT_EQ(run.dialogResult, kDialogAcceptEvent);
    EXPECT_TRUE(run.dialogShown);
    EXPECT_EQ(run.screen.size(), size_t(kWidth * kHeight));
}

// The golden picture as 16-bit pixels of the layout.
std::vector<u16> GoldenScreen(const std::string& picture, bool is565) {
    RgbPicture expected;
    std::string error;
    EXPECT_TRUE(ReadRgbPng(picture, expected, error)) << error;
    std::vector<u16> pixels;
    for (size_t i = 0; i + 2 < expected.rgb.size(); i += 3) {
        pixels.push_back(Narrow(expected.rgb[i], expected.rgb[i + 1], expected.rgb[i + 2], is565));
    }
    return pixels;
}

struct Layout {
    const char* name;
    bool is565;
    const char* picture;
    u32 checksum;
};

const std::vector<Layout> kLayouts = {
    {"5-6-5", true, "EngineScene565.png", 0x4D1E2AEC},
    {"5-5-5", false, "EngineScene555.png", 0x0570EC9F},
};

std::string PicturePath(const Layout& layout) { return std::string(VINTREL_SCENE_DATA) + "/" + layout.picture; }

class EngineSceneTest : public StartupTest {
  protected:
    EngineSceneTest() {
        char pattern[] = "/tmp/vintrel-scene-XXXXXX";
        root_ = mkdtemp(pattern);
    }
    ~EngineSceneTest() override { std::filesystem::remove_all(root_); }

    // Moves the clock, the sound output, the fill timer and the main loop on together.
    Backend Headless() {
        return Backend{[this](Application& app) {
                           system.Advance(kStepMs);
                           system.Audio().Mix(kRate * kStepMs / 1000);
                           elapsedMs_ += kStepMs;
                           if (elapsedMs_ % kFillEveryMs < kStepMs) system.FireTimers();
                           app.RunOnce();
                       },
                       [this](int x, int y) { system.Click(x, y); },
                       [this] {
                           std::vector<u16> pixels;
                           for (int y = 0; y < kHeight; ++y) {
                               for (int x = 0; x < kWidth; ++x) pixels.push_back(u16(system.ScreenPixel(x, y)));
                           }
                           return pixels;
                       },
                       1000};
    }

    std::string root_;
    u32 elapsedMs_ = 0;
};

TEST_F(EngineSceneTest, TheSceneEndsOnTheGoldenScreenInBothLayouts) {
    const bool update = std::getenv("VINTREL_UPDATE_GOLDEN") != nullptr;
    const std::string data = WriteDataFile(root_);
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        system.DisplayConfig().format16 = layout.is565 ? platform::Format565() : platform::Format555();
        elapsedMs_ = 0;
        const SceneResult run = PlayScene(data, Headless());
        ExpectTheWholeScene(run);
        EXPECT_EQ(LiveSoundChannels(), 0u);
        EXPECT_EQ(system.LiveTimers(), 0);
        if (update) {
            std::string error;
            ASSERT_TRUE(WriteRgbPng(PicturePath(layout), ToRgb(run.screen, layout.is565), error)) << error;
            std::printf("%s checksum 0x%08X\n", layout.name, Checksum(run.screen));
            continue;
        }
        EXPECT_EQ(Checksum(run.screen), layout.checksum);
        EXPECT_TRUE(GoldenScreen(PicturePath(layout), layout.is565) == run.screen)
            << "the screen differs from " << PicturePath(layout);
    }
}

// The same scene on the SDL backend, in real time: the same 60 frames, the same pixels.
class SdlEngineSceneTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { sdl_test::UseHeadlessSdlDrivers(); }
    void SetUp() override {
        gDisplayWindow = platform::kNoWindow;
        gMarkerWindow = platform::kNoWindow;
    }
    void Play(const Layout& layout);
};

void SdlEngineSceneTest::Play(const Layout& layout) {
    sdl_test::TempFolder folder;
    const std::string data = WriteDataFile(folder.Path());
    std::string error;
    std::unique_ptr<platform::SdlPlatform> system =
        platform::SdlPlatform::Create(platform::SdlOptions{false, !layout.is565}, &error);
    ASSERT_TRUE(system) << error;
    system->SetLockFolder(folder.Path());
    platform::SetCurrent(system.get());
    platform::SdlPlatform& sdl = *system;
    const Backend backend{[](Application& app) {
                              app.RunOnce();
                              SDL_Delay(1);  // the test's own pause; the engine's loop never waits
                          },
                          [&sdl](int x, int y) {
                              const platform::WindowId window = sdl.DisplayWindow();
                              sdl.PostMessage(window, platform::kMsgLButtonDown, platform::kMkLButton,
                                              platform::MakePointParam(x, y));
                              sdl.PostMessage(window, platform::kMsgLButtonUp, 0, platform::MakePointParam(x, y));
                          },
                          [&sdl, &layout] {
                              int width = 0, height = 0;
                              std::vector<u32> argb;
                              EXPECT_TRUE(sdl.Screen().ReadBack(&width, &height, &argb));
                              EXPECT_EQ(width, kWidth);
                              EXPECT_EQ(height, kHeight);
                              std::vector<u16> pixels;
                              for (u32 p : argb) pixels.push_back(Narrow(u8(p >> 16), u8(p >> 8), u8(p), layout.is565));
                              return pixels;
                          },
                          // Some 20 seconds of passes at most.
                          20000};
    const SceneResult run = PlayScene(data, backend);
    ExpectTheWholeScene(run);
    EXPECT_TRUE(GoldenScreen(PicturePath(layout), layout.is565) == run.screen)
        << "the screen differs from " << PicturePath(layout);
    platform::SetCurrent(nullptr);
}

// Each layout runs for five seconds of real time.
TEST_F(SdlEngineSceneTest, TheSceneShowsTheGoldenScreenIn565) { Play(kLayouts[0]); }

TEST_F(SdlEngineSceneTest, TheSceneShowsTheGoldenScreenIn555) { Play(kLayouts[1]); }

}  // namespace
