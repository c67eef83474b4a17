// The whole engine at work on the headless platform, from a packed data file the tools
// build: the application starts, the test sets the display mode and gives the channel
// manager its channels as the program will, fonts and strings load, a stage shows a
// background, an animated sprite and a caption, a scripted click on the sprite starts
// a voice line that plays to its end event, 60 frames of virtual time pass, and
// everything shuts down. The last screen is compared with a golden checksum for each
// 16-bit layout; the same pixels are kept as a PNG beside the test for reviewers.
// VINTREL_UPDATE_GOLDEN=1 rewrites the pictures and prints the checksums to put here.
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
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/SmoothFont.h"
#include "engine/drawables/Stage.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundOutput.h"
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
constexpr u32 kFontNumber = 1;
constexpr u8 kTextColour = 250;
constexpr u32 kStepMs = 10;
constexpr u32 kFillEveryMs = 30;
constexpr u32 kRate = 22050;
constexpr u32 kSceneMs = 5000;  // 60 frames at 12 a second
constexpr int kWidth = 640;
constexpr int kHeight = 480;
const Point kWalkerStart{100, 300};

// Dark blue to teal over indices 16..79; the walker's frames in 200..203; the text in
// 250.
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

// A rising tone of 1.2 seconds.
std::vector<u8> VoiceLine() {
    PcmSound pcm;
    pcm.samples.resize(kRate * 12 / 10);
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = i16(((i * (40 + i / 500)) % 400) * 40 - 8000);
    return EncodeAfc(pcm, AfcEncodeOptions{});
}

// A sprite over an animation that shows its next frame and walks a step every frame.
class WalkerSprite : public DrawableSprite {
public:
    WalkerSprite() : DrawableSprite(FourCC("ANMC"), "Walker.amc", &kWalkerStart, 10, false) {}
    void Animate(Stage* stage) override {
        DrawableSprite::Animate(stage);
        static_cast<AnimatedImage*>(content)->NextFrame();
        MoveBy(4, 0);
        SetChangeFlags(kSpriteLookChanged);
    }
};

class CountingStage : public Stage {
public:
    CountingStage() : Stage(12, nullptr) {}
    void OnFrame() override {
        Stage::OnFrame();
        ++frames;
    }
    int frames = 0;
};

// Starts the voice line when the sprite under it is clicked; hears when it ends.
class VoiceStarter : public EventHandler {
public:
    explicit VoiceStarter(Sprite* target) : EventHandler(true, false, false, 0, 0), target_(target) {}
    bool Contains(Point* where) override { return target_->HitTest(where); }
    bool MouseDown(Point*, u16, u32, u16) override {
        auto* voice = new AfcSound(kVoiceId, FourCC("VOIC"), "Hello.afc", kDefaultChannelBytes);
        voice->SetNotifyTarget(this);
        clicks++;
        startedAt = gApplication->timerQueue->GetTime();
        started = gApplication->soundChannels->PlaySound(voice, 1);
        return false;
    }
    bool HandleEvent(Event* e) override {
        if (e->type == kSoundDoneEvent && e->ParamI32() == -2) endedAt = gApplication->timerQueue->GetTime();
        return true;
    }

    int clicks = 0;
    bool started = false;
    double startedAt = -1;
    double endedAt = -1;

private:
    Sprite* target_;
};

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

struct Layout {
    const char* name;
    platform::PixelFormat format;
    const char* picture;
    u32 checksum;
};

class EngineSceneTest : public StartupTest {
protected:
    EngineSceneTest() {
        char pattern[] = "/tmp/vintrel-scene-XXXXXX";
        root_ = mkdtemp(pattern);
        WriteDataFile();
    }
    ~EngineSceneTest() override { std::filesystem::remove_all(root_); }

    void WriteDataFile() {
        std::vector<u8> font;
        std::string error;
        ASSERT_TRUE(ReadWholeFile(std::string(VINTREL_FONT_DATA) + "/DejaVuSans12.fnt", font, error)) << error;
        const PackedAnimation walker = Walker();
        ASSERT_EQ(walker.error, "");
        PackedFileWriter writer;
        const auto add = [&](const char* type, const char* name, std::vector<u8> bytes) {
            ASSERT_TRUE(writer.Add(type, name, std::move(bytes), error)) << error;
        };
        add("PALX", "Scene.pal", ScenePalette());
        add("BMPX", "Background.bmc", Background());
        add("ANMC", "Walker.amc", walker.bytes);
        add("FONT", "DejaVuSans12.fnt", font);
        add("STR#", "FontNames.str", BuildStringList({"", "DejaVuSans12.fnt"}));
        add("STR#", "Strings.str", BuildStringList({"Vintrel", "Click the ball to hear it"}));
        add("VOIC", "Hello.afc", VoiceLine());
        const std::vector<u8> packed = writer.Build(0);
        path_ = root_ + "/Demo.dat";
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    }

    // The program's font loading: entry n of "FontNames.str" names the FONT resource.
    void LoadFont(u32 n) {
        StringList names("FontNames.str");
        const char* name = nullptr;
        if (names.GetStringPtr(u16(n), &name) == 0) app->AddFont(new SmoothFont(n, name));
    }

    // Moves the clock, the sound output, the fill timer and the main loop on together.
    void Run(u32 fromMs, u32 toMs) {
        for (u32 t = fromMs; t < toMs; t += kStepMs) {
            system.Advance(kStepMs);
            system.Audio().Mix(kRate * kStepMs / 1000);
            if ((t + kStepMs) % kFillEveryMs < kStepMs) system.FireTimers();
            app->RunOnce();
        }
    }

    std::vector<u16> ScreenPixels() {
        std::vector<u16> pixels;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) pixels.push_back(u16(system.ScreenPixel(x, y)));
        }
        return pixels;
    }

    // Runs the scene; the last screen.
    std::vector<u16> PlayScene(const platform::PixelFormat& format) {
        system.DisplayConfig().format16 = format;
        EXPECT_EQ(Start(1), 0);
        PackedResFile library(path_.c_str());
        EXPECT_EQ(app->resources->AddLibrary(&library), 0);
        app->LoadStrings("Strings.str");
        LoadFont(kFontNumber);
        const DisplayMode mode{kWidth, kHeight, 16, 1};
        EXPECT_EQ(app->display->SetMode(&mode), 0);
        SoundChannelConfig channels{kDefaultSoundChannels, kDefaultChannelBytes, nullptr};
        EXPECT_EQ(app->soundChannels->Init(&channels), 0);
        EXPECT_TRUE(app->display->paletteManager->LoadPalette(kSceneSlot, "Scene.pal"));

        std::vector<u16> pixels;
        {
            CountingStage stage;
            auto* background = new DrawableImage(FourCC("BMPX"), "Background.bmc");
            background->SetPaletteSlot(kSceneSlot);
            stage.SetBackground(background, 1, 1);
            auto* walker = new WalkerSprite;
            walker->SetPaletteSlot(kSceneSlot);
            stage.AddDrawable(walker, 1);
            const char* text = nullptr;
            EXPECT_EQ(app->strings->GetStringPtr(1, &text), 0);
            Font* font = app->GetFont(kFontNumber);
            EXPECT_NE(font, nullptr);
            const Rect captionRect{120, 40, 520, 0};
            auto* caption = new Caption(text, font, &captionRect, kJustifyCentre, kTextColour, 0);
            caption->SetPaletteSlot(kSceneSlot);
            stage.AddSprite(caption, 1, 20);
            VoiceStarter starter(walker);
            app->dispatcher->AddHandler(&starter);
            stage.ResumeUpdates();

            Run(0, 1000);
            const Rect* at = walker->GetBounds();
            system.Click((at->left + at->right) / 2, (at->top + at->bottom) / 2);
            Run(1000, kSceneMs);

            EXPECT_EQ(stage.frames, 60);
            EXPECT_EQ(starter.clicks, 1);
            EXPECT_TRUE(starter.started);
            EXPECT_NEAR(starter.endedAt - starter.startedAt, 1.2, 0.1);
            EXPECT_FALSE(app->soundChannels->IsSoundPlaying(kVoiceId));
            pixels = ScreenPixels();
            app->dispatcher->RemoveHandler(&starter);
        }
        // The program removes its fonts before it deletes the application.
        app->RemoveFont(kFontNumber);
        EXPECT_EQ(app->GetFont(kFontNumber), nullptr);
        app.reset();
        gDefaultAllocator = nullptr;  // it went with the application
        EXPECT_EQ(LiveSoundChannels(), 0u);
        EXPECT_EQ(system.LiveTimers(), 0);
        return pixels;
    }

    std::string root_;
    std::string path_;
};

TEST_F(EngineSceneTest, TheSceneEndsOnTheGoldenScreenInBothLayouts) {
    const std::vector<Layout> layouts = {
        {"5-6-5", platform::Format565(), "EngineScene565.png", 0x41E5A60B},
        {"5-5-5", platform::Format555(), "EngineScene555.png", 0x9454236A},
    };
    const bool update = std::getenv("VINTREL_UPDATE_GOLDEN") != nullptr;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::vector<u16> pixels = PlayScene(layout.format);
        ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight));
        const std::string picture = std::string(VINTREL_SCENE_DATA) + "/" + layout.picture;
        const RgbPicture drawn = ToRgb(pixels, layout.format.greenMask == 0x07E0);
        std::string error;
        if (update) {
            ASSERT_TRUE(WriteRgbPng(picture, drawn, error)) << error;
            std::printf("%s checksum 0x%08X\n", layout.name, Checksum(pixels));
            continue;
        }
        EXPECT_EQ(Checksum(pixels), layout.checksum);
        RgbPicture expected;
        ASSERT_TRUE(ReadRgbPng(picture, expected, error)) << error;
        EXPECT_TRUE(expected.rgb == drawn.rgb) << "the screen differs from " << picture;
    }
}

}  // namespace
