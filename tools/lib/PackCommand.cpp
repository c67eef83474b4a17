#include "tools/lib/PackCommand.h"

#include <charconv>

#include "engine/core/ByteOrder.h"
#include "engine/resources/CodePage.h"
#include "tools/lib/PackFolder.h"
#include "tools/lib/PackedFileWriter.h"
#include "tools/lib/TextTables.h"
#include "tools/lib/VoiceTableBuilder.h"

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  vintrel-pack OUT.dat SRC_DIR [--version N]\n"
    "  vintrel-pack --list FILE.dat\n"
    "  vintrel-pack strings OUT.str IN.txt\n"
    "  vintrel-pack rects OUT.rect IN.txt\n"
    "  vintrel-pack voices OUT.str IN.txt [--version N] [--sort SORT_FILE]\n";

int Fail(std::ostream& err, const std::string& message) {
    err << "vintrel-pack: " << message << "\n";
    return 1;
}

bool ParseVersion(const std::string& text, u16& version) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > 0xFFFF) return false;
    version = u16(value);
    return true;
}

int Pack(const std::vector<std::string>& args, std::ostream& err) {
    u16 version = 0;
    if (args.size() == 4 && (args[2] != "--version" || !ParseVersion(args[3], version))) {
        return Fail(err, "--version takes a number from 0 to 65535");
    }
    PackedFileWriter writer;
    std::string error;
    if (!PackFolder(args[1], writer, error) || !WriteWholeFile(args[0], writer.Build(version), error)) {
        return Fail(err, error);
    }
    return 0;
}

int List(const std::string& path, std::ostream& out, std::ostream& err) {
    std::vector<u8> file;
    std::vector<PackedListing> entries;
    u16 version = 0;
    std::string error;
    if (!ReadWholeFile(path, file, error) || !ListPackedFile(file, version, entries, error)) {
        return Fail(err, path + ": " + error);
    }
    for (const PackedListing& e : entries) {
        char type[4];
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
    std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
    if (!make(view, block, error)) return Fail(err, inPath + ": " + error);
    if (!WriteWholeFile(outPath, block, error)) return Fail(err, error);
    return 0;
}

// The voices options: the class table of the data set the table goes into (its
// sorting table when it ships one, else its language version's built-in table).
bool VoiceOptions(const std::vector<std::string>& args, VoiceSortTable& table, std::string& error) {
    u16 version = 0;
    std::string sortPath;
    for (size_t i = 3; i < args.size(); i += 2) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--version" && hasValue && ParseVersion(args[i + 1], version)) continue;
        if (args[i] == "--sort" && hasValue) {
            sortPath = args[i + 1];
            continue;
        }
        error = "voices takes --version N (0 to 65535) and --sort SORT_FILE";
        return false;
    }
    table = BuiltInVoiceSortTable(version);
    if (sortPath.empty()) return true;
    std::vector<u8> block;
    return ReadWholeFile(sortPath, block, error) && ReadVoiceSortTable(block, table, error);
}

int Voices(const std::vector<std::string>& args, std::ostream& err) {
    VoiceSortTable table;
    std::string error;
    if (!VoiceOptions(args, table, error)) return Fail(err, error);
    return FromText(args[1], args[2], err, [&](std::string_view text, std::vector<u8>& block, std::string& why) {
        std::vector<VoiceRecord> records;
        if (!ParseVoiceLines(text, records, why) || !SortVoiceRecords(records, table, why)) return false;
        block = BuildVoiceTable(records);
        return true;
    });
}

}  // namespace

int RunPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 2 && args[0] == "--list") return List(args[1], out, err);
    if (args.size() == 3 && args[0] == "strings") {
        return FromText(args[1], args[2], err, [](std::string_view text, std::vector<u8>& block, std::string& error) {
            std::vector<std::string> strings;
            if (!ParseStringLines(text, strings, error)) return false;
            block = BuildStringList(strings);
            return true;
        });
    }
    if (args.size() == 3 && args[0] == "rects") {
        return FromText(args[1], args[2], err, [](std::string_view text, std::vector<u8>& block, std::string& error) {
            std::vector<Rect> rects;
            if (!ParseRects(text, rects, error)) return false;
            block = BuildRectTable(rects);
            return true;
        });
    }
    if (args.size() >= 3 && args[0] == "voices") return Voices(args, err);
    if ((args.size() == 2 || args.size() == 4) && args[0].rfind("--", 0) != 0) return Pack(args, err);
    err << kUsage;
    return 2;
}
