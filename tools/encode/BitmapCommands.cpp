// vintrel-encode bmpx and anmc: bitmaps and animations from PNG images.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/encode/EncodeCommand.h"
#include "tools/lib/AnimationPacker.h"
#include "tools/lib/BitmapEncoder.h"
#include "tools/lib/PngImage.h"

namespace {
constexpr const char* kBmpxUsage = "--format 0|1|2|3 IN.png OUT.bmc --palette P.act";
constexpr const char* kAnmcUsage =
    "OUT.amc FRAME.png[@X,Y]... --palette P.act [--format 0|1 | --rle [--alpha] | --rle4]";

// Filled by Parse for both commands. For bmpx, files holds the input and then the output; for anmc
// the output comes first and the frames follow.
struct Arguments {
    std::vector<std::string> files;
    std::string palette;
    int format = 0;
    bool rle = false;    // anmc: run-length frames in a shared pool
    bool alpha = false;  // with alpha codes from the PNGs' alpha
    bool rle4 = false;   // anmc: 4-bit run-length frames (values 0 to 15) in a shared pool
};

// bmpx (formats 0 to 3) or, for an animation, anmc (formats 0 and 1, or run-length).
ArgumentProblem Parse(const std::vector<std::string>& args, bool anmc, Arguments& a) {
    CommandLine line;
    const int highestFormat = anmc ? 1 : 3;
    ArgumentProblem problem =
        anmc ? SplitCommandLine(args, {{"--palette", 1}, {"--format", 1}, {"--rle", 0}, {"--alpha", 0}, {"--rle4", 0}},
                                line)
             : SplitCommandLine(args, {{"--palette", 1}, {"--format", 1}}, line);
    if (problem) return problem;
    for (const GivenOption& o : line.options) {
        if (o.name == "--palette") {
            a.palette = o.values[0];
        } else if (o.name == "--format") {
            const std::string& value = o.values[0];
            char* end = nullptr;
            const long format = std::strtol(value.c_str(), &end, 10);
            // end must reach the terminator, so 1x is refused. An empty value would pass that test
            // as 0 and is caught apart. A number too big for long comes back as its limit and
            // fails the range.
            if (value.empty() || *end != 0 || format < 0 || format > highestFormat) {
                return {"--format " + value, "takes 0 to " + std::to_string(highestFormat)};
            }
            a.format = int(format);
        } else {
            (o.name == "--rle" ? a.rle : o.name == "--rle4" ? a.rle4 : a.alpha) = true;
        }
    }
    a.files = line.words;
    // The frame list has no fixed length, so anmc counts by hand: word 0 is the output, and a
    // single word means that no frame was given.
    if (anmc && a.files.empty()) return {"OUT.amc", "missing"};
    if (anmc && a.files.size() == 1) return {"FRAME.png", "missing"};
    if (!anmc) {
        if (ArgumentProblem p = CheckWords(a.files, {"IN.png", "OUT.bmc"})) return p;
    }
    if (a.palette.empty()) return {"--palette", "missing"};
    if (a.alpha && !a.rle) return {"--alpha", "needs --rle"};
    if (a.rle4 && a.rle) return {"--rle4", "cannot go with --rle"};
    return {};
}

// Prints the error itself, as do the two helpers below, so a caller just returns the exit code. A
// null alpha means that the PNG's alpha is not asked for.
bool LoadImage(const std::string& path, const std::vector<Rgb>& palette, IndexImage& image,
               std::vector<u8>* alpha = nullptr) {
    std::string error;
    if (ReadPngIndexImage(path, palette, image, error, alpha)) return true;
    FailEncode(error);
    return false;
}

bool LoadPalette(const std::string& path, std::vector<Rgb>& palette) {
    std::string error;
    if (ReadPaletteFile(path, palette, error)) return true;
    FailEncode(error);
    return false;
}

bool WriteFile(const std::string& path, const std::vector<u8>& bytes) {
    std::string error;
    if (WriteWholeFile(path, bytes, error)) return true;
    FailEncode(error);
    return false;
}

int RunBmpx(const std::vector<std::string>& args) {
    Arguments a;
    if (ArgumentProblem p = Parse(args, false, a)) return RefuseEncode("bmpx", kBmpxUsage, p);
    std::vector<Rgb> palette;
    IndexImage image;
    // The palette comes first because the image is read against it. The || stops at the first
    // failure, so one message is printed.
    if (!LoadPalette(a.palette, palette) || !LoadImage(a.files[0], palette, image)) return kToolFailed;
    BitmapEntryOptions options;
    options.format = u8(a.format);
    return WriteFile(a.files[1], EncodeBitmapEntry(image, options)) ? 0 : 1;
}

// FRAME.png or FRAME.png@X,Y: the frame's placement inside the animation.
bool ParseFrame(const std::string& arg, std::string& path, i16& x, i16& y) {
    size_t at = arg.rfind('@');
    path = arg.substr(0, at);
    x = y = 0;
    if (at == std::string::npos) return true;
    int px = 0, py = 0, used = 0;
    std::string place = arg.substr(at + 1);
    // %n stores how many characters were read and is not counted in the 2. It must equal the
    // length, so 3,4 passes and 3,4x is refused.
    if (std::sscanf(place.c_str(), "%d,%d%n", &px, &py, &used) != 2 || size_t(used) != place.size()) return false;
    // Checked while still ints, since i16(40000) would wrap to -25536.
    if (px < -32768 || px > 32767 || py < -32768 || py > 32767) return false;
    x = i16(px);
    y = i16(py);
    return true;
}

int RunAnmc(const std::vector<std::string>& args) {
    Arguments a;
    if (ArgumentProblem p = Parse(args, true, a)) return RefuseEncode("anmc", kAnmcUsage, p);
    // Every placement is checked before any file is read.
    AnimationSpec spec;
    std::vector<std::string> paths;
    // Starts at 1, past the output. paths and spec.frames grow together, so an index means the
    // same frame in the loading loop below.
    for (size_t i = 1; i < a.files.size(); ++i) {
        AnimationFrameSpec& frame = spec.frames.emplace_back();
        if (!ParseFrame(a.files[i], paths.emplace_back(), frame.x, frame.y)) {
            return RefuseEncode("anmc", kAnmcUsage, {a.files[i], "the placement takes X,Y from -32768 to 32767"});
        }
        frame.format = u8(a.format);
        // A run-length option replaces the --format number. Parse has refused --rle with --rle4,
        // so at most one of them applies.
        if (a.rle) frame.format = a.alpha ? kBitmapRunLengthAlphaPooled : kBitmapRunLengthPooled;
        if (a.rle4) frame.format = kBitmapRunLength4BitPooled;
    }
    std::vector<Rgb> palette;
    if (!LoadPalette(a.palette, palette)) return kToolFailed;
    for (size_t i = 0; i < spec.frames.size(); ++i) {
        AnimationFrameSpec& frame = spec.frames[i];
        // Alpha is read for --rle with or without --alpha, which changes just the format above.
        if (!LoadImage(paths[i], palette, frame.image, a.rle ? &frame.alpha : nullptr)) return kToolFailed;
    }
    // Runs once the images are loaded and before packing, so that the packer works on its result.
    ShareRepeatedFrames(spec);
    PackedAnimation packed = PackAnimation(spec);
    if (!packed.error.empty()) return FailEncode(a.files[0] + ": " + packed.error);
    if (!WriteFile(a.files[0], packed.bytes)) return kToolFailed;
    const char* type = packed.type == FourCC("ANIM") ? "ANIM" : "ANMC";
    std::printf("%s: resource type %s, %zu frames\n", a.files[0].c_str(), type, spec.frames.size());
    return 0;
}

const EncodeCommand bmpx("bmpx", kBmpxUsage, RunBmpx);
const EncodeCommand anmc("anmc", kAnmcUsage, RunAnmc);
}  // namespace
