#pragma once
// The process-wide registry of shared blitters under small numbers, in registration
// order. Images pick theirs from here by number.
#include "engine/core/Types.h"

class Blitter;

// Numbers of the standard blitters.
enum BlitterNumber : u32 {
    kBlitter8 = 0,
    kBlitter8Keyed = 1,
    kBlitter16 = 2,
    kBlitter16Keyed = 3,
    kBlitter16From565 = 4,
    kBlitterRle = 20,
    kBlitterRleBlended = 21,
    kBlitterRleRemap = 10000,
};

// Replaces the blitter of an existing entry (deleting the old one when the entry owned
// it and it differs), or appends a new entry.
void RegisterBlitter(u32 number, Blitter* blitter, u8 owned);
// Removes the first entry of the number, deleting its blitter when owned.
void UnregisterBlitter(u32 number);
// The blitter of the first entry with the number, or null.
Blitter* GetBlitter(u32 number);
// Removes every entry, deleting the owned blitters.
void ClearBlitters();
