// vintrel-encode bmpc: a run-length 'BMPC' entry from a PNG image.
#include <string>
#include <vector>

#include "tools/encode/EncodeCommand.h"
#include "tools/lib/PngImage.h"
#include "tools/lib/RleEncoder.h"

namespace {

constexpr const char* kName = "bmpc";
constexpr const char* kUsage = "IN.png OUT.bmc --palette P.act [--alpha]";

// Each check runs only while problem is still empty, so the first fault found in the command line
// is the one reported.
int RunBmpc(const std::vector<std::string>& args) {
    CommandLine line;
    ArgumentProblem problem = SplitCommandLine(args, {{"--palette", 1}, {"--alpha", 0}}, line);
    if (!problem) problem = CheckWords(line.words, {"IN.png", "OUT.bmc"});
    std::string palettePath;
    RleEntryOptions options;
    for (const GivenOption& o : line.options) {
        if (o.name == "--palette") palettePath = o.values[0];
        if (o.name == "--alpha") options.alphaCodes = true;
    }
    // The option table above states only how many values an option takes, so a missing --palette
    // is caught here. An empty value counts as missing too.
    if (!problem && palettePath.empty()) problem = {"--palette", "missing"};
    if (problem) return RefuseEncode(kName, kUsage, problem);
    std::string error;
    std::vector<Rgb> palette;
    RlePicture picture;
    // The palette has to be loaded first, because the PNG reader takes it to produce the indices.
    if (!ReadPaletteFile(palettePath, palette, error)) return FailEncode(error);
    if (!ReadPngIndexImage(line.words[0], palette, picture.indices, error, &picture.alpha)) return FailEncode(error);
    if (!WriteWholeFile(line.words[1], EncodeRleBitmapEntry(picture, options), error)) return FailEncode(error);
    return 0;
}

// Nothing here calls RunBmpc by name; this object carries it together with its name and usage
// line.
const EncodeCommand bmpc(kName, kUsage, RunBmpc);

}  // namespace
