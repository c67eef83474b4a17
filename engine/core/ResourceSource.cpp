/*
 * Forwards a resource request to the current source, or fails when none is set.
 */
#include "engine/core/ResourceSource.h"

ResourceSource* gResourceSource = nullptr;

i16 GetAppResource(u32 type, const char* name, void** data) {
    *data = nullptr;
    if (!gResourceSource) return kErrNoResourceLibrary;
    return gResourceSource->GetResource(type, name, data);
}
