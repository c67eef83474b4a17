/*
 * Turns the first character of typed UTF-8 text into one byte of the engine's character set. The
 * sequence is decoded to a code point, which is then kept as it is where the two sets agree or
 * looked up in a table for bytes 0x80 to 0x9F. The euro sign, bytes E2 82 AC, decodes to 0x20AC,
 * which is entry 0 and so becomes 0x80.
 */
#include "platform/sdl/CodePage1252.h"

namespace platform {

namespace {

// Code points of bytes 0x80..0x9F; 0 where the code page leaves the byte undefined.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Decodes one UTF-8 sequence; answers 0xFFFFFFFF when it is malformed or overlong.
char32_t DecodeFirst(std::string_view text) {
    constexpr char32_t kBad = 0xFFFFFFFFu;
    if (text.empty()) return kBad;
    const auto lead = std::uint8_t(text[0]);
    int length;
    char32_t value;
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07;
    } else {
        return kBad;
    }
    if (text.size() < std::size_t(length)) return kBad;
    for (int i = 1; i < length; ++i) {
        const auto next = std::uint8_t(text[i]);
        if ((next & 0xC0) != 0x80) return kBad;
        value = (value << 6) | (next & 0x3F);
    }
    // Indexed by length, the least value that needs that many bytes: C0 80 decodes to 0, below
    // 0x80, and is refused.
    constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF) return kBad;
    return value;
}

}  // namespace

std::uint8_t FirstCharacterAsCp1252(std::string_view utf8) {
    const char32_t c = DecodeFirst(utf8);
    if (c < 0x20 || c == 0x7F) return 0;
    if (c < 0x80) return std::uint8_t(c);
    if (c >= 0xA0 && c <= 0xFF) return std::uint8_t(c);
    // A malformed sequence also ends up here: 0xFFFFFFFF matches no entry, so the result is 0.
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == c) return std::uint8_t(0x80 + i);
    }
    return 0;
}

}  // namespace platform
