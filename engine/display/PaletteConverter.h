#pragma once
// The resource converter that turns ".pal" and ".act" files (raw red, green, blue
// triples without a header) into 'PALX' resources: one 4-byte entry {red, green,
// blue, 0} per whole triple. Registered for ('PALX', ".pal") and ('PALX', ".act").
#include "engine/core/Types.h"

class File;
class ResourceManager;

// The resource manager's converter form: -10205 for another type, -9999 for another
// extension; file and memory errors pass through with nothing left allocated.
i16 ConvertPaletteResource(u32 type, u32 extension, File* file, u32 offset, u32* size, void** data);

// Registers it for ('PALX', ".pal") and ('PALX', ".act"); the engine's start-up calls
// it right after making the manager, before the bitmap converters.
void RegisterPaletteConverters(ResourceManager& manager);
