#pragma once
// Result codes of resource libraries, converters and the resource manager; the block
// and manager codes the core also needs come from its headers:
// kErrNotResourceBlock (-10204) and kErrNoResourceLibrary (-10401).
#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "engine/core/Types.h"

constexpr i16 kErrResourceNotFound = -10200;
constexpr i16 kErrBufferTooSmall = -10202;
constexpr i16 kErrDirectoryCorrupt = -10203;
constexpr i16 kErrFormatUnknown = -10205;  // a converter cannot read the entry
constexpr i16 kErrLibraryNotAdded = -10400;
