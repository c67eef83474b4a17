/*
 * Builds a set of frames from a resource block and draws the current one as part of a larger,
 * scalable picture. Each frame keeps its offset in unscaled pixels; RecomputeBounds joins the
 * frames into naturalRect, and SetBounds sets the scale as the wanted size over that natural size.
 * Drawing, hit testing and the offset methods convert through this scale, so code that changes an
 * offset or a frame's size must call RecomputeBounds afterwards.
 */
#include "engine/drawables/AnimatedImage.h"

#include <cmath>
#include <unordered_set>

#include "engine/core/ByteOrder.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "engine/display/Blitter.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/ImageSet.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/display/PaletteManager.h"
#include "engine/display/ResourceImage.h"
#include "engine/resources/BitmapHeader.h"

namespace {
constexpr u32 kHeaderSize = 24;
constexpr u32 kEntrySize = 8;

// Toward zero, and kept inside 16 bits (and NaN as 0) so that no value is undefined.
i16 Trunc16(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 32767.0) return 32767;
    if (v <= -32768.0) return -32768;
    return i16(std::trunc(v));
}

// Scaled back to the animation's own pixels; a zero scale (bounds of no width or no
// height) is taken as 1 rather than dividing by it.
double Unscale(double v, double scale) { return scale == 0.0 ? v : v / scale; }

// A size of 30 over a natural 20 gives 1.5; an empty picture takes 1 so that nothing is divided by
// zero.
double ScaleFor(i16 size, i16 natural) { return natural == 0 ? 1.0 : double(size) / double(natural); }

// Where a frame starts along one axis of the animation, counted as the scaled draw
// counts it: from the near edge, or for a mirrored (flipped) frame from the far one,
// so that the turned frame is drawn in its own place at every scale.
i16 SourceOffset(i16 offset, i32 frameSize, i32 naturalSize, bool turned) {
    // In a picture 20 wide, a frame 5 wide at 3 lies 20 - 3 - 5 = 12 pixels from the far edge.
    return turned ? i16(naturalSize - offset - frameSize) : offset;
}

// The frame pixel under position p of the bounds [lo, hi) along one axis, in the
// frame's own shown pixels; a turned frame is measured from the far edge, as it is
// drawn, so that it hits as the mirror image of the frame unturned. Rounded down, not
// toward zero: a point less than one pixel before the frame lies outside it.
i16 FramePosition(i32 p, i32 lo, i32 hi, double scale, i16 offset, i32 frameSize, i32 naturalSize, bool turned) {
    // At scale 2 with lo 100 and offset 4, p = 107 gives 3.5 - 4 = -0.5, which rounds down to -1
    // and misses; rounding toward zero would give 0 and hit. The scale must not be 0, which
    // HitTest ensures by refusing empty bounds.
    if (!turned) return Trunc16(std::floor((p - lo) / scale - offset));
    // hi is exclusive, hence hi - 1. For a frame 5 wide at 3 in bounds 100 to 120 at scale 1, p =
    // 103 gives 16 - 12 = 4, and so frame pixel 5 - 1 - 4 = 0.
    const double fromFarEdge = std::floor((hi - 1 - p) / scale - SourceOffset(offset, frameSize, naturalSize, true));
    return Trunc16(frameSize - 1 - fromFarEdge);
}
}  // namespace

AnimatedImage::AnimatedImage() = default;

AnimatedImage::AnimatedImage(ImageSet* set, u8 owned) : ownsAnimation(owned), animation(set) {
    if (!animation || !AllocateOffsets(animation->GetCount())) return;
    RecomputeBounds();
}

AnimatedImage::AnimatedImage(u32 type, const char* name) { LoadResource(type, name); }

AnimatedImage::~AnimatedImage() {
    // The frames were made over addresses inside block, so they go before it is released.
    if (ownsAnimation) delete animation;
    if (offsets) MemFree(offsets);
    if (block && ownsBlock) ReleaseResource(block);
}

void AnimatedImage::LoadResource(u32 type, const char* name) {
    void* loaded = nullptr;
    if (GetAppResource(type, name, &loaded) != 0 || !loaded) return;
    block = loaded;
    ownsBlock = 1;
    LoadFrames();
}

bool AnimatedImage::AllocateOffsets(u32 count) {
    if (count == 0) return true;
    offsets = static_cast<Point*>(AllocateDisplayMemory(count * u32(sizeof(Point))));
    if (!offsets) return false;
    for (u32 i = 0; i < count; ++i) offsets[i] = Point{0, 0};
    return true;
}

void AnimatedImage::LoadFrames() {
    u32 size = 0;
    // A second load is refused here, because it would replace the set and the offsets without
    // freeing them.
    if (!block || animation || GetResourceInfo(block, nullptr, nullptr, 0, &size) != 0 || size < kHeaderSize) return;
    u8* bytes = static_cast<u8*>(block);
    const u32 count = LoadLE32(bytes);
    // Summed in 64 bits: a count of 0x20000000 times 8 would wrap to 0 in 32 bits and pass. After
    // this test each entry read below lies inside the block.
    if (u64(kHeaderSize) + u64(count) * kEntrySize > size) return;
    const u32 poolOffset = LoadLE32(bytes + 16);
    const u32 poolSize = LoadLE32(bytes + 20);
    const u8* pool = poolSize ? bytes + poolOffset : nullptr;

    animation = new ImageSet(count);
    ownsAnimation = 1;
    if (!AllocateOffsets(count)) return;
    u32 paletteId = 0;
    bool first = true;
    for (u32 i = 0; i < count; ++i) {
        const u8* entry = bytes + kHeaderSize + i * kEntrySize;
        const u32 offset = LoadLE32(entry);
        const u32 frameSize = LoadLE32(entry + 4);
        // An offset of 0 marks a repeat, whose size field holds the index of the frame repeated.
        // That index must be below i, since only those slots have been handled by now.
        if (offset == 0) {
            // A repeat of an earlier frame, as that frame stands now.
            if (frameSize < i) {
                animation->SetImage(i, animation->GetImage(i32(frameSize)), 0);
                offsets[i] = offsets[frameSize];
            }
            continue;
        }
        BitmapHeader header{};
        if (frameSize == 0 || u64(offset) + frameSize > size || !ReadBitmapHeader(bytes + offset, frameSize, header)) {
            continue;
        }
        if (first) {
            firstFrameRight = header.right;
            firstFrameBottom = header.bottom;
            first = false;
        }
        offsets[i] = Point{header.left, header.top};
        if (header.paletteId != 0) paletteId = header.paletteId;
        animation->SetImage(i, MakeFrameImage(RleBlockExtent{bytes + offset, frameSize, pool, poolSize}), 1);
    }
    RecomputeBounds();
    placementX = i16(LoadLE16(bytes + 8));
    placementY = i16(LoadLE16(bytes + 10));
    MoveBy(placementX, placementY);
    if (paletteId != 0) {
        PaletteManager* palettes = DisplayPaletteManager();
        // Comes after the loop because SetPaletteSlot passes the slot to the frames that exist at
        // that moment; without a palette manager slot 0 is used.
        SetPaletteSlot(palettes ? palettes->FindPalette(paletteId) : 0);
    }
}

Image* AnimatedImage::MakeFrameImage(const RleBlockExtent& frame) {
    auto* header = static_cast<BitmapHeader*>(frame.block);
    if (header->format == kBitmapPlain) {
        const PixelBuffer pixels = ToPixelBuffer(*header);
        return new OffscreenBitmap(&pixels, header->drawFlags);
    }
    return new ResourceImage(frame);
}

Point* AnimatedImage::OffsetOf(i32 frame) {
    if (!animation || !offsets) return nullptr;
    const u32 index = frame < 0 ? animation->GetCurrentIndex() : u32(frame);
    return index < animation->GetCount() ? &offsets[index] : nullptr;
}

Image* AnimatedImage::FrameImage(i32 frame) {
    if (!animation) return nullptr;
    return frame < 0 ? animation->GetImage(-1) : animation->GetImage(frame);
}

void AnimatedImage::RecomputeBounds() {
    naturalRect = Rect{0, 0, 0, 0};
    const u32 count = GetFrameCount();
    for (u32 i = 0; i < count && offsets; ++i) {
        const Image* image = animation->GetImage(i32(i));
        if (!image) continue;
        const Point o = offsets[i];
        const Rect frame{o.x, o.y, i16(o.x + image->width), i16(o.y + image->height)};
        UnionRect(&naturalRect, &frame, &naturalRect);
    }
    const i16 left = bounds.left;
    const i16 top = bounds.top;
    // The old left and top stay the origin, and each edge is scaled and truncated separately: a
    // natural 0 to 15 at scale 1.5 from left 10 gives 10 to 32.
    bounds = Rect{i16(left + Trunc16(naturalRect.left * scaleX)), i16(top + Trunc16(naturalRect.top * scaleY)),
                  i16(left + Trunc16(naturalRect.right * scaleX)), i16(top + Trunc16(naturalRect.bottom * scaleY))};
}

void AnimatedImage::SetBounds(const Rect& r) {
    const Rect wanted = r;
    // The natural size, not the present bounds, is the base, so repeated resizing does not pile up
    // rounding: 60 over a natural 40 gives 1.5 whatever went before.
    scaleX = ScaleFor(i16(wanted.right - wanted.left), i16(naturalRect.right - naturalRect.left));
    scaleY = ScaleFor(i16(wanted.bottom - wanted.top), i16(naturalRect.bottom - naturalRect.top));
    bounds = wanted;
}

u32 AnimatedImage::GetFrameCount() { return animation ? animation->GetCount() : 0; }

u32 AnimatedImage::GetFrame() { return animation ? animation->GetCurrentIndex() : 0; }

void AnimatedImage::SetFrame(u32 frame) {
    if (animation) animation->Select(frame);
}

void AnimatedImage::NextFrame() {
    if (animation) animation->Next();
}

void AnimatedImage::PreviousFrame() {
    if (animation) animation->Previous();
}

Point* AnimatedImage::GetFrameOffset(Point* out, i32 frame) {
    const Point* o = OffsetOf(frame);
    *out = o ? Point{Trunc16(o->x * scaleX), Trunc16(o->y * scaleY)} : Point{0, 0};
    return out;
}

void AnimatedImage::SetFrameOffset(u32 frame, i16 x, i16 y) {
    // x and y are in scaled pixels and stored unscaled: 10 at scale 2 is kept as 5, which
    // GetFrameOffset turns back into 10.
    Point* o = OffsetOf(i32(frame));
    if (!o) return;
    *o = Point{Trunc16(Unscale(x, scaleX)), Trunc16(Unscale(y, scaleY))};
    RecomputeBounds();
}

void AnimatedImage::OffsetFrame(u32 frame, i16 dx, i16 dy) {
    // The unscaled step is truncated together with the sum, so small steps can vanish: offset 3
    // moved by 1 at scale 2 is 3.5 and stays 3.
    Point* o = OffsetOf(i32(frame));
    if (!o) return;
    *o = Point{Trunc16(o->x + Unscale(dx, scaleX)), Trunc16(o->y + Unscale(dy, scaleY))};
    RecomputeBounds();
}

// The result points to the one frameRect, which the next call overwrites; copy it to keep it, as
// Draw does. A missing frame gives an empty rectangle.
Rect* AnimatedImage::GetFrameRect(i32 frame) {
    Point offset;
    GetFrameOffset(&offset, frame);
    const i16 left = i16(bounds.left + offset.x);
    const i16 top = i16(bounds.top + offset.y);
    const Image* image = FrameImage(frame);
    if (!image) {
        frameRect = Rect{left, top, left, top};
    } else {
        frameRect =
            Rect{left, top, i16(left + Trunc16(image->width * scaleX)), i16(top + Trunc16(image->height * scaleY))};
    }
    return &frameRect;
}

bool AnimatedImage::HitTest(const Point* p) {
    if (!animation || IsEmptyRect(bounds) || !PointInRect(p, &bounds)) return false;
    const Point* o = OffsetOf(-1);
    const Image* frame = FrameImage(-1);
    if (!o || !frame) return false;
    const Point inFrame{FramePosition(p->x, bounds.left, bounds.right, scaleX, o->x, frame->width,
                                      naturalRect.right - naturalRect.left, (frame->flags & kImageMirrored) != 0),
                        FramePosition(p->y, bounds.top, bounds.bottom, scaleY, o->y, frame->height,
                                      naturalRect.bottom - naturalRect.top, (frame->flags & kImageFlipped) != 0)};
    return animation->Contains(&inFrame);
}

void AnimatedImage::SetPaletteSlot(u32 slot) {
    paletteSlot = slot;
    const u32 count = GetFrameCount();
    for (u32 i = 0; i < count; ++i) {
        if (Image* image = animation->GetImage(i32(i))) image->SetPaletteSlot(slot);
    }
}

bool AnimatedImage::Draw(DrawPort* port, const Rect* area) {
    const Point* offset = OffsetOf(-1);
    const Image* frame = FrameImage(-1);
    if (!animation || !offset || !frame || IsEmptyRect(bounds)) return true;
    animation->SetPaletteSlot(paletteSlot);
    const Rect dest = *GetFrameRect(-1);
    const i32 naturalWidth = naturalRect.right - naturalRect.left;
    const i32 naturalHeight = naturalRect.bottom - naturalRect.top;
    // The whole picture at natural size, so that extent over source extent is the scale: bounds 60
    // wide over a natural 40 advance the source by 40/60 of a pixel for each destination pixel.
    // The source offset then leads from the picture's columns to the frame's own.
    const Rect sourceExtent{bounds.left, bounds.top, i16(bounds.left + naturalWidth), i16(bounds.top + naturalHeight)};
    const Point sourceOffset{
        SourceOffset(offset->x, frame->width, naturalWidth, (frame->flags & kImageMirrored) != 0),
        SourceOffset(offset->y, frame->height, naturalHeight, (frame->flags & kImageFlipped) != 0)};
    return animation->DrawScaled(port, &dest, area, &bounds, &sourceExtent, &sourceOffset);
}

void AnimatedImage::SetFrameBlitter(Blitter* blitter) {
    if (!animation) return;
    animation->Image::SetBlitter(blitter);
    // A blitter reads one kind of pixels: a frame of the other kind (plain rows among
    // run-length ones, say) keeps its own rather than being misread.
    const u32 count = GetFrameCount();
    for (u32 i = 0; i < count; ++i) {
        Image* frame = animation->GetImage(i32(i));
        if (frame && (!blitter || blitter->GetKind() == frame->GetKind())) frame->SetBlitter(blitter);
    }
}

void AnimatedImage::SetFrameBlitterNumber(u32 number) { SetFrameBlitter(GetBlitter(number)); }

void AnimatedImage::Mirror() {
    const u32 count = GetFrameCount();
    if (count == 0 || !offsets) return;
    // A repeated frame shares its image with the frame it repeats: each image turns once.
    std::unordered_set<Image*> turned;
    for (u32 i = 0; i < count; ++i) {
        Image* image = animation->GetImage(i32(i));
        if (image && turned.insert(image).second) image->flags ^= kImageMirrored;
    }
    const i16 left = bounds.left;
    const i16 bottom = bounds.bottom;
    const i32 centre = left + (bounds.right - left) / 2;
    // Taken before the loop, because OffsetFrame recomputes the bounds at each call. The halving
    // rounds down: 10 to 31 gives centre 20 and width 20.
    const i32 width = 2 * centre - 2 * left;
    for (u32 i = 0; i < count; ++i) {
        const Image* image = animation->GetImage(i32(i));
        if (!image) continue;
        Point scaled;
        GetFrameOffset(&scaled, i32(i));
        // At scale 1, a frame 5 wide at 3 in a width of 20 moves by 20 - 8 - 3 = 9, to 12, its
        // mirrored place. Repeats share an image but have offsets of their own, so each is moved.
        OffsetFrame(i, i16(width - (scaled.x + image->width) - scaled.x), 0);
    }
    RecomputeBounds();
    // The new offsets can shift the recomputed rectangle, so it is moved back to the old left and
    // bottom edges.
    MoveBy(i16(left - bounds.left), i16(bottom - bounds.bottom));
}
