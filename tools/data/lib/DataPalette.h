#pragma once
// A 256-colour ".act" palette as the recipes build it. Entry 0 is the hidden colour,
// entries 1 to 3 are left to the shade tables, and entry 254 holds a mark of the
// palette's own (from its name) so that no two palettes of the set are equal: the
// palette manager tells palettes apart by their colours.
#include <string>
#include <vector>

#include "engine/core/Types.h"

struct Rgb {
    u8 r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Between a and b, t from 0 to 1.
Rgb Mix(Rgb a, Rgb b, double t);

class DataPalette {
  public:
    explicit DataPalette(const std::string& name);

    const std::string& Name() const { return name_; }
    // Refuses (DataError) the indices reserved above.
    void Set(u8 index, Rgb colour);
    // count entries from `first`, from a to b.
    void Ramp(u8 first, u8 count, Rgb a, Rgb b);
    Rgb At(u8 index) const { return entries_[index]; }
    // The 768 bytes of the file: red, green, blue for each entry.
    std::vector<u8> ActBytes() const;

  private:
    std::string name_;
    Rgb entries_[256];
};

// Whether recipes may draw with the index: not 1 to 3 (shades) nor 254 (the mark).
bool IsDrawableIndex(u8 index);
