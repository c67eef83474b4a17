/*
 * Runs the font tool inside the calling process, on the streams it is handed. ReadOptions turns
 * the split command line into RasterizeOptions, and the first problem found ends the run with the
 * usage line before the font is opened. After that, rasterising, building the resource and writing
 * the file share one error string, and a failure in them returns kToolFailed.
 */
#include "tools/lib/FontCommand.h"

#include <charconv>

#include "tools/lib/FontRasterizer.h"
#include "tools/lib/FontWriter.h"
#include "tools/lib/ToolIo.h"

namespace {

constexpr const char* kTool = "vintrel-font";
constexpr const char* kUsage = "vintrel-font OUT.fnt --ttf FILE.ttf --size PX [--first 32] [--last 255] [--solid]";

// The whole text has to be a number, so "12px" and an empty string are refused. value is already
// overwritten when only the range check fails.
bool ParseNumber(const std::string& text, int lo, int hi, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= lo && value <= hi;
}

ArgumentProblem ReadOptions(const CommandLine& line, RasterizeOptions& options) {
    bool haveSize = false;
    for (const GivenOption& o : line.options) {
        if (o.name == "--solid") {
            options.solid = true;
            continue;
        }
        // An option without a value must be handled above this line, as --solid is.
        const std::string& value = o.values[0];
        const std::string given = o.name + " " + value;
        int number = 0;
        if (o.name == "--ttf") {
            options.fontFile = value;
        } else if (o.name == "--size") {
            if (!ParseNumber(value, 4, 96, options.pixelSize)) return {given, "takes 4 to 96 pixels"};
            haveSize = true;
        } else {
            // Reached by --first and --last alone; a further option needs its own branch before
            // this one.
            if (!ParseNumber(value, 0, 255, number)) return {given, "takes a character code from 0 to 255"};
            (o.name == "--first" ? options.first : options.last) = u8(number);
        }
    }
    if (options.fontFile.empty()) return {"--ttf", "missing"};
    if (!haveSize) return {"--size", "missing"};
    // Checked after the loop because the options may come in any order.
    if (options.last < options.first) return {"--last " + std::to_string(options.last), "lies before --first"};
    return {};
}

}  // namespace

int RunFontCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    RasterizeOptions options;
    ArgumentProblem problem =
        SplitCommandLine(args, {{"--ttf", 1}, {"--size", 1}, {"--first", 1}, {"--last", 1}, {"--solid", 0}}, line);
    if (!problem) problem = CheckWords(line.words, {"OUT.fnt"});
    if (!problem) problem = ReadOptions(line, options);
    if (problem) return RefuseArgument(err, kTool, problem, kUsage);
    const std::string& output = line.words[0];

    FontImage font;
    std::vector<u8> bytes;
    std::string error;
    // Each step runs only if the one before succeeded, so nothing is written for a font that could
    // not be built.
    if (!RasterizeFont(options, font, error) || !BuildFontResource(font, bytes, error) ||
        !WriteWholeFile(output, bytes, error)) {
        err << kTool << ": " << error << "\n";
        return kToolFailed;
    }
    out << output << ": characters " << int(options.first) << " to " << int(options.last) << ", line height "
        << font.lineHeight << ", ascent " << font.ascent << ", " << bytes.size() << " bytes\n";
    return 0;
}
