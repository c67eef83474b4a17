/*
 * Runs animation entries through ConvertAnimationResource and checks the block that comes out, or
 * the error. Well-formed entries mostly start as an AnimationSpec, which PackAnimation turns into
 * bytes; ExpectFramesMatch then walks the converted block against that same spec. Pooled
 * animations and a few special entries are written byte by byte, and the refusals come from
 * overwriting single fields of good entries. The sums throughout follow one layout: a 24-byte
 * header, 8 bytes of table per frame, then the frames, each a 36-byte bitmap header with its data,
 * and last the pool if there is one. Random images use fixed seeds.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/core/ByteOrder.h"
#include "engine/resources/AnimationConverter.h"
#include "engine/resources/FileErrors.h"
#include "engine/resources/LibraryErrors.h"
#include "tests/resources/ConverterFixtures.h"
#include "tests/resources/ImageFixtures.h"
#include "tools/lib/AnimationPacker.h"
#include "tools/lib/BitmapEncoder.h"

namespace {
using AnimationConverter = ConverterTest;

Converted Convert(const PackedAnimation& a) { return RunConverter(ConvertAnimationResource, a.type, a.bytes); }
Converted Convert(u32 type, const std::vector<u8>& entry) {
    return RunConverter(ConvertAnimationResource, type, entry);
}

// Views the start of the block as its header. This has meaning only after a conversion with result
// 0.
const AnimationHeader& Animation(const Converted& c) { return *reinterpret_cast<const AnimationHeader*>(c.data); }

// Format 0 is plain and 1 is row-coded. The x and y given here come back as the left and top of
// the frame's bitmap header.
AnimationFrameSpec Frame(IndexImage image, u8 format, i16 x = 0, i16 y = 0) {
    AnimationFrameSpec f;
    f.image = std::move(image);
    f.format = format;
    f.x = x;
    f.y = y;
    return f;
}

// A frame without data of its own that shows the frame with index "of". An index of 0 or more is
// what marks a spec as a repeat.
AnimationFrameSpec Repeat(i32 of) {
    AnimationFrameSpec f;
    f.repeatOf = of;
    return f;
}

// Checks the converted block against the frames it was packed from: each frame with
// data lies right after the previous one, decoded to plain pixels, with its pixel
// address just after its header; repeats and empty frames keep their meaning.
void ExpectFramesMatch(const Converted& c, const AnimationSpec& spec) {
    ASSERT_EQ(c.result, 0);
    const AnimationHeader& a = Animation(c);
    ASSERT_EQ(u32(a.frameCount), spec.frames.size());
    EXPECT_EQ(i32(a.x), spec.x);
    EXPECT_EQ(i32(a.y), spec.y);
    EXPECT_EQ(a.Pool(), nullptr);
    // The offset where the next frame's data must begin. It moves on only for frames that have
    // data, so with three frames it starts at 48.
    u32 next = 24 + 8 * a.frameCount;
    for (u32 i = 0; i < a.frameCount; ++i) {
        const AnimationFrameSpec& f = spec.frames[i];
        const AnimationFrameEntry e = a.Entry(i);
        SCOPED_TRACE(testing::Message() << "frame " << i);
        if (f.repeatOf >= 0) {
            // In the table an offset of 0 marks a repeat, and the size field then holds the index
            // of the repeated frame. That index stays as given: a repeat of a repeat is not traced
            // back to the frame with the data.
            EXPECT_EQ(e.offset, 0u);
            EXPECT_EQ(e.size, u32(f.repeatOf));
            continue;
        }
        // An empty frame also gets the running offset, though it adds nothing to it, so it shares
        // its offset with the next frame that has data. Offset 0 would turn it into a repeat.
        EXPECT_EQ(e.offset, next);
        if (f.noImage) {
            EXPECT_EQ(e.size, 0u);
            EXPECT_EQ(a.Frame(i), nullptr);
            continue;
        }
        const BitmapHeader* h = a.Frame(i);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->format, kBitmapPlain);
        EXPECT_EQ(i32(h->left), f.x);
        EXPECT_EQ(i32(h->top), f.y);
        EXPECT_EQ(i32(h->right), f.x + i32(f.image.width));
        // Pixels() points to the top row, which a bottom-up image stores last. A frame 4 wide and
        // 3 high is therefore entered 8 bytes into its data.
        u32 bottomUpShift = f.bottomUp ? (f.image.height - 1) * f.image.width : 0;
        EXPECT_EQ(h->Pixels(), reinterpret_cast<const u8*>(h) + 36 + bottomUpShift);
        // The size is that of the decoded frame, with rows packed without padding, whatever the
        // stored frame took.
        EXPECT_EQ(e.size, 36 + f.image.width * f.image.height);
        EXPECT_EQ(RowsOf(*h), f.image.pixels);
        next += e.size;
    }
    EXPECT_EQ(c.size, next);
}

TEST_F(AnimationConverter, PackedFramesComeBack) {
    std::mt19937 random(21);
    for (int pass = 0; pass < 4; ++pass) {
        AnimationSpec spec;
        // The first pass gives -7, so a negative position is covered too.
        spec.x = i16(pass * 10 - 7);
        spec.y = 33;
        u8 rowCoded = pass % 2;  // passes 1 and 3 make 'ANIM' entries
        spec.frames.push_back(Frame(RandomIndexImage(random, 1 + random() % 300, 1 + random() % 200), rowCoded, 3, 4));
        spec.frames.push_back(Frame(RandomIndexImage(random, 1 + random() % 300, 1 + random() % 200), 0, -2, 9));
        spec.frames.push_back(Repeat(0));
        spec.frames.push_back(Frame(RandomIndexImage(random, 1, 1), rowCoded));
        spec.frames.push_back(Repeat(2));  // a repeat of a repeat
        AnimationFrameSpec empty;
        empty.noImage = true;
        spec.frames.push_back(empty);
        // The last frame takes the format that frame 0 does not have, so every pass mixes plain
        // and row-coded frames.
        spec.frames.push_back(Frame(RandomIndexImage(random, 640, 480), 1 - rowCoded, 0, 0));
        // This picks frame 0 in even passes and frame 1 in odd ones, and both are plain there.
        // Bottom-up row coding is covered by the last frame instead.
        spec.frames[pass % 2].bottomUp = true;
        // The last frame is bottom-up row-coded in pass 2, plain in pass 3.
        spec.frames[6].bottomUp = pass >= 2;
        PackedAnimation packed = PackAnimation(spec);
        // One row-coded frame is enough for this type, and each pass has one: frame 0 in passes 1
        // and 3, the last frame in passes 0 and 2.
        EXPECT_EQ(packed.type, FourCC("ANIM"));
        Converted c = Convert(packed);
        ExpectFramesMatch(c, spec);
    }
}

TEST_F(AnimationConverter, PlainFramesMakeAnAnmcEntryKeptAsStored) {
    std::mt19937 random(4);
    AnimationSpec spec;
    spec.frames.push_back(Frame(RandomIndexImage(random, 5, 7), 0));
    spec.frames.push_back(Repeat(0));
    spec.frames.push_back(Frame(RandomIndexImage(random, 9, 2), 0));
    PackedAnimation packed = PackAnimation(spec);
    // Without a row-coded frame the packer chooses the other type, whose frames need no decoding.
    ASSERT_EQ(packed.type, FourCC("ANMC"));
    Converted c = Convert(packed);
    ExpectFramesMatch(c, spec);
    // The third frame's data follow the first frame's directly, in the entry and in the block.
    EXPECT_EQ(u32(Animation(c).Entry(2).offset), 24 + 3 * 8 + 36 + 35u);
}

TEST_F(AnimationConverter, RowCodedFrameTakesItsDecodedSize) {
    // One row code for all four rows would be 4 x 2 bytes; 255 per row makes them 4 bytes.
    ByteWriter entry;
    entry.LE32(1);
    // The header gives the total size after decoding, 108 bytes, although the entry itself is only
    // 72 bytes long.
    entry.LE32(24 + 8 + 36 + 40);
    entry.Zeros(16);
    // An offset of 0 would make this entry a repeat.
    entry.LE32(1);  // any offset but 0
    entry.LE32(36 + 4);
    IndexImage frame(10, 4);
    BitmapEntryOptions options;
    options.format = kBitmapRowCoded;
    std::vector<u8> header(36);
    WriteBitmapHeader(MakeBitmapHeader(frame, options), header.data());
    entry.Bytes(header.data(), header.size());
    // One byte codes a whole row here, and each 0xFF decodes to ten zero pixels.
    for (int i = 0; i < 4; ++i) entry.U8(0xFF);
    Converted c = Convert(FourCC("ANIM"), entry.Data());
    ASSERT_EQ(c.result, 0);
    // The table entry came in with the stored size of 40 and leaves with the decoded size of 76.
    EXPECT_EQ(u32(Animation(c).Entry(0).size), 36 + 40u);
    EXPECT_EQ(c.size, 24 + 8 + 36 + 40u);
    EXPECT_EQ(RowsOf(*Animation(c).Frame(0)), std::vector<u8>(40, 0));
}

// An animation of pooled run-length frames: a row table per frame, the rows in a pool
// after the last frame.
std::vector<u8> PooledAnimation(u32 format, u32 frames, u32 poolSize, u32 poolOffset = 0) {
    ByteWriter w;
    u32 tableEnd = 24 + 8 * frames;
    // A frame is its header and a table of three 4-byte row offsets, 48 bytes in all; the row data
    // lie in the pool.
    u32 frameSize = 36 + 4 * 3;
    u32 framesEnd = tableEnd + frames * frameSize;
    w.LE32(frames);
    w.LE32(0);
    w.LE32(0);
    w.LE32(format);
    // A pool offset of 0 stands for the place directly after the last frame.
    w.LE32(poolOffset ? poolOffset : framesEnd);
    w.LE32(poolSize);
    for (u32 i = 0; i < frames; ++i) {
        w.LE32(tableEnd + i * frameSize);
        w.LE32(frameSize);
    }
    for (u32 i = 0; i < frames; ++i) {
        BitmapEntryOptions options;
        options.format = kBitmapRunLengthPooled;
        std::vector<u8> header(36);
        WriteBitmapHeader(MakeBitmapHeader(IndexImage(20, 3), options), header.data());
        w.Bytes(header.data(), header.size());
        // The rows of every frame start at pool offsets 0, 2 and 4, so all frames share the same
        // pool bytes.
        for (u32 r = 0; r < 3; ++r) w.LE32(r * 2);
    }
    // The pattern ties a byte's value to its position, so a piece read to the wrong place can show
    // up in a comparison.
    for (u32 i = 0; i < poolSize; ++i) w.U8(u8(i * 7));
    return w.Data();
}

TEST_F(AnimationConverter, PoolIsReadInPiecesAndFramesPointAtIt) {
    std::vector<u8> entry = PooledAnimation(kAnimationPooled, 3, 250000);
    Converted c = Convert(FourCC("ANMC"), entry);
    ASSERT_EQ(c.result, 0);
    const AnimationHeader& a = Animation(c);
    u32 framesEnd = 24 + 3 * 8 + 3 * 48;
    EXPECT_EQ(a.Pool(), c.Bytes() + framesEnd);
    EXPECT_EQ(u32(a.poolSize), 250000u);
    for (u32 i = 0; i < 3; ++i) {
        // Each frame points to the start of the pool, not to its own first row; the row table
        // leads on from there.
        EXPECT_EQ(a.Frame(i)->Pixels(), a.Pool()) << i;
        EXPECT_EQ(a.Frame(i)->format, kBitmapRunLengthPooled);
    }
    // The last byte, 233, shows that the final short piece arrived where it belongs.
    EXPECT_EQ(a.Pool()[249999], u8(249999 * 7));
    // The pool is read last, so its pieces are the final three reads: 250000 bytes are two full
    // pieces of 102400 and a rest of 45200.
    std::vector<u32> tail(c.reads.end() - 3, c.reads.end());
    EXPECT_EQ(tail, (std::vector<u32>{102400, 102400, 45200}));
    // The reported size is the end of the last frame, short of the pool.
    EXPECT_EQ(c.size, framesEnd);
}

TEST_F(AnimationConverter, FramesThatCannotBeShownGetNoImage) {
    std::mt19937 random(8);
    AnimationSpec spec;
    spec.frames.push_back(Frame(RandomIndexImage(random, 4, 4), 0));
    spec.frames.push_back(Repeat(3));  // names a later frame
    spec.frames.push_back(Repeat(1));  // an earlier frame, though without image: kept
    spec.frames.push_back(Frame(RandomIndexImage(random, 6, 2), 0));
    spec.frames.push_back(Repeat(99));
    spec.frames.push_back(Frame(RandomIndexImage(random, 3, 3), 0));
    PackedAnimation packed = PackAnimation(spec);
    // Frame 3 is marked "as stored": its data are stepped over and frame 5 still loads.
    u32 frame3 = LoadLE32(packed.bytes.data() + 24 + 3 * 8);
    // The frame's offset comes from its table entry, and the mark goes into the second byte of its
    // bitmap header.
    packed.bytes[frame3 + 1] = kBitmapKeptAsStored;
    Converted c = Convert(packed);
    ASSERT_EQ(c.result, 0);
    const AnimationHeader& a = Animation(c);
    // A repeat that cannot be followed becomes an empty frame. The offset must change as well,
    // since offset 0 with size 0 would mean a repeat of frame 0.
    EXPECT_NE(u32(a.Entry(1).offset), 0u);
    EXPECT_EQ(u32(a.Entry(1).size), 0u);
    EXPECT_EQ(u32(a.Entry(2).offset), 0u);
    EXPECT_EQ(u32(a.Entry(2).size), 1u);
    EXPECT_EQ(a.Frame(3), nullptr);
    EXPECT_EQ(u32(a.Entry(4).size), 0u);
    ASSERT_NE(a.Frame(5), nullptr);
    EXPECT_EQ(RowsOf(*a.Frame(5)), spec.frames[5].image.pixels);
    // Frame 5 lies directly after frame 0 and its 16 pixels. The 48 bytes of frame 3 are read past
    // but take no room in the block.
    EXPECT_EQ(u32(a.Entry(5).offset), 24 + 6 * 8 + 36 + 16u);
}

TEST_F(AnimationConverter, BadEntriesAreRefused) {
    std::mt19937 random(2);
    AnimationSpec plain;
    plain.frames.push_back(Frame(RandomIndexImage(random, 4, 4), 0));
    plain.frames.push_back(Frame(RandomIndexImage(random, 4, 4), 0));
    std::vector<u8> anmc = PackAnimation(plain).bytes;
    AnimationSpec coded = plain;
    coded.frames[1].format = 1;
    // The entry is 40 + 52 + 40 = 132 bytes long but needs 144 once decoded. Giving its own length
    // as the ANIM size, as one case does, is thus 12 bytes short.
    coded.frames[1].image = IndexImage(4, 4, 0);  // 4 bytes of code that decode to 16
    std::vector<u8> anim = PackAnimation(coded).bytes;
    u32 frame0 = 24 + 16;
    std::vector<u8> pooled = PooledAnimation(kAnimationPooled, 2, 100);
    // The patched offsets are the frame count at 0, the ANIM size at 4, the pool's offset and size
    // at 16 and 20, the first frame's size at 28 and its bitmap header at 40. A count of
    // 0x20000001 times 8 wraps to 8 in 32 bits, so a table size worked out that way would look
    // small enough to fit.
    const BadCase cases[] = {
        {"a frame of format 3", FourCC("ANMC"), With(anmc, frame0, 3), kErrFormatUnknown},
        {"a frame of format 6", FourCC("ANMC"), With(anmc, frame0, 6), kErrFormatUnknown},
        {"a pooled frame without a pool", FourCC("ANMC"), With(anmc, frame0, 4), kErrFormatUnknown},
        {"a frame smaller than its header", FourCC("ANMC"), With(anmc, 28, 20), kErrFormatUnknown},
        {"a frame larger than the entry", FourCC("ANMC"), With(anmc, 28, 100000), kErrShortTransfer},
        {"a frame's rows past the frame", FourCC("ANMC"), With(anmc, frame0 + 24, 40), kErrFormatUnknown},
        {"a frame's row bytes below its width", FourCC("ANMC"), With(anmc, frame0 + 32, 3), kErrFormatUnknown},
        {"a row-coded frame in an ANMC block", FourCC("ANMC"), anim, kErrFormatUnknown},
        {"an ANIM size too small for the decoded rows", FourCC("ANIM"), With(anim, 4, u32(anim.size())),
         kErrFormatUnknown},
        {"an ANIM size beyond any animation", FourCC("ANIM"), With(anim, 4, 0xFFFFFFF0u), kErrFormatUnknown},
        {"a frame count past the entry", FourCC("ANMC"), With(anmc, 0, 1000), kErrShortTransfer},
        {"a frame count whose table overflows", FourCC("ANMC"), With(anmc, 0, 0x20000001u), kErrShortTransfer},
        {"a pool past the block", FourCC("ANMC"), With(pooled, 20, 1000), kErrFormatUnknown},
        {"a pool offset that wraps", FourCC("ANMC"), With(pooled, 16, 0xFFFFFFFFu), kErrFormatUnknown},
        {"a pool over the frames", FourCC("ANMC"), With(pooled, 16, 30), kErrFormatUnknown},
        {"a pooled frame with negative row bytes", FourCC("ANMC"), With(pooled, 40 + 32, u32(-20)), kErrFormatUnknown},
        {"another type", FourCC("BMPC"), anmc, kErrFormatUnknown},
    };
    ExpectRefused(ConvertAnimationResource, cases);
}

// Any entry cut short converts to a well-formed block or is refused; a cut inside the
// header or the frame table is always refused.
TEST_F(AnimationConverter, EntriesCutAnywhere) {
    std::mt19937 random(6);
    AnimationSpec spec;
    // The row-coded frame makes the first entry an ANIM one, so cuts are tried on both types.
    spec.frames.push_back(Frame(RandomIndexImage(random, 7, 5), 1));
    spec.frames.push_back(Repeat(0));
    spec.frames.push_back(Frame(RandomIndexImage(random, 3, 9), 0));
    PackedAnimation packed = PackAnimation(spec);
    std::vector<std::pair<u32, std::vector<u8>>> entries = {{packed.type, packed.bytes},
                                                            {FourCC("ANMC"), PooledAnimation(7, 2, 50)}};
    for (const auto& [type, entry] : entries) {
        for (size_t cut = 0; cut < entry.size(); ++cut) {
            Converted c = Convert(type, std::vector<u8>(entry.begin(), entry.begin() + cut));
            // The count is taken from the whole entry, since a short cut may not even hold it. The
            // limit is 48 bytes for the three-frame entry and 40 for the pooled one.
            if (cut < 24 + 8 * LoadLE32(entry.data())) {
                EXPECT_NE(c.result, 0) << "cut " << cut;
            }
            // Past the table either outcome will do, and a refused entry has no block to look
            // into.
            if (c.result != 0) continue;
            const AnimationHeader& a = Animation(c);
            for (u32 i = 0; i < a.frameCount; ++i) {
                const BitmapHeader* h = a.Frame(i);
                if (h) {
                    // A frame that still has an image must end within the reported size, so a cut
                    // may cost a frame its image but may not leave it reaching past the block.
                    EXPECT_LE(reinterpret_cast<const u8*>(h) + u32(a.Entry(i).size), c.Bytes() + c.size);
                }
            }
        }
    }
}
}  // namespace
