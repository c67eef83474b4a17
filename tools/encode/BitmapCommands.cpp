// vintrel-encode bmpx and anmc: bitmaps and animations from PNG images.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/encode/EncodeCommand.h"
#include "tools/lib/AnimationPacker.h"
#include "tools/lib/BitmapEncoder.h"
#include "tools/lib/PngImage.h"

namespace {
struct Arguments {
    std::vector<std::string> files;
    std::string palette;
    int format = 0;
    bool rle = false;    // anmc: run-length frames in a shared pool
    bool alpha = false;  // with alpha codes from the PNGs' alpha
    bool ok = true;
};

Arguments Parse(const std::vector<std::string>& args, int highestFormat) {
    Arguments a;
    for (size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--palette" || args[i] == "--format") && i + 1 < args.size()) {
            const std::string& value = args[++i];
            if (args[i - 1] == "--palette") {
                a.palette = value;
                continue;
            }
            char* end = nullptr;
            long format = std::strtol(value.c_str(), &end, 10);
            a.ok &= *end == 0 && !value.empty() && format >= 0 && format <= highestFormat;
            a.format = int(format);
        } else if (args[i] == "--rle" || args[i] == "--alpha") {
            (args[i] == "--rle" ? a.rle : a.alpha) = true;
        } else if (args[i].rfind("--", 0) == 0) {
            a.ok = false;
        } else {
            a.files.push_back(args[i]);
        }
    }
    a.ok &= !a.palette.empty();
    return a;
}

bool WriteFile(const std::string& path, const std::vector<u8>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return bool(out);
}

bool LoadImage(const std::string& path, const std::vector<Rgb>& palette, IndexImage& image,
               std::vector<u8>* alpha = nullptr) {
    std::string error;
    if (ReadPngIndexImage(path, palette, image, error, alpha)) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

bool LoadPalette(const std::string& path, std::vector<Rgb>& palette) {
    std::string error;
    if (ReadPaletteFile(path, palette, error)) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

int RunBmpx(const std::vector<std::string>& args) {
    Arguments a = Parse(args, 3);
    if (!a.ok || a.files.size() != 2) return 2;
    std::vector<Rgb> palette;
    IndexImage image;
    if (!LoadPalette(a.palette, palette) || !LoadImage(a.files[0], palette, image)) return 1;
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
    if (std::sscanf(place.c_str(), "%d,%d%n", &px, &py, &used) != 2 || size_t(used) != place.size()) return false;
    if (px < -32768 || px > 32767 || py < -32768 || py > 32767) return false;
    x = i16(px);
    y = i16(py);
    return true;
}

int RunAnmc(const std::vector<std::string>& args) {
    Arguments a = Parse(args, 1);
    if (!a.ok || a.files.size() < 2 || (a.alpha && !a.rle)) return 2;
    std::vector<Rgb> palette;
    if (!LoadPalette(a.palette, palette)) return 1;
    AnimationSpec spec;
    for (size_t i = 1; i < a.files.size(); ++i) {
        AnimationFrameSpec frame;
        std::string path;
        if (!ParseFrame(a.files[i], path, frame.x, frame.y)) return 2;
        if (!LoadImage(path, palette, frame.image, a.rle ? &frame.alpha : nullptr)) return 1;
        frame.format = u8(a.format);
        if (a.rle) frame.format = a.alpha ? kBitmapRunLengthAlphaPooled : kBitmapRunLengthPooled;
        spec.frames.push_back(std::move(frame));
    }
    ShareRepeatedFrames(spec);
    PackedAnimation packed = PackAnimation(spec);
    if (!packed.error.empty()) {
        std::fprintf(stderr, "%s\n", packed.error.c_str());
        return 1;
    }
    if (!WriteFile(a.files[0], packed.bytes)) return 1;
    const char* type = packed.type == FourCC("ANIM") ? "ANIM" : "ANMC";
    std::printf("%s: resource type %s, %zu frames\n", a.files[0].c_str(), type, spec.frames.size());
    return 0;
}

const EncodeCommand bmpx("bmpx", "--format 0|1|2|3 IN.png OUT.bmc --palette P.act", RunBmpx);
const EncodeCommand anmc("anmc", "OUT.amc FRAME.png[@X,Y]... --palette P.act [--format 0|1 | --rle [--alpha]]",
                         RunAnmc);
}  // namespace
