#pragma once
// Makes the SDL backend without its users seeing SDL's headers.
#include <memory>
#include <string>

#include "platform/Platform.h"

namespace platform {

// Options from the environment (VINTREL_WINDOWED, VINTREL_RGB555); null, with the
// reason in *error, when SDL's video cannot start.
std::unique_ptr<Platform> CreateSdlPlatform(std::string* error);

}  // namespace platform
