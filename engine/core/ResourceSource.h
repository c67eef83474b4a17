#pragma once
// How the core's text readers and tables reach the application's resource manager,
// which lives in a library above the core. The manager implements this interface and
// makes itself the current source while it exists.
#include "engine/core/Types.h"

constexpr i16 kErrNoResourceLibrary = -10401;

class ResourceSource {
  public:
    virtual ~ResourceSource() = default;
    // On success data is the address of a resource block (engine/core/ResourceBlock.h)
    // that the caller gives back with ReleaseResource; on failure it is null.
    virtual i16 GetResource(u32 type, const char* name, void** data) = 0;
};

// The current source, or null while there is none.
extern ResourceSource* gResourceSource;

// GetResource of the current source; kErrNoResourceLibrary when there is none.
i16 GetAppResource(u32 type, const char* name, void** data);
