#pragma once
// The program's own string table, compiled in: the data folder's name and the texts
// of the start-up's error messages. Everything else the program says comes from the
// data files.
#include <string>

#include "engine/core/Types.h"

enum ProgramString : u16 {
    kStringDataFolder = 2,
    kStringFilesMissing = 4,
    kStringNoSound = 6,
    kStringTooFewColours = 7,
    kStringErrorTitle = 8,
    kStringDirectXMissing = 11,
    kStringGraphicsFailure = 12,
    kStringNoDisplayMode = 13,
};

// Copies string id into the buffer, cut to size - 1 characters and terminated; answers
// the characters copied, 0 for a string the table does not hold (an empty text).
u32 LoadStringA(u16 id, char* buffer, u32 size);

// The data folder: the settings' one when set, else "Data" beside the executable.
std::string ProgramDataFolder();
