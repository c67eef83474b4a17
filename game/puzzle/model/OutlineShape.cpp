/*
 * Merges laid-out pieces into one outline: the union of their bounds sets the size and origin,
 * then each piece's pixels and corners are copied in relative to that origin.
 */
#include "game/puzzle/model/OutlineShape.h"

#include <algorithm>

#include "game/puzzle/model/TangramPiece.h"

namespace {

void CopyPixels(TangramPiece* piece, OutlineShape& shape) {
    OffscreenBitmap* image = piece->image.get();
    u8* pixels = nullptr;
    i32 rowBytes = 0;
    if (!image || !image->Lock(&pixels, &rowBytes)) return;
    Point at;
    piece->GetImageOrigin(&at);
    for (i32 y = 0; pixels && y < image->height; ++y) {
        // Turns an image row into a row of the outline: row 3 of an image at 120, with the
        // outline's top at 100, is row 23. An image can be larger than its piece's bounds, so rows
        // and columns outside are skipped.
        const i32 row = at.y - shape.origin.y + y;
        if (row < 0 || row >= shape.height) continue;
        for (i32 x = 0; x < image->width; ++x) {
            const i32 column = at.x - shape.origin.x + x;
            const u8 v = pixels[std::ptrdiff_t(y) * rowBytes + x];
            // Zero pixels are not copied, so the empty part of one image does not erase a
            // neighbour. Where pieces overlap, the later one stays.
            if (v != 0 && column >= 0 && column < shape.width) shape.pixels[size_t(row) * shape.width + column] = v;
        }
    }
    image->Unlock();
}

}  // namespace

OutlineShape OutlineFromPieces(const std::vector<TangramPiece*>& pieces) {
    OutlineShape shape;
    if (pieces.empty()) return shape;
    Rect all = *pieces[0]->GetBounds();
    for (TangramPiece* piece : pieces) UnionRect(&all, piece->GetBounds(), &all);
    shape.origin = Point{all.left, all.top};
    shape.width = u16(std::max(0, all.right - all.left));
    shape.height = u16(std::max(0, all.bottom - all.top));
    shape.pixels.assign(size_t(shape.width) * shape.height, 0);
    for (TangramPiece* piece : pieces) {
        CopyPixels(piece, shape);
        for (const Point& v : piece->vertices) {
            const Point c{i16(v.x - all.left), i16(v.y - all.top)};
            // Touching pieces can share a corner, which is kept once, where it first appears.
            if (std::find(shape.corners.begin(), shape.corners.end(), c) == shape.corners.end()) {
                shape.corners.push_back(c);
            }
        }
    }
    return shape;
}
