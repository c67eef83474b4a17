/*
 * Puts an entry in the middle of a memory file, runs a converter on it and gives the tests what
 * they compare: result, block, size and reads.
 */
#include "tests/resources/ConverterFixtures.h"

#include "engine/core/ByteOrder.h"

Converted RunConverter(ConverterFunction convert, u32 type, const std::vector<u8>& entry) {
    ByteWriter bytes;
    bytes.Zeros(7);
    bytes.Bytes(entry.data(), entry.size());
    bytes.Zeros(5);
    MemoryFile file(bytes.Data());
    Converted c;
    c.size = u32(entry.size());
    c.result = convert(type, FourCC(".bmc"), &file, 7, &c.size, &c.data);
    c.reads = file.Reads();
    // The converter is told only the offset and size, so this check catches a read into the five
    // bytes that follow.
    EXPECT_LE(file.ReadEnd(), 7 + entry.size()) << "read past the entry";
    return c;
}

std::vector<u8> RowsOf(const BitmapHeader& header) {
    std::vector<u8> out;
    const u8* top = header.Pixels();
    for (u32 y = 0; y < header.pixels.height; ++y) {
        // The signed 64-bit product lets negative row bytes step backwards; in 32-bit unsigned
        // arithmetic row 1 at -40 would land 4294967256 bytes ahead.
        const u8* row = top + i64(y) * header.pixels.rowBytes;
        out.insert(out.end(), row, row + size_t(header.pixels.width) * header.pixels.bytesPerPixel);
    }
    return out;
}

std::vector<u8> With(std::vector<u8> entry, size_t at, u32 value) {
    StoreLE32(entry.data() + at, value);
    return entry;
}

void ExpectRefused(ConverterFunction convert, std::span<const BadCase> cases) {
    for (const BadCase& bad : cases) {
        Converted c = RunConverter(convert, bad.type, bad.entry);
        EXPECT_EQ(c.result, bad.expected) << bad.name;
        EXPECT_EQ(c.data, nullptr) << bad.name;
    }
}
