#pragma once
// The small plan of the current floor beside the view: the walls and object sides of
// every cell already seen, the stairs, dots on the main path already walked, the
// player's arrow and a dot where the main path starts. It is drawn from the maze's
// grid on every redraw and keeps no copy of the floor.
#include "engine/drawables/Sprite.h"

class AnimSprite;
class CaveMaze;

// Palette indices of the current colour table.
constexpr u8 kMapWallColour = 252;
constexpr u8 kMapObjectColour = 248;
constexpr u8 kMapPathColour = 242;
constexpr u8 kMapArrowColour = 245;
constexpr u8 kMapOriginColour = 161;

class CaveMap : public Sprite {
  public:
    // The maze is not owned; cell (x, y) is the square of cellSize at bounds' corner
    // plus (x, y) cells.
    CaveMap(CaveMaze& maze, u16 cellSize, const Rect& bounds, i16 layer);
    ~CaveMap() override;
    CaveMap(const CaveMap&) = delete;
    CaveMap& operator=(const CaveMap&) = delete;

    bool Draw(DrawPort* port, const Rect* area) override;

    CaveMaze& maze;
    u16 cellSize;
    AnimSprite* stairsSprite = nullptr;  // owned, drawn by the map itself

  private:
    Rect CellSquare(i16 x, i16 y) const;
    void DrawCell(DrawPort* port, const Rect* clip, i16 x, i16 y);
    void DrawSide(DrawPort* port, const Rect* clip, const Rect& sq, i16 dir, u8 code);
    void DrawStairs(DrawPort* port, const Rect* clip, i16 x, i16 y, i16 dir, u8 code);
    void DrawArrow(DrawPort* port, const Rect* clip);
    void DrawDot(DrawPort* port, const Rect* clip, const Rect& sq, u8 colour);
};
