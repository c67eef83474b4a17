// Any bytes as the point list of a small outline (two squares side by side), then a
// snap search and a place and removal of a square moved by the snap's offset. Points
// past the block must never be read, no stamp may leave the mask, and taking the
// square off must give the mask back as it was.
#include <memory>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/display/PixelFormat.h"
#include "engine/startup/StandardServices.h"
#include "game/puzzle/model/PuzzleOutline.h"
#include "game/puzzle/model/TangramShapes.h"

namespace {

struct World {
    MemAllocator allocator{"Fuzz"};
    World() {
        gDefaultAllocator = &allocator;
        RegisterStandardBlitters();
    }
};

// Two 51-pixel squares side by side, index 5, with a transparent row below them.
std::unique_ptr<OffscreenBitmap> Picture() {
    auto picture = std::make_unique<OffscreenBitmap>(u16(101), u16(52), u8(8), kImageTransparent);
    u8* pixels = nullptr;
    i32 rowBytes = 0;
    if (picture->Lock(&pixels, &rowBytes) && pixels) {
        for (i32 y = 0; y < 52; ++y) {
            for (i32 x = 0; x < 101; ++x) pixels[y * rowBytes + x] = y < 51 ? 5 : 0;
        }
        picture->Unlock();
    }
    return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    static World world;
    // The block in memory of exactly its size, so that a read past it is caught.
    std::vector<u8> block(data, data + size);
    PuzzleOutline outline(Picture(), block.data(), u32(block.size()));
    const Point at{i16(outline.origin.x + (size % 60)), i16(outline.origin.y + (size % 7))};
    SquarePiece piece(&at, 237, true, 223, 15);
    if (size % 3 == 0) piece.RotateStep(true);
    Point offset{0, 0};
    if (outline.FindSnap(&piece, &offset)) piece.MoveBy(offset.x, offset.y);
    const std::vector<u8> start = outline.MaskBytes();
    outline.PlacePiece(&piece);
    // One square never covers both.
    if (outline.IsSolved()) __builtin_trap();
    outline.RemovePiece(&piece);
    if (piece.placed || outline.MaskBytes() != start) __builtin_trap();
    return 0;
}
