/*
 * Keeps one process-wide Platform pointer without owning it; SetCurrent must install a platform
 * before Current is called.
 */
#include <cassert>

#include "platform/Platform.h"

namespace platform {

namespace {
Platform* gCurrent = nullptr;
}

Platform& Current() {
    assert(gCurrent && "no platform installed");
    return *gCurrent;
}

void SetCurrent(Platform* platform) { gCurrent = platform; }

bool HasCurrent() { return gCurrent != nullptr; }

}  // namespace platform
