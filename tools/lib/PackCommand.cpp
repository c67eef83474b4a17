/*
 * Runs the packing tool's command line: the first argument picks a form, and without a form word
 * the arguments mean packing a folder. Each form goes through ParseForm before any file is
 * touched. Argument problems end in RefuseArgument with the usage text, while failures in the work
 * itself go through Fail. Output files are written as the last step, after their content has been
 * built.
 */
#include "tools/lib/PackCommand.h"

#include <charconv>

#include "engine/core/ByteOrder.h"
#include "engine/resources/CodePage.h"
#include "tools/lib/PackFolder.h"
#include "tools/lib/PackedFileWriter.h"
#include "tools/lib/TextTables.h"
#include "tools/lib/VoiceTableBuilder.h"

namespace {

constexpr const char* kTool = "vintrel-pack";
constexpr const char* kPackUsage = "vintrel-pack OUT.dat SRC_DIR [--version N]";
constexpr const char* kListUsage = "vintrel-pack --list FILE.dat";
constexpr const char* kStringsUsage = "vintrel-pack strings OUT.str IN.txt";
constexpr const char* kRectsUsage = "vintrel-pack rects OUT.rect IN.txt";
constexpr const char* kVoicesUsage = "vintrel-pack voices OUT.str IN.txt [--version N] [--sort SORT_FILE]";

// Every form's usage line, for a command line that names none of them.
std::string AllUsage() { return UsageLines({kPackUsage, kListUsage, kStringsUsage, kRectsUsage, kVoicesUsage}); }

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(std::ostream& err, const std::string& message) {
    err << kTool << ": " << message << "\n";
    return kToolFailed;
}

bool ParseVersion(const std::string& text, u16& version) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: 12a, an empty text, a sign and 65536 are all refused, and
    // version is left alone.
    if (ec != std::errc() || end != text.data() + text.size() || value > 0xFFFF) return false;
    version = u16(value);
    return true;
}

// The options of a form that takes --version and, for voices, --sort.
struct PackOptions {
    u16 version = 0;
    std::string sortPath;
};

// Expects each option to carry one value, as the option lists in RunPackCommand ask for. Any name
// but --sort is read as a version, so a new option needs its own branch before that one.
ArgumentProblem ReadOptions(const CommandLine& line, PackOptions& out) {
    for (const GivenOption& o : line.options) {
        if (o.name == "--sort") {
            out.sortPath = o.values[0];
        } else if (!ParseVersion(o.values[0], out.version)) {
            return {o.name + " " + o.values[0], "takes a number from 0 to 65535"};
        }
    }
    return {};
}

// Splits a form's arguments (after its word, if any) into its files and options.
ArgumentProblem ParseForm(const std::vector<std::string>& args, std::initializer_list<OptionSpec> known,
                          std::initializer_list<const char*> names, CommandLine& line, PackOptions& options) {
    // The words and options must be split before they can be checked, and the first problem found
    // ends the parse. A form that knows no options leaves the defaults in place.
    if (ArgumentProblem p = SplitCommandLine(args, known, line)) return p;
    if (ArgumentProblem p = CheckWords(line.words, names)) return p;
    return ReadOptions(line, options);
}

int Pack(const CommandLine& line, const PackOptions& options, std::ostream& err) {
    PackedFileWriter writer;
    std::string error;
    // The order of the two tests matters: when the folder cannot be packed, nothing is built and
    // OUT.dat is not written.
    if (!PackFolder(line.words[1], writer, error) ||
        !WriteWholeFile(line.words[0], writer.Build(options.version), error)) {
        return Fail(err, error);
    }
    return 0;
}

int List(const std::string& path, std::ostream& out, std::ostream& err) {
    std::vector<u8> file;
    std::vector<PackedListing> entries;
    u16 version = 0;
    std::string error;
    if (!ReadWholeFile(path, file, error)) return Fail(err, error);
    if (!ListPackedFile(file, version, entries, error)) return Fail(err, path + ": " + error);
    for (const PackedListing& e : entries) {
        char type[4];
        // Big-endian order puts the first character of the type first, so 0x54505044 prints as
        // TPPD. The four bytes have no terminating zero, hence the explicit length below.
        StoreBE32(reinterpret_cast<u8*>(type), e.type);
        out << Cp1252ToUtf8(std::string_view(type, 4)) << "\t" << Cp1252ToUtf8(e.name) << "\t" << e.size << "\n";
    }
    return 0;
}

// Reads IN.txt, builds the block with make(text, block, error) and writes OUT.
template <class Make>
int FromText(const std::string& outPath, const std::string& inPath, std::ostream& err, Make&& make) {
    std::vector<u8> text, block;
    std::string error;
    if (!ReadWholeFile(inPath, text, error)) return Fail(err, error);
    // The view borrows the bytes of text, so it is only good while this function runs.
    std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
    // Content errors get the input's path in front; errors from reading or writing files are
    // passed on as they come.
    if (!make(view, block, error)) return Fail(err, inPath + ": " + error);
    if (!WriteWholeFile(outPath, block, error)) return Fail(err, error);
    return 0;
}

// The class table of the data set the table goes into: its sorting table when it
// ships one, else its language version's built-in table.
bool VoiceSort(const PackOptions& options, VoiceSortTable& table, std::string& error) {
    // The built-in table is filled in first and stays when no --sort was given; otherwise the file
    // is read over it.
    table = BuiltInVoiceSortTable(options.version);
    if (options.sortPath.empty()) return true;
    std::vector<u8> block;
    if (!ReadWholeFile(options.sortPath, block, error)) return false;
    if (ReadVoiceSortTable(block, table, error)) return true;
    // The path is added here because FromText would name only IN.txt.
    error = options.sortPath + ": " + error;
    return false;
}

int Voices(const CommandLine& line, const PackOptions& options, std::ostream& err) {
    VoiceSortTable table;
    std::string error;
    // The class table is settled before IN.txt is read, so a bad sorting file is reported first.
    if (!VoiceSort(options, table, error)) return Fail(err, error);
    return FromText(line.words[0], line.words[1], err,
                    [&](std::string_view text, std::vector<u8>& block, std::string& why) {
                        // Records are parsed, then sorted by the class table, and only then built
                        // into the block; a failure in either of the first two leaves its message
                        // in why.
                        std::vector<VoiceRecord> records;
                        if (!ParseVoiceLines(text, records, why) || !SortVoiceRecords(records, table, why))
                            return false;
                        block = BuildVoiceTable(records);
                        return true;
                    });
}

// Has the same signature as MakeRects, which lets RunPackCommand choose between the two as plain
// function pointers.
bool MakeStrings(std::string_view text, std::vector<u8>& block, std::string& error) {
    std::vector<std::string> strings;
    if (!ParseStringLines(text, strings, error)) return false;
    block = BuildStringList(strings);
    return true;
}

bool MakeRects(std::string_view text, std::vector<u8>& block, std::string& error) {
    std::vector<Rect> rects;
    if (!ParseRects(text, rects, error)) return false;
    block = BuildRectTable(rects);
    return true;
}

}  // namespace

int RunPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return RefuseArgument(err, kTool, "OUT.dat", "missing", AllUsage());
    const std::string& form = args[0];
    // The form word is dropped here, so in these forms words[0] is the first file name.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    CommandLine line;
    PackOptions options;
    if (form == "--list") {
        if (ArgumentProblem p = ParseForm(rest, {}, {"FILE.dat"}, line, options)) {
            return RefuseArgument(err, kTool, p, kListUsage);
        }
        return List(line.words[0], out, err);
    }
    if (form == "strings" || form == "rects") {
        const char* usage = form == "strings" ? kStringsUsage : kRectsUsage;
        if (ArgumentProblem p =
                ParseForm(rest, {}, {form == "strings" ? "OUT.str" : "OUT.rect", "IN.txt"}, line, options)) {
            return RefuseArgument(err, kTool, p, usage);
        }
        return FromText(line.words[0], line.words[1], err, form == "strings" ? MakeStrings : MakeRects);
    }
    if (form == "voices") {
        if (ArgumentProblem p =
                ParseForm(rest, {{"--version", 1}, {"--sort", 1}}, {"OUT.str", "IN.txt"}, line, options)) {
            return RefuseArgument(err, kTool, p, kVoicesUsage);
        }
        return Voices(line, options, err);
    }
    // An option cannot come first in the packing form: --version has to follow a file name.
    if (form.starts_with("--")) return RefuseArgument(err, kTool, form, "unknown option", AllUsage());
    // Takes args rather than rest, because here the first argument is already OUT.dat.
    if (ArgumentProblem p = ParseForm(args, {{"--version", 1}}, {"OUT.dat", "SRC_DIR"}, line, options)) {
        return RefuseArgument(err, kTool, p, kPackUsage);
    }
    return Pack(line, options, err);
}
