/*
 * Builds a puzzle's target from a picture and a list of corner points, then answers where a piece
 * snaps, whether it fits and whether the shape is covered. Both constructors end in Build, which
 * sets the origin, the points and the mask that the other methods read. Placing tests the piece's
 * pixels against the mask and then adds one under each. Removing subtracts at the piece's current
 * position, so a piece must be removed before it is moved or turned.
 */
#include "game/puzzle/model/PuzzleOutline.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "engine/display/PixelFormat.h"
#include "engine/display/ResourceImage.h"
#include "engine/resources/ResourceManager.h"
#include "game/puzzle/model/OutlinePoints.h"
#include "game/puzzle/model/TangramPiece.h"

namespace {

constexpr u32 kPictureType = FourCC("BMPC");
constexpr i16 kScreenWidth = 640;
constexpr i16 kScreenHeight = 480;
// How near a corner must come to a point for the pair to offer a snap.
constexpr i32 kSnapReach = 10;

// FindResource reports success as 0. Without an application or a resource manager the answer is
// false, which sends PictureName to the plain name.
bool ResourceExists(u32 type, const char* name) {
    ResourceManager* resources = gApplication ? gApplication->resources : nullptr;
    u32 size = 0;
    return resources && resources->FindResource(type, name, size) == 0;
}

bool Contains(const std::vector<Point>& points, Point p) {
    for (const Point& q : points) {
        if (q == p) return true;
    }
    return false;
}

// Locked pixels of a bitmap for one scope; null pixels when the lock fails.
class LockedPixels {
  public:
    explicit LockedPixels(Bitmap* bitmap) : bitmap_(bitmap) {
        // A failed lock also clears bitmap_, so the destructor unlocks only what was really
        // locked.
        if (bitmap_ && !bitmap_->Lock(&pixels, &rowBytes)) bitmap_ = nullptr;
        if (!bitmap_) pixels = nullptr;
    }
    ~LockedPixels() {
        if (bitmap_) bitmap_->Unlock();
    }
    LockedPixels(const LockedPixels&) = delete;
    LockedPixels& operator=(const LockedPixels&) = delete;

    u8* Row(i32 y) const { return pixels + std::ptrdiff_t(y) * rowBytes; }

    u8* pixels = nullptr;
    i32 rowBytes = 0;

  private:
    Bitmap* bitmap_;
};

}  // namespace

// Base "abc" at level 1 gives "abc2_o.bmc" if that resource exists, else "abc_o.bmc", which is
// returned without being looked up.
String PuzzleOutline::PictureName(const char* base, i16 level) {
    if (level >= 0 && level <= 2) {
        String variant(base);
        variant.AppendChar(char('1' + level));
        variant.Append("_o.bmc");
        if (ResourceExists(kPictureType, variant.CStr())) return variant;
    }
    String plain(base);
    plain.Append("_o.bmc");
    return plain;
}

PuzzleOutline::PuzzleOutline(const char* base, i16 level) : name(base) {
    picture = std::make_unique<ResourceImage>(kPictureType, PictureName(base, level).CStr());
    String pointsName(base);
    pointsName.Append(".pts");
    void* block = nullptr;
    u32 size = 0;
    // The size is asked for only after a successful load; either failure hands Build a size of 0.
    if (GetAppResource(kOutlinePointsType, pointsName.CStr(), &block) != 0 ||
        GetResourceInfo(block, nullptr, nullptr, 0, &size) != 0) {
        size = 0;
    }
    Build(static_cast<const u8*>(block), size);
    // Released only after Build, which reads the points straight from this block.
    ReleaseResource(block);
}

PuzzleOutline::PuzzleOutline(std::unique_ptr<Image> p, const u8* pointData, u32 pointsSize) : picture(std::move(p)) {
    Build(pointData, pointsSize);
}

PuzzleOutline::~PuzzleOutline() = default;

void PuzzleOutline::Build(const u8* pointData, u32 pointsSize) {
    const u16 w = PictureWidth();
    const u16 h = PictureHeight();
    // A 400 by 300 picture gets origin (120, 90). This has to be set before the points are read,
    // because they are read relative to it.
    origin = Point{i16((kScreenWidth - w) / 2), i16((kScreenHeight - h) / 2)};
    points = ReadOutlinePoints(pointData, pointsSize, origin);
    const Rect whole{0, 0, i16(w), i16(h)};
    mask = std::make_unique<OffscreenBitmap>(picture.get(), &whole, kImageTransparent);
    {
        LockedPixels m(mask.get());
        for (i32 y = 0; m.pixels && y < h; ++y) {
            u8* row = m.Row(y);
            // Each non-zero colour index becomes 1, so that from here on a cell's value counts the
            // pieces over it.
            for (i32 x = 0; x < w; ++x) row[x] = row[x] != 0 ? 1 : 0;
        }
    }
    // The picture plus equal margins: 640 by 480 for even sizes, while a width of 401 gives origin
    // 119 and a right edge of 639.
    bounds = Rect{0, 0, i16(w + 2 * origin.x), i16(h + 2 * origin.y)};
}

bool PuzzleOutline::HitTest(const Point* p) {
    if (!picture) return false;
    const Point at{i16(p->x - origin.x), i16(p->y - origin.y)};
    return picture->Contains(&at);
}

bool PuzzleOutline::Draw(DrawPort* port, const Rect* area) {
    if (!picture) return true;
    return picture->Draw(port, i16(bounds.left + origin.x), i16(bounds.top + origin.y), area);
}

bool PuzzleOutline::LiesWithinBounds(TangramPiece* piece) const {
    Rect common;
    const Rect* b = piece->GetBounds();
    return IntersectRect(b, &bounds, &common) && common == *b;
}

// Visits the mask cells under the piece's non-zero pixels. kTest changes nothing and fails at the
// first cell off the outline; a piece whose bounds leave the picture's rectangle fails in each
// mode before a cell is touched.
bool PuzzleOutline::ApplyStamp(TangramPiece* piece, Stamp mode) {
    const i32 w = PictureWidth();
    const i32 h = PictureHeight();
    const Rect* b = piece->GetBounds();
    if (b->left < origin.x || b->top < origin.y || b->right > origin.x + w || b->bottom > origin.y + h) return false;
    if (!piece->image) return true;
    Point at;
    piece->GetImageOrigin(&at);
    const i32 left = at.x - origin.x;
    const i32 top = at.y - origin.y;
    LockedPixels m(mask.get());
    LockedPixels image(piece->image.get());
    if (!m.pixels || !image.pixels) return true;
    // A turned piece's square image reaches past its bounds: only the part over the
    // mask is visited.
    const i32 side = piece->image->width;
    // With left -5, an image 80 wide and a picture 400 wide, x runs from 5 to 79, which is mask
    // columns 0 to 74.
    const i32 firstX = std::max(0, -left), lastX = std::min(side, w - left);
    const i32 firstY = std::max(0, -top), lastY = std::min(i32(piece->image->height), h - top);
    for (i32 y = firstY; y < lastY; ++y) {
        const u8* from = image.Row(y);
        // This pointer may lie before the row when left is negative; starting x at firstX brings
        // the index back to column 0 or later.
        u8* under = m.Row(top + y) + left;
        for (i32 x = firstX; x < lastX; ++x) {
            if (from[x] == 0) continue;
            u8& cell = under[x];
            if (mode == Stamp::kTest && cell == 0) return false;
            if (mode == Stamp::kAdd) ++cell;
            if (mode == Stamp::kSubtract && cell != 0) --cell;
        }
    }
    return true;
}

void PuzzleOutline::PlacePiece(TangramPiece* piece) {
    if (piece->placed || !LiesWithinBounds(piece)) return;
    // The whole piece is tested before the first add, so a refused piece leaves the mask as it
    // was.
    if (!ApplyStamp(piece, Stamp::kTest)) return;
    ApplyStamp(piece, Stamp::kAdd);
    piece->placed = true;
}

void PuzzleOutline::RemovePiece(TangramPiece* piece) {
    if (!piece->placed) return;
    piece->placed = false;
    ApplyStamp(piece, Stamp::kSubtract);
}

bool PuzzleOutline::IsSolved() const {
    LockedPixels m(mask.get());
    for (i32 y = 0; m.pixels && y < PictureHeight(); ++y) {
        const u8* row = m.Row(y);
        for (i32 x = 0; x < PictureWidth(); ++x) {
            // Cells at 0 are off the outline and cells from 2 up are covered, so a single 1
            // settles it.
            if (row[x] == 1) return false;
        }
    }
    return true;
}

std::vector<u8> PuzzleOutline::MaskBytes() const {
    std::vector<u8> bytes;
    LockedPixels m(mask.get());
    for (i32 y = 0; m.pixels && y < PictureHeight(); ++y)
        bytes.insert(bytes.end(), m.Row(y), m.Row(y) + PictureWidth());
    return bytes;
}

// Tries each corner and point pair closer than the reach as a candidate offset, then counts how
// many corners that offset puts exactly on points. Corner (100, 100) and point (104, 97) give the
// offset (4, -3).
bool PuzzleOutline::FindSnap(TangramPiece* piece, Point* offset) const {
    if (!LiesWithinBounds(piece)) return false;
    // The pair that gave the offset already counts as one, so starting at 2 demands a second
    // matching corner.
    u32 best = 2;
    bool found = false;
    Point chosen;
    for (const Point& v : piece->vertices) {
        for (const Point& p : points) {
            const i32 dx = p.x - v.x;
            const i32 dy = p.y - v.y;
            if (dx <= -kSnapReach || dx >= kSnapReach || dy <= -kSnapReach || dy >= kSnapReach) continue;
            u32 count = 0;
            for (const Point& w : piece->vertices) {
                count += Contains(points, Point{i16(w.x + dx), i16(w.y + dy)}) ? 1 : 0;
            }
            // Accepting an equal count is what lets the last of a tie win.
            if (count >= best) {
                best = count;
                found = true;
                chosen = Point{i16(dx), i16(dy)};
            }
        }
    }
    if (found) *offset = chosen;
    return found;
}
