// Text resources with arbitrary bytes: every reader must stop at the end of the text
// and compute without trapping, whatever the sequence of reads.
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/core/FieldTextReader.h"
#include "engine/core/KeyMap.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/TextReader.h"
#include "fuzz/FuzzResourceInput.h"

namespace {

// One read chosen by the selector byte.
void ReadOne(TextReader& reader, u8 selector) {
    String s;
    char buffer[8];
    const u8* text;
    u32 length;
    i32 i;
    u32 u;
    i8 i8v;
    u8 u8v;
    i16 i16v;
    u16 u16v;
    bool b;
    char c;
    Point p;
    Rect r;
    switch (selector % 16) {
        case 0:
            reader.ReadString(&s);
            break;
        case 1:
            reader.ReadCString(buffer, sizeof buffer);
            break;
        case 2:
            reader.ReadQuotedString(&text, &length);
            break;
        case 3:
            reader.ReadChar(&c);
            break;
        case 4:
            reader.ReadFourCC(&u);
            break;
        case 5:
            reader.ReadPoint(&p);
            break;
        case 6:
            reader.ReadRect(&r);
            break;
        case 7:
            reader.ReadInt32(&i);
            break;
        case 8:
            reader.ReadUInt32(&u);
            break;
        case 9:
            reader.ReadInt8(&i8v);
            break;
        case 10:
            reader.ReadUInt8(&u8v);
            break;
        case 11:
            reader.ReadInt16(&i16v);
            break;
        case 12:
            reader.ReadUInt16(&u16v);
            break;
        case 13:
            reader.ReadBool(&b);
            break;
        case 14:
            reader.SkipToNextField();
            break;
        default:
            reader.SetPosition(selector);
            break;
    }
}

// Reads until the text is used up, the selectors cycling through the first bytes.
template <class Reader>
void ReadAll(const u8* text, u32 size, const u8* selectors, u32 count) {
    Reader reader(size ? text : nullptr, size);
    for (u32 step = 0; step < 4 * size + 16; ++step) {
        u8 selector = count ? selectors[step % count] : u8(step);
        if (selector % 16 == 15 && step > 2 * size) selector = 0;  // let the walk finish
        ReadOne(reader, selector);
        if (reader.GetPosition() >= size && step > 16) break;
    }
    if constexpr (requires { reader.AtLineEnd(); }) {
        String s;
        bool b;
        reader.SetPosition(0);
        reader.ReadString(&s);
        reader.ReadBool(&b);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemAllocator allocator("Fuzz");
    gDefaultAllocator = &allocator;
    if (size > 1 << 16) return 0;
    // The first bytes choose the reads; all of the input is the text, read from a copy
    // of exactly its length so any read past the end shows.
    u32 count = size < 8 ? u32(size) : 8;
    std::vector<u8> text(data, data + size);
    gPreviousRect = Rect{};
    ReadAll<TextReader>(text.data(), u32(size), data, count);
    ReadAll<FieldTextReader>(text.data(), u32(size), data, count);

    FuzzInputSource source(data, u32(size));
    KeyMap keys(FourCC("KEYS"), "Fuzz.txt");
    keys.Lookup(size ? data[0] : 0, 0);
    return 0;
}
