// vintrel-encode bmpc: a run-length 'BMPC' entry from a PNG image.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/encode/EncodeCommand.h"
#include "tools/lib/PackFolder.h"
#include "tools/lib/PngImage.h"
#include "tools/lib/RleEncoder.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

int RunBmpc(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    std::string palettePath;
    bool alpha = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--palette" && i + 1 < args.size()) {
            palettePath = args[++i];
        } else if (args[i] == "--alpha") {
            alpha = true;
        } else if (args[i].rfind("--", 0) == 0) {
            return 2;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2 || palettePath.empty()) return 2;
    std::string error;
    std::vector<Rgb> palette;
    RlePicture picture;
    if (!ReadPaletteFile(palettePath, palette, error)) return Fail(error);
    if (!ReadPngIndexImage(files[0], palette, picture.indices, error, &picture.alpha)) return Fail(error);
    RleEntryOptions options;
    options.alphaCodes = alpha;
    if (!WriteWholeFile(files[1], EncodeRleBitmapEntry(picture, options), error)) return Fail(error);
    return 0;
}

const EncodeCommand bmpc("bmpc", "IN.png OUT.bmc --palette P.act [--alpha]", RunBmpc);

}  // namespace
