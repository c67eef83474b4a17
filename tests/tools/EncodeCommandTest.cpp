/*
 * Runs the vintrel-encode program on PNG files written into a folder of the test's own and checks
 * its exit status and output. A test makes its pictures, writes them with the colours of p.act,
 * calls Encode and reads the result back. The output is checked by converting it with the engine's
 * converters, by comparing it byte for byte with what the library encoders make of the same
 * pictures, or both. The refusal tests tell a wrong command line, status 2, from input that can't
 * be encoded, status 1.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/core/ByteOrder.h"
#include "engine/resources/AnimationConverter.h"
#include "engine/resources/BitmapConverter.h"
#include "tests/resources/ConverterFixtures.h"
#include "tests/resources/ImageFixtures.h"
#include "tests/tools/PngFixtures.h"
#include "tools/lib/AnimationPacker.h"
#include "tools/lib/RleEncoder.h"

namespace {
class EncodeCommandTest : public ConverterTest {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("vintrel-encode-" + std::to_string(::getpid()) + "-" +
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        WritePalette(Path("p.act"), TestColours());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs vintrel-encode with the arguments; returns its exit status.
    int Encode(const std::string& args) const {
        // Both output streams go to out.txt, where a test can read what the command said.
        std::string command = std::string(VINTREL_ENCODE_PATH) + " " + args + " >" + Path("out.txt") + " 2>&1";
        int status = std::system(command.c_str());
        // system returns a packed wait status; anything but a normal exit becomes -1, which no
        // test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<u8> Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string WriteFrame(const std::string& name, const IndexImage& image) const {
        EXPECT_TRUE(WritePng(Path(name), image.width, image.height, 1, image.pixels, TestColours()));
        return Path(name);
    }

    std::filesystem::path dir_;
};

TEST_F(EncodeCommandTest, BmpxOfEveryFormatConvertsBackToThePng) {
    // The fixed seed gives the same picture in each run, and the odd sizes would show up a size
    // rounded to an even number.
    std::mt19937 random(12);
    IndexImage image = RandomIndexImage(random, 97, 61);
    std::string png = WriteFrame("in.png", image);
    for (int format = 0; format <= 3; ++format) {
        ASSERT_EQ(Encode("bmpx --format " + std::to_string(format) + " " + png + " " + Path("out.bmc") + " --palette " +
                         Path("p.act")),
                  0);
        std::vector<u8> entry = Read("out.bmc");
        // The first byte names the format, so a command that ignored the option would fail here
        // even if the picture came back right.
        EXPECT_EQ(entry[0], format);
        Converted c = RunConverter(ConvertBitmapResource, FourCC("BMPX"), entry);
        ASSERT_EQ(c.result, 0) << format;
        EXPECT_EQ(RowsOf(c.Bitmap()), image.pixels) << format;
    }
}

TEST_F(EncodeCommandTest, AnmcSharesRepeatedFramesAndPlacesFrames) {
    std::mt19937 random(13);
    IndexImage a = RandomIndexImage(random, 20, 10), b = RandomIndexImage(random, 5, 30);
    // Frames 0 and 2 are the same image at the same place, frame 3 is that image without a place,
    // and frame 1 differs in size.
    std::string args = Path("out.amc") + " " + WriteFrame("a.png", a) + "@3,-4 " + WriteFrame("b.png", b) + " " +
                       Path("a.png") + "@3,-4 " + Path("a.png") + " --palette " + Path("p.act");
    for (int format : {0, 1}) {
        ASSERT_EQ(Encode("anmc " + args + " --format " + std::to_string(format)), 0);
        std::vector<u8> out = Read("out.txt");
        std::string said(out.begin(), out.end());
        // Format 1 makes an ANIM resource and format 0 an ANMC one; the converter must be told
        // which, and the command names it in its output.
        u32 type = format == 1 ? FourCC("ANIM") : FourCC("ANMC");
        EXPECT_NE(said.find(format == 1 ? "ANIM" : "ANMC"), std::string::npos) << said;
        Converted c = RunConverter(ConvertAnimationResource, type, Read("out.amc"));
        ASSERT_EQ(c.result, 0);
        const AnimationHeader& anim = *reinterpret_cast<const AnimationHeader*>(c.data);
        ASSERT_EQ(u32(anim.frameCount), 4u);
        EXPECT_EQ(RowsOf(*anim.Frame(0)), a.pixels);
        EXPECT_EQ(i32(anim.Frame(0)->left), 3);
        EXPECT_EQ(i32(anim.Frame(0)->top), -4);
        EXPECT_EQ(RowsOf(*anim.Frame(1)), b.pixels);
        // A repeat has an entry without data of its own, marked by a zero offset and size.
        EXPECT_EQ(u32(anim.Entry(2).offset), 0u);  // the same image at the same place
        EXPECT_EQ(u32(anim.Entry(2).size), 0u);
        ASSERT_NE(anim.Frame(3), nullptr);  // the same image elsewhere is a frame of its own
        EXPECT_EQ(i32(anim.Frame(3)->left), 0);
    }
}

TEST_F(EncodeCommandTest, BadArgumentsAreRefused) {
    IndexImage image(4, 4, 1);
    std::string png = WriteFrame("in.png", image);
    std::string palette = " --palette " + Path("p.act");
    // Format 4 is outside the range of 0 to 3, which makes the command line itself wrong; a
    // missing input file further down is a failure of a well-formed command.
    EXPECT_EQ(Encode("bmpx --format 4 " + png + " " + Path("o.bmc") + palette), 2);
    EXPECT_EQ(Encode("bmpx --format 0 " + png + " " + Path("o.bmc")), 2);  // no palette
    EXPECT_EQ(Encode("bmpx --format 0 " + png + palette), 2);
    EXPECT_EQ(Encode("bmpx --format 0 " + Path("missing.png") + " " + Path("o.bmc") + palette), 1);
    // A place needs both numbers, so @1 alone is refused.
    EXPECT_EQ(Encode("anmc " + Path("o.amc") + " " + png + "@1" + palette), 2);
    EXPECT_EQ(Encode("anmc " + Path("o.amc") + " " + png + " --format 2" + palette), 2);
    EXPECT_EQ(Encode("nonsense"), 2);
}
}  // namespace

namespace {
// Pixels of every kind the run-length coding tells apart: hidden, half shown, opaque,
// and opaque in the colour of index 0.
RlePicture MixedPicture(std::mt19937& random, u32 width, u32 height) {
    RlePicture p;
    p.indices = IndexImage(width, height);
    p.alpha.resize(size_t(width) * height);
    for (size_t i = 0; i < p.alpha.size(); ++i) {
        // Kind 0 is index 0 with alpha 0, kind 1 index 0 with alpha 255, kind 2 a random index
        // with random alpha, and kind 3 a random index with alpha 255. Kinds 0 and 1 share a
        // colour, so alpha alone tells them apart.
        const u32 kind = random() % 4;
        p.indices.pixels[i] = kind == 0 ? 0 : kind == 1 ? 0 : u8(random() % 256);
        p.alpha[i] = kind == 0 ? 0 : kind == 2 ? u8(random() % 256) : 255;
    }
    return p;
}

std::vector<u8> Rgba(const RlePicture& p) {
    const std::vector<Rgb> colours = TestColours();
    std::vector<u8> bytes;
    for (size_t i = 0; i < p.alpha.size(); ++i) {
        const Rgb c = colours[p.indices.pixels[i]];
        bytes.insert(bytes.end(), {c.r, c.g, c.b, p.alpha[i]});
    }
    return bytes;
}

// What the reader makes of the picture: hidden pixels become index 0.
RlePicture AsRead(RlePicture p) {
    // Alpha 127 counts as hidden and 128 as shown. The alpha values stay as they are, and the
    // parameter is a copy, so the caller's picture is unchanged.
    for (size_t i = 0; i < p.alpha.size(); ++i)
        if (p.alpha[i] < 128) p.indices.pixels[i] = 0;
    return p;
}
}  // namespace

TEST_F(EncodeCommandTest, BmpcCodesThePngWithOrWithoutAlpha) {
    std::mt19937 random(40);
    const RlePicture picture = MixedPicture(random, 77, 9);
    ASSERT_TRUE(WritePng(Path("in.png"), 77, 9, 4, Rgba(picture)));
    for (bool alpha : {false, true}) {
        ASSERT_EQ(Encode("bmpc " + Path("in.png") + " " + Path("out.bmc") + " --palette " + Path("p.act") +
                         (alpha ? " --alpha" : "")),
                  0);
        const std::vector<u8> entry = Read("out.bmc");
        RleEntryOptions options;
        options.alphaCodes = alpha;
        // The PNG holds the picture as made, so equal bytes also show that the command hides
        // pixels below alpha 128 as AsRead does.
        EXPECT_EQ(entry, EncodeRleBitmapEntry(AsRead(picture), options)) << alpha;
        EXPECT_EQ(entry[0], alpha ? kBitmapRunLengthAlpha : kBitmapRowCodedWithTable);
        EXPECT_EQ(entry[2] & 1, 1);  // some pixels are hidden
        Converted c = RunConverter(ConvertBitmapResource, FourCC("BMPC"), entry);
        EXPECT_EQ(c.result, 0);
    }
}

TEST_F(EncodeCommandTest, AnmcRleMakesPooledFrames) {
    std::mt19937 random(41);
    AnimationSpec spec;
    for (int f = 0; f < 3; ++f) {
        // The picture goes through AsRead before it is written, so the PNG and the expected frame
        // hold the same pixels.
        const RlePicture picture = AsRead(MixedPicture(random, 20 + f, 6));
        ASSERT_TRUE(WritePng(Path("f" + std::to_string(f) + ".png"), picture.indices.width, 6, 4, Rgba(picture)));
        AnimationFrameSpec frame;
        frame.image = picture.indices;
        frame.alpha = picture.alpha;
        spec.frames.push_back(frame);
    }
    const std::string frames = Path("f0.png") + " " + Path("f1.png") + "@3,4 " + Path("f2.png");
    spec.frames[1].x = 3;
    spec.frames[1].y = 4;
    for (bool alpha : {false, true}) {
        ASSERT_EQ(Encode("anmc " + Path("out.amc") + " " + frames + " --palette " + Path("p.act") + " --rle" +
                         (alpha ? " --alpha" : "")),
                  0);
        // Only the format changes between the rounds: the frames keep their alpha values in both.
        for (auto& frame : spec.frames) frame.format = alpha ? kBitmapRunLengthAlphaPooled : kBitmapRunLengthPooled;
        const std::vector<u8> entry = Read("out.amc");
        EXPECT_EQ(entry, PackAnimation(spec).bytes) << alpha;
        // Bytes 12 to 15 hold, low byte first, the kind of pooled animation.
        EXPECT_EQ(LoadLE32(entry.data() + 12), alpha ? kAnimationPooledAlpha : kAnimationPooled);
        Converted c = RunConverter(ConvertAnimationResource, FourCC("ANMC"), entry);
        EXPECT_EQ(c.result, 0);
    }
}

TEST_F(EncodeCommandTest, RunLengthCommandsRefuseBadArguments) {
    ASSERT_TRUE(WritePng(Path("in.png"), 2, 1, 4, {1, 2, 3, 255, 4, 5, 6, 0}));
    const std::string in = Path("in.png"), out = Path("out.bmc"), palette = " --palette " + Path("p.act");
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {"bmpc " + in + " " + out, 2},                            // no palette
        {"bmpc " + in + palette, 2},                              // no output
        {"bmpc " + in + " " + out + palette + " --format 2", 2},  // not an option of bmpc
        {"bmpc " + Path("missing.png") + " " + out + palette, 1},
        {"anmc " + out + " " + in + palette + " --alpha", 2},  // alpha needs run-length frames
    };
    for (const Case& c : cases) EXPECT_EQ(Encode(c.args), c.status) << c.args;
}

namespace {
TEST_F(EncodeCommandTest, AnmcRle4MakesFourBitFrames) {
    AnimationSpec spec;
    for (u32 f = 0; f < 2; ++f) {
        AnimationFrameSpec frame;
        frame.image = IndexImage(7, 3);
        // Steps of 5 modulo 16 go through all 16 values before one repeats: frame 0 starts 0, 5,
        // 10, 15, 4 and frame 1 starts 1, 6, 11, 0, 5. The frames differ, so neither is a repeat
        // of the other.
        for (u32 i = 0; i < frame.image.pixels.size(); ++i) frame.image.pixels[i] = u8((i * 5 + f) % 16);
        frame.format = kBitmapRunLength4BitPooled;
        spec.frames.push_back(frame);
        WriteFrame("f" + std::to_string(f) + ".png", frame.image);
    }
    const std::string frames = Path("f0.png") + " " + Path("f1.png");
    const std::string palette = " --palette " + Path("p.act");
    ASSERT_EQ(Encode("anmc " + Path("out.amc") + " " + frames + palette + " --rle4"), 0);
    const std::vector<u8> entry = Read("out.amc");
    EXPECT_EQ(entry, PackAnimation(spec).bytes);
    EXPECT_EQ(LoadLE32(entry.data() + 12), kAnimationPooled4Bit);
    EXPECT_EQ(RunConverter(ConvertAnimationResource, FourCC("ANMC"), entry).result, 0);

    // 16 is the first value that four bits can't hold. The command line is right and the image
    // isn't, so the status is 1 and not 2.
    IndexImage wide(2, 1, 16);
    const std::string bad = WriteFrame("bad.png", wide);
    EXPECT_EQ(Encode("anmc " + Path("o.amc") + " " + bad + palette + " --rle4"), 1) << "values above 15";
    // The two run-length options exclude each other.
    EXPECT_EQ(Encode("anmc " + Path("o.amc") + " " + frames + palette + " --rle4 --rle"), 2);
}
}  // namespace
