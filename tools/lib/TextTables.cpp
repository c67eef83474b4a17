/*
 * Turns text into the binary string lists and rectangle tables that are stored little-endian. The
 * parsers read the text into vectors and name the first line or rectangle that fails, and the
 * builders lay those vectors out as bytes. ParseStringLines cuts the text into lines and leaves
 * code page and escapes to ParseTextLine. When a parser fails, its vector still holds the entries
 * read before the failure.
 */
#include "tools/lib/TextTables.h"

#include "engine/core/ByteOrder.h"
#include "engine/core/TextReader.h"
#include "engine/resources/CodePage.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool ParseTextLine(std::string_view line, std::string& out, std::string& problem) {
    std::string converted;
    // Conversion comes before the escapes, so \xHH yields a raw code-page byte that is not
    // converted again: \xe9 becomes the single byte 0xE9.
    if (!Utf8ToCp1252(line, converted)) {
        problem = "text that has no code-page-1252 form";
        return false;
    }
    out.clear();
    for (size_t i = 0; i < converted.size(); ++i) {
        char c = converted[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // Zero stands for a backslash at the end of the line and falls through to the refusal
        // below.
        char next = i + 1 < converted.size() ? converted[i + 1] : 0;
        if (next == 'n' || next == '\\') {
            out += next == 'n' ? '\n' : '\\';
            ++i;
            continue;
        }
        int high = i + 2 < converted.size() ? HexDigit(converted[i + 2]) : -1;
        int low = i + 3 < converted.size() ? HexDigit(converted[i + 3]) : -1;
        // Digits that are missing or not hex arrive as -1. The last test is true only for 00,
        // which would end a zero-terminated string early.
        if (next != 'x' || high < 0 || low < 0 || (high | low) == 0) {
            problem = "a backslash not followed by n, \\ or xHH (00 excluded)";
            return false;
        }
        out += char(high * 16 + low);
        // With the loop's own step this passes all four characters of the escape.
        i += 3;
    }
    return true;
}

std::vector<u8> BuildStringList(const std::vector<std::string>& strings) {
    ByteWriter out;
    out.LE32(u32(strings.size()));
    // Offsets count from the start of the list, past the count and the offset table. For ab and c
    // they are 12 and 15, and the whole list takes 17 bytes.
    u32 offset = u32(4 + 4 * strings.size());
    for (const std::string& s : strings) {
        out.LE32(offset);
        offset += u32(s.size() + 1);
    }
    for (const std::string& s : strings) {
        out.Bytes(s.data(), s.size());
        out.U8(0);
    }
    return out.Data();
}

bool ParseStringLines(std::string_view text, std::vector<std::string>& strings, std::string& error) {
    strings.clear();
    size_t number = 0;
    while (!text.empty()) {
        ++number;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A final newline adds no empty string, but a blank line between others does, so positions
        // in the list follow the lines.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string parsed, problem;
        if (!ParseTextLine(line, parsed, problem)) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
        strings.push_back(std::move(parsed));
    }
    return true;
}

std::vector<u8> BuildRectTable(const std::vector<Rect>& rects) {
    ByteWriter out;
    for (const Rect& r : rects) {
        for (i16 v : {r.left, r.top, r.right, r.bottom}) out.LE16(u16(v));
    }
    return out.Data();
}

bool ParseRects(std::string_view text, std::vector<Rect>& rects, std::string& error) {
    rects.clear();
    // This global outlives the call, so it is reset to give each parse the same starting value.
    gPreviousRect = Rect{};
    TextReader reader(reinterpret_cast<const u8*>(text.data()), u32(text.size()));
    while (reader.SkipBlanks() == 0) {
        Rect r;
        // Any nonzero result is a failure and goes into the message; rectangles are counted from
        // 1.
        if (i16 result = reader.ReadRect(&r)) {
            error = "rectangle " + std::to_string(rects.size() + 1) + " does not read (" + std::to_string(result) + ")";
            return false;
        }
        rects.push_back(r);
    }
    return true;
}
