/*
 * Turns the text of a needs list into Need records. A list read by name is loaded whole and handed
 * to the line parser, which splits each line at white space, picks a form by its first word and
 * appends one record for each name the braces expand to. Records go onto the end of the caller's
 * vector, which is not cleared. Parsing stops at the first bad line, so the records of earlier
 * lines are still there after a failure.
 */
#include "tests/data/NeedsList.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {

// The whole string must be the number: "12x" and "" are refused, "-5" is accepted. After a refusal
// v may already hold the leading digits, so use it only on true.
bool ToNumber(const std::string& s, long& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

// An empty string gives no parts, and a separator at the very end adds no empty part after it.
std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, by);) parts.push_back(part);
    return parts;
}

// The members of one family: "a,b,c" or "1..8" (zero-padded like the first bound).
std::vector<std::string> Members(const std::string& inside) {
    const size_t dots = inside.find("..");
    long from = 0, to = 0;
    // Unless both sides of the dots are numbers, the text is split at commas instead, so "a..b"
    // stays one member.
    if (dots != std::string::npos && ToNumber(inside.substr(0, dots), from) && ToNumber(inside.substr(dots + 2), to)) {
        std::vector<std::string> out;
        // The position of the dots is also the length of the first bound: "08..11" gives width 2
        // and so 08, 09, 10, 11, while "1..10" gives width 1 and no padding.
        const size_t width = dots;
        for (long n = from; n <= to; ++n) {
            std::string s = std::to_string(n);
            if (s.size() < width) s.insert(0, width - s.size(), '0');
            out.push_back(s);
        }
        return out;
    }
    return Split(inside, ',');
}

}  // namespace

std::vector<std::string> ExpandFamilies(const std::string& text) {
    const size_t open = text.find('{');
    const size_t close = open == std::string::npos ? std::string::npos : text.find('}', open);
    // Text without a complete pair of braces stands for itself, which also ends the recursion; an
    // empty text gives one empty string.
    if (close == std::string::npos) return {text};
    std::vector<std::string> out;
    for (const std::string& m : Members(text.substr(open + 1, close - open - 1))) {
        // The first family varies slowest: "{A,B}{1..2}" gives A1, A2, B1, B2.
        for (const std::string& rest : ExpandFamilies(text.substr(close + 1)))
            out.push_back(text.substr(0, open) + m + rest);
    }
    return out;
}

bool ParseNeeds(const std::string& path, const std::string& text, std::vector<Need>& needs, std::string& error) {
    std::stringstream in(text);
    size_t lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before comments and blank lines are skipped, so messages give the line's real
        // place in the text.
        ++lineNumber;
        // Types hold '#' too ('STR#'), so only a line starting with it is a comment.
        if (const size_t start = line.find_first_not_of(" \t"); start != std::string::npos && line[start] == '#')
            continue;
        std::stringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string where = path + ":" + std::to_string(lineNumber);
        auto fail = [&](const std::string& why) {
            error = where + ": " + why;
            return false;
        };
        const std::string& kind = w[0];
        const bool numbered = kind == "STRING" || kind == "FONT";
        // "KEYS name" alone is the resource; with numbers it asks for the map's commands.
        const bool listed = kind == "SOUND" || (kind == "KEYS" && w.size() > 2);
        if (w.size() < 2 || (listed && w.size() < 3)) return fail("too few words");
        Need base;
        base.kind = kind;
        base.where = where;
        size_t first = numbered ? 1 : 2;
        if (!numbered) base.name = w[1];
        if (numbered || listed) {
            for (size_t i = first; i < w.size(); ++i) {
                for (const std::string& n : ExpandFamilies(w[i])) {
                    long v = 0;
                    if (!ToNumber(n, v)) return fail("not a number: " + n);
                    base.numbers.push_back(v);
                }
            }
        } else {
            for (size_t i = 2; i < w.size(); ++i) {
                if (w[i] == "optional") {
                    base.optional = true;
                } else if (w[i].rfind("frames>=", 0) == 0 && ToNumber(w[i].substr(8), base.frames)) {
                    base.atLeast = true;
                } else if (w[i].rfind("frames=", 0) == 0 && ToNumber(w[i].substr(7), base.frames)) {
                    base.atLeast = false;
                } else {
                    return fail("unknown word " + w[i]);
                }
            }
            // TypeCode in the walker reads exactly four characters of the kind; VOICE is exempt
            // because it never gets there.
            if (kind != "VOICE" && kind.size() != 4) return fail("a resource type has four characters");
        }
        // STRING and FONT have an empty name, which expands to one empty string, so such a line
        // still gives one need.
        for (const std::string& name : ExpandFamilies(base.name)) {
            Need need = base;
            need.name = name;
            needs.push_back(need);
        }
    }
    return true;
}

bool ReadNeedsList(const std::string& list, std::vector<Need>& needs, std::string& error) {
    const std::string path = std::string(VINTREL_SOURCE_DIR) + "/tests/data/needs/" + list + ".txt";
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseNeeds(path, text.str(), needs, error);
}
