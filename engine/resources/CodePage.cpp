/*
 * Converts text between UTF-8 and code page 1252, one code point at a time. Towards the code page,
 * Decode yields a code point and ToByte finds its byte, and the first failure of either ends the
 * conversion; the other way, each byte has a code point, so it cannot fail. Both directions share
 * one table for the bytes 0x80 to 0x9F, while other bytes equal their code points.
 */
#include "engine/resources/CodePage.h"

#include "engine/core/Types.h"

namespace {

// Code points of the bytes 0x80..0x9F; the five bytes the code page leaves undefined
// stand for the control characters of the same value, as the original platform maps them.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The index in the table gives the byte: 0x20AC is entry 0 and becomes 0x80. A code point from
// 0x80 to 0x9F passes only if the table lists it, so 0x81 is accepted and 0x80 is refused.
bool ToByte(char32_t cp, u8& out) {
    for (u32 i = 0; i < 32; ++i) {
        if (kHighControls[i] == cp) {
            out = u8(0x80 + i);
            return true;
        }
    }
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        out = u8(cp);
        return true;
    }
    return false;
}

// Decodes one UTF-8 sequence at text[i]; false for a malformed one.
bool Decode(std::string_view text, size_t& i, char32_t& cp) {
    u8 lead = u8(text[i]);
    // The lead byte's top bits tell how many bytes follow; 4 marks a byte that cannot start a
    // sequence.
    u32 extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 4;
    if (extra == 4 || text.size() - i <= extra) return false;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three following
    // bytes.
    cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (u32 k = 1; k <= extra; ++k) {
        u8 c = u8(text[i + k]);
        if ((c & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses values written longer than needed, such as C0 80 for 0, as well as surrogates and
    // values beyond Unicode's range.
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
    return true;
}

// Three bytes are enough, since the largest code point that Cp1252CodePoint returns is 0x2122. For
// example, 0x20AC becomes E2 82 AC.
void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool Utf8ToCp1252(std::string_view utf8, std::string& out) {
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp;
        u8 byte;
        if (!Decode(utf8, i, cp) || !ToByte(cp, byte)) return false;
        out += char(byte);
    }
    return true;
}

char32_t Cp1252CodePoint(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t(byte);
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    for (char c : text) Encode(Cp1252CodePoint(u8(c)), out);
    return out;
}
