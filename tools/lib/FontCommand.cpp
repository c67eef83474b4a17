#include "tools/lib/FontCommand.h"

#include <charconv>

#include "tools/lib/FontRasterizer.h"
#include "tools/lib/FontWriter.h"
#include "tools/lib/PackFolder.h"

namespace {

constexpr const char* kUsage =
    "usage: vintrel-font OUT.fnt --ttf FILE.ttf --size PX [--first 32] [--last 255] [--solid]\n";

bool ParseNumber(const std::string& text, int lo, int hi, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= lo && value <= hi;
}

int Usage(std::ostream& err, const std::string& message) {
    err << "vintrel-font: " << message << "\n" << kUsage;
    return 2;
}

}  // namespace

int RunFontCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0].starts_with("--")) return Usage(err, "no output file");
    RasterizeOptions options;
    bool haveSize = false;
    for (size_t i = 1; i < args.size(); i += 2) {
        if (args[i] == "--solid") {  // the one option without a value
            options.solid = true;
            --i;
            continue;
        }
        if (i + 1 >= args.size()) return Usage(err, args[i] + " needs a value");
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        int number = 0;
        if (option == "--ttf") {
            options.fontFile = value;
        } else if (option == "--size") {
            if (!ParseNumber(value, 4, 96, options.pixelSize)) return Usage(err, "--size takes 4 to 96 pixels");
            haveSize = true;
        } else if (option == "--first" || option == "--last") {
            if (!ParseNumber(value, 0, 255, number)) return Usage(err, option + " takes a character code 0 to 255");
            (option == "--first" ? options.first : options.last) = u8(number);
        } else {
            return Usage(err, "unknown option " + option);
        }
    }
    if (options.fontFile.empty() || !haveSize) return Usage(err, "--ttf and --size are required");
    if (options.last < options.first) return Usage(err, "--last lies before --first");

    FontImage font;
    std::vector<u8> bytes;
    std::string error;
    if (!RasterizeFont(options, font, error) || !BuildFontResource(font, bytes, error) ||
        !WriteWholeFile(args[0], bytes, error)) {
        err << "vintrel-font: " << error << "\n";
        return 1;
    }
    out << args[0] << ": characters " << int(options.first) << " to " << int(options.last) << ", line height "
        << font.lineHeight << ", ascent " << font.ascent << ", " << bytes.size() << " bytes\n";
    return 0;
}
