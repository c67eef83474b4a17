#pragma once
// Reproducible randomness for the recipes: every generator is seeded by the name of
// what it makes, so a resource's bytes never depend on what was made before it.
#include <string_view>

#include "engine/core/Types.h"

// FNV-1a over the name.
u32 SeedOf(std::string_view name);

// A small generator of its own (xorshift), independent of the program's shared one.
class SeededRandom {
  public:
    explicit SeededRandom(std::string_view name) : state_(SeedOf(name) | 1u) {}
    u32 Next();
    // A number in [low, high].
    i32 Between(i32 low, i32 high);
    // A number in [0, 1).
    double Unit();

  private:
    u32 state_;
};
