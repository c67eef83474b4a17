/*
 * Builds in memory the bytes of the pictures and animations that the tests draw, so that no files
 * are needed for them. The run-length picture and the animations go through the packing tools,
 * while the 16-bit picture is a header with its pixels written straight behind it.
 * DrawableResources pairs each result with its type and name, and DrawablePalette gives the
 * colours for the indexed ones.
 */
#include "tests/framework/DrawableResources.h"

#include "engine/core/ByteOrder.h"
#include "engine/resources/BitmapHeader.h"
#include "tools/lib/AnimationPacker.h"
#include "tools/lib/RleEncoder.h"

namespace {

std::vector<u8> RunLengthPicture() {
    ::RlePicture picture{IndexImage(kGlowPictureWidth, kGlowPictureHeight, kGlowRleIndex), {}};
    // Index 0 is what hides the pixel, so it must be set before the encoding.
    picture.indices.At(0, 0) = 0;
    return EncodeRleBitmapEntry(picture, RleEntryOptions{});
}

std::vector<u8> Picture16() {
    constexpr u32 kRowBytes = kGlowPictureWidth * 2;
    BitmapHeader header{};
    header.format = kBitmapPlain;
    header.right = i16(kGlowPictureWidth);
    header.bottom = i16(kGlowPictureHeight);
    header.pixels = StoredPixelBuffer{0, kGlowPictureWidth, kGlowPictureHeight, 2, i32(kRowBytes)};
    std::vector<u8> bytes(kBitmapHeaderSize + kRowBytes * kGlowPictureHeight);
    WriteBitmapHeader(header, bytes.data());
    // Pixels start right after the header and are stored low byte first, whatever the host's byte
    // order.
    for (size_t at = kBitmapHeaderSize; at < bytes.size(); at += 2) StoreLE16(bytes.data() + at, kGlow16Pixel);
    return bytes;
}

// Run-length frames in the shared pool, so the run-length blitters draw them.
std::vector<u8> Boxes(u32 frames, const Rect& where, u8 firstIndex) {
    AnimationSpec spec;
    spec.x = where.left;
    spec.y = where.top;
    for (u32 f = 0; f < frames; ++f) {
        AnimationFrameSpec frame;
        frame.image = IndexImage(u32(where.right - where.left), u32(where.bottom - where.top), u8(firstIndex + f));
        frame.format = kBitmapRunLengthPooled;
        spec.frames.push_back(frame);
    }
    return PackAnimation(spec).bytes;
}

}  // namespace

std::vector<DrawableResource> DrawableResources() {
    return {
        {"BMPC", kGlowRlePicture, RunLengthPicture()},        {"BMPX", kGlow16Picture, Picture16()},
        {"ANMC", kFiveFrames, Boxes(5, kFiveFramesRect, 10)}, {"ANMC", kThreeFrames, Boxes(3, kThreeFramesRect, 20)},
        {"ANMC", kFourFrames, Boxes(4, kFourFramesRect, 30)},
    };
}

std::vector<PaletteEntry> DrawablePalette() {
    std::vector<PaletteEntry> colours(256);
    // Each channel is a multiple of 8 and at most 248, so five bits hold it exactly. Index 41
    // gives red 72, green 40 and blue 176.
    for (u32 i = 0; i < 256; ++i)
        colours[i] = PaletteEntry{u8(8 * (i % 32)), u8(8 * (i / 8 % 32)), u8(8 * (31 - i % 32)), 0};
    return colours;
}
