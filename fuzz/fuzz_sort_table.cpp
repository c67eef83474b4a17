// Stored character-class tables ("SORT") with arbitrary bytes: once loaded, every
// comparison the program makes through the classes (sorting keys, matching captions,
// names equal apart from case) stays inside the texts, whatever the class words say.
#include <cstdint>
#include <vector>

#include "engine/core/TextCompare.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const std::vector<u8> table(data, data + size);  // exactly the stored bytes
    if (!LoadCharClassTable(table.data(), u32(table.size()))) return 0;
    // The texts: every byte value, and the input after the table cut into pieces.
    std::vector<std::vector<u8>> texts(1);
    for (int c = 1; c < 256; ++c) texts[0].push_back(u8(c));
    for (size_t at = 512; at < size && texts.size() < 16; at += 7) {
        const size_t end = at + 7 < size ? at + 7 : size;
        texts.emplace_back(data + at, data + end);
    }
    texts.push_back({0xC6, 0xDF, 0x9C});  // ligatures
    for (const auto& a : texts) {
        for (const auto& b : texts) {
            CompareText(a.data(), u32(a.size()), b.data(), u32(b.size()), true);
            CompareText(a.data(), u32(a.size()), b.data(), u32(b.size()), false);
            TextEqual(a.data(), u32(a.size()), b.data(), u32(b.size()));
            std::vector<char> sa(a.begin(), a.end()), sb(b.begin(), b.end());
            for (char& c : sa) c = c ? c : 'x';
            for (char& c : sb) c = c ? c : 'x';
            sa.push_back(0);
            sb.push_back(0);
            StrEqualNoCase(sa.data(), sb.data());
        }
    }
    SetCharClassTable(BuiltInCharClassTable1());
    return 0;
}
