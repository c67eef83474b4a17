#pragma once
// The target shape of one puzzle: the outline picture centred on the 640 x 480
// screen, the corner points the pieces snap to, and a coverage mask of the picture
// (0 not outline, 1 outline uncovered, 1 + k covered by k placed pieces) that always
// equals the start mask plus the coverage of the placed pieces.
#include <memory>
#include <vector>

#include "engine/core/String.h"
#include "engine/display/Image.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/Drawable.h"

class TangramPiece;

class PuzzleOutline : public Drawable {
  public:
    // The picture is the name with the level's digit (1 to 3 for levels 0 to 2) and
    // "_o.bmc" when that exists, else the name with "_o.bmc"; the points are the name
    // with ".pts". A missing picture is 0 by 0: nothing is drawn or hit, and the
    // outline counts as solved. Missing points snap nothing.
    PuzzleOutline(const char* name, i16 level);
    // An outline over a picture already made and a stored point list.
    PuzzleOutline(std::unique_ptr<Image> picture, const u8* points, u32 pointsSize);
    ~PuzzleOutline() override;

    bool HitTest(const Point* p) override;
    bool Draw(DrawPort* port, const Rect* area) override;

    // The offset that puts at least two corners of the piece on points, the most
    // corners winning and the last of a tie; false (offset untouched) when none.
    bool FindSnap(TangramPiece* piece, Point* offset) const;
    // Places a piece that lies inside the picture's rectangle with all its pixels on
    // the outline (placed pieces may overlap).
    void PlacePiece(TangramPiece* piece);
    void RemovePiece(TangramPiece* piece);
    // No outline pixel is left uncovered.
    bool IsSolved() const;
    // The mask's bytes row by row, without the row padding.
    std::vector<u8> MaskBytes() const;

    // The picture's name as chosen for the level.
    static String PictureName(const char* name, i16 level);

    String name;
    std::unique_ptr<Image> picture;
    std::unique_ptr<OffscreenBitmap> mask;
    std::vector<Point> points;
    Point origin;  // the picture's top-left pixel on screen

  private:
    enum class Stamp { kTest, kAdd, kSubtract };
    void Build(const u8* pointData, u32 pointsSize);
    bool ApplyStamp(TangramPiece* piece, Stamp mode);
    bool LiesWithinBounds(TangramPiece* piece) const;
    u16 PictureWidth() const { return picture ? picture->width : 0; }
    u16 PictureHeight() const { return picture ? picture->height : 0; }
};
