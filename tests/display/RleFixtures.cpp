/*
 * Builds the inputs for run-length image tests: random pictures, hand-made stored entries, and
 * coded blocks laid out in memory. CodedImage sends a picture through the encoder and keeps either
 * a resource block or one vector holding a frame followed by its pool. MakeImage then builds an
 * image on that storage, which the CodedImage goes on owning. RleTest registers the standard
 * blitters before each test body and clears them afterwards.
 */
#include "tests/display/RleFixtures.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/ResourceBlock.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/startup/StandardServices.h"

RlePicture RandomPicture(std::mt19937& rng, u32 width, u32 height, const PictureShape& shape) {
    RlePicture p;
    p.indices = IndexImage(width, height);
    p.alpha.assign(size_t(width) * height, 255);
    auto pick = [&](u32 n) { return u32(rng() % n); };
    for (u32 y = 0; y < height; ++y) {
        for (u32 x = 0; x < width;) {
            // About one run in four may reach 90 pixels and the others stop at 12. The loop below
            // cuts a run at the end of the row.
            const u32 n = 1 + pick(pick(4) == 0 ? 90 : 12);
            const u32 kind = pick(5);
            const u8 colour = u8(1 + pick(255));
            // Alpha is chosen once per run. With shape.alpha set, about half the runs draw a value
            // from 0 to 255, so a 0 can hide a coloured run too.
            const u8 alpha = shape.alpha && pick(2) ? u8(pick(256)) : 255;
            for (u32 k = 0; k < n && x < width; ++k, ++x) {
                u8& index = p.indices.At(x, y);
                u8& a = p.alpha[size_t(y) * width + x];
                a = alpha;
                switch (kind) {
                    case 0:  // hidden
                        index = 0;
                        a = shape.hidden ? 0 : 255;
                        break;
                    case 1:  // a shown zero, or noise without them
                        index = shape.shownZeros ? 0 : u8(1 + pick(255));
                        break;
                    case 2:  // noise
                        index = u8(pick(4) == 0 && shape.shownZeros ? 0 : 1 + pick(255));
                        break;
                    default:
                        index = colour;
                        break;
                }
                // With neither hidden pixels nor shown zeros allowed, the zero left by the hidden
                // kind takes the run's colour, which is 1 to 255.
                if (!shape.hidden && index == 0 && !shape.shownZeros) index = colour;
            }
        }
        if (shape.edgesShown) {
            for (u32 x : {0u, width - 1}) {
                p.alpha[size_t(y) * width + x] = 255;
                // Alpha 255 would turn a zero here into a shown zero, so it gets another index
                // when those are unwanted.
                if (!shape.shownZeros && p.indices.At(x, y) == 0) p.indices.At(x, y) = 7;
            }
        }
    }
    return p;
}

u8 ShownIndex(const RlePicture& picture, const std::vector<u8>& levels, u32 x, u32 y) {
    return levels[size_t(y) * picture.indices.width + x] ? picture.indices.At(x, y) : 0;
}

std::vector<u8> RleEntry(u32 width, const std::vector<std::vector<u8>>& rows, u8 format, u16 drawFlags) {
    ByteWriter out;
    out.U8(format);
    out.U8(0);
    out.LE16(drawFlags);
    out.LE16(0);
    out.LE16(0);
    out.LE16(u16(width));
    out.LE16(u16(rows.size()));
    out.LE32(0);
    out.LE32(0);
    out.LE32(width);
    out.LE32(u32(rows.size()));
    out.LE32(1);
    out.LE32(width);
    u32 offset = 0;
    for (const auto& r : rows) {
        // Offsets count from the start of the first row's codes: rows of 5, 3 and 4 bytes give 0,
        // 5 and 8.
        out.LE32(offset);
        offset += u32(r.size());
    }
    for (const auto& r : rows) out.Bytes(r.data(), r.size());
    return out.Data();
}

void* MakeBitmapBlock(const std::vector<u8>& entry) {
    void* data = nullptr;
    if (NewResourceBlock(u32(entry.size()), &data) != 0) return nullptr;
    std::memcpy(data, entry.data(), entry.size());
    SetResourceHeader(data, FourCC("BMPC"), "test.bmc", u32(entry.size()));
    auto* bytes = static_cast<u8*>(data);
    // The codes begin after the header and one 4-byte table entry per row, so 3 rows give the
    // header size + 12. An entry too short to hold the header is left as it is.
    if (entry.size() >= kBitmapHeaderSize) StoreLE32(bytes + 16, kBitmapHeaderSize + 4 * LoadLE32(bytes + 24));
    return data;
}

CodedImage::CodedImage(const RlePicture& picture, bool alphaCodes, bool pooled) {
    RleEntryOptions options;
    options.alphaCodes = alphaCodes;
    if (!pooled) {
        block_ = MakeBitmapBlock(EncodeRleBitmapEntry(picture, options));
        return;
    }
    RlePoolEncoder encoder;
    std::string error;
    EXPECT_TRUE(encoder.AddFrame(picture, options, frame_, error)) << error;
    // The size is taken before the pool is appended, because it marks where MakeImage splits the
    // vector: a frame of 80 bytes in a vector of 280 leaves a pool of 200.
    frameSize_ = u32(frame_.size());
    StoreLE32(frame_.data() + 16, frameSize_);  // the pool right behind the frame
    frame_.insert(frame_.end(), encoder.Pool().begin(), encoder.Pool().end());
}

CodedImage::CodedImage(const std::vector<u8>& entry) : block_(MakeBitmapBlock(entry)) {}

CodedImage::~CodedImage() { ReleaseResource(block_); }

std::unique_ptr<ResourceImage> CodedImage::MakeImage() {
    if (block_) return std::make_unique<ResourceImage>(block_);
    RleBlockExtent extent{frame_.data(), frameSize_, frame_.data() + frameSize_, u32(frame_.size() - frameSize_)};
    return std::make_unique<ResourceImage>(extent);
}

RleTest::RleTest() { RegisterStandardBlitters(); }

RleTest::~RleTest() { ClearBlitters(); }
