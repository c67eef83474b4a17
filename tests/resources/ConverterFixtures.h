#pragma once
// Runs a resource converter over an entry held in memory, the way the resource
// manager runs it over an entry of a library file.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/core/ResourceBlock.h"
#include "engine/resources/BitmapHeader.h"
#include "tools/lib/IndexImage.h"
#include "tools/lib/MemoryFile.h"

// Blocks come from the default allocator; every block a test made must be given back
// by its end, on error paths too.
class ConverterTest : public testing::Test {
  protected:
    ConverterTest() : allocator_("Converter test") { gDefaultAllocator = &allocator_; }
    ~ConverterTest() override {
        EXPECT_EQ(allocator_.BytesInUse(), 0u) << "a block was left allocated";
        gDefaultAllocator = nullptr;
    }

    MemAllocator allocator_;
};

using ConverterFunction = i16 (*)(u32, u32, File*, u32, u32*, void**);

struct Converted {
    i16 result = 0;
    u32 size = 0;
    void* data = nullptr;
    std::vector<u32> reads;  // the sizes of the file reads, in order

    Converted() = default;
    Converted(const Converted&) = delete;
    Converted(Converted&& o) noexcept : result(o.result), size(o.size), data(o.data), reads(std::move(o.reads)) {
        o.data = nullptr;
    }
    ~Converted() { ReleaseResource(data); }

    u8* Bytes() const { return static_cast<u8*>(data); }
    BitmapHeader& Bitmap() const { return *reinterpret_cast<BitmapHeader*>(data); }
};

// The entry lies at offset 7 of its file, between bytes that belong to other entries;
// reading any of those fails the test.
Converted RunConverter(ConverterFunction convert, u32 type, const std::vector<u8>& entry);

// The image's rows, read through the header's pixel address and row bytes.
std::vector<u8> RowsOf(const BitmapHeader& header);

// An entry a converter must refuse, and the error it must give.
struct BadCase {
    const char* name;
    u32 type;
    std::vector<u8> entry;
    i16 expected;
};

// Overwrites one 32-bit header field of an entry.
std::vector<u8> With(std::vector<u8> entry, size_t at, u32 value);

// Each case gives its error and no block.
void ExpectRefused(ConverterFunction convert, std::span<const BadCase> cases);
