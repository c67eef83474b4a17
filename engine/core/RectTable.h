#pragma once
// Rectangles from a "RECT" resource: consecutive 8-byte little-endian records
// {left, top, right, bottom}; a partial record at the end is ignored.
#include <memory>

#include "engine/core/Geometry.h"
#include "engine/core/Types.h"

class RectTable {
  public:
    // Loads and copies the resource, then releases it at once; a missing resource
    // gives an empty table.
    explicit RectTable(const char* name);
    virtual ~RectTable() = default;

    // Rectangle index when below Count(), otherwise rectangle 0; null when empty.
    const Rect* GetRect(u32 index) const;
    u32 Count() const { return count_; }

  private:
    u32 count_ = 0;
    std::unique_ptr<Rect[]> rects_;
};
