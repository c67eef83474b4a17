/*
 * Source files are cut into lines, then into tab-separated fields, and the text fields are decoded
 * to code page 1252. Both parsers keep blank lines in the line list and skip them only while
 * walking it, so i + 1 is the line number in each error. The first bad line throws and nothing is
 * returned. A separate step goes the other way and gives text its CR LF line ends.
 */
#include "tools/data/lib/SourceText.h"

#include <charconv>

#include "tools/data/lib/DataError.h"
#include "tools/lib/TextTables.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Files saved with CR LF give the same lines as files with LF alone.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        // A final newline adds no empty line: "a\n" gives one line, "a\n\nb" gives three.
        start = end + 1;
    }
    return lines;
}

std::string Stripped(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        // Neighbouring tabs give empty fields, so n tabs always make n + 1 fields.
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

std::string Cp1252(const std::string& path, size_t line, const std::string& text) {
    std::string out, problem;
    if (!ParseTextLine(Stripped(text), out, problem)) throw DataErrorAt(path, line, problem);
    return out;
}

}  // namespace

std::vector<std::string> ParseIndexedStrings(const std::string& path, const std::string& text) {
    std::vector<std::string> strings;
    const std::vector<std::string> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (Stripped(lines[i]).empty()) continue;
        const size_t tab = lines[i].find('\t');
        const std::string number = lines[i].substr(0, tab);
        size_t index = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
        // The whole text before the tab must be digits: "3x", " 3" and an empty number are all
        // refused.
        if (ec != std::errc() || end != number.data() + number.size()) {
            throw DataErrorAt(path, i + 1, "a line starts with its index and a tab");
        }
        // The count so far is the only index accepted: after 0 and 1, a line numbered 3 is refused
        // with "2 next", and so is a second 1.
        if (index != strings.size()) {
            throw DataErrorAt(path, i + 1,
                              "string index " + number + " out of order (" + std::to_string(strings.size()) + " next)");
        }
        strings.push_back(tab == std::string::npos ? "" : Cp1252(path, i + 1, lines[i].substr(tab + 1)));
    }
    return strings;
}

std::vector<VoiceSourceLine> ParseVoiceSource(const std::string& path, const std::string& text) {
    std::vector<VoiceSourceLine> out;
    const std::vector<std::string> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The emptiness test comes first so that [0] has a character to look at. A '#' after a
        // blank does not start a comment.
        if (Stripped(lines[i]).empty() || lines[i][0] == '#') continue;
        const std::vector<std::string> f = Fields(lines[i]);
        if (f.size() < 4 || f.size() > 5) {
            throw DataErrorAt(path, i + 1, "a voice line has key, file base, speaker, caption and maybe spoken text");
        }
        VoiceSourceLine v;
        v.line = i + 1;
        v.key = Cp1252(path, i + 1, f[0]);
        v.fileBase = Cp1252(path, i + 1, f[1]);
        // The speaker is only stripped, not decoded, so escapes in it stay as written.
        v.speaker = Stripped(f[2]);
        v.caption = Cp1252(path, i + 1, f[3]);
        if (f.size() == 5) v.spoken = Cp1252(path, i + 1, f[4]);
        // Tested after decoding, because a field of blanks becomes empty only there.
        if (v.key.empty() || v.fileBase.empty()) throw DataErrorAt(path, i + 1, "an empty key or file base");
        out.push_back(std::move(v));
    }
    return out;
}

std::vector<unsigned char> WithCarriageReturns(const std::string& text) {
    std::vector<unsigned char> out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A newline that already follows a CR is left alone, so running this on its own output
        // changes nothing.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
        out.push_back(static_cast<unsigned char>(text[i]));
    }
    return out;
}
