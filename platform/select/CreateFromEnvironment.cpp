/*
 * Picks the platform from VINTREL_PLATFORM, with SDL when the variable is unset or empty. An
 * unknown name or a failed SDL start is reported on stderr and gives a null pointer, which the
 * caller has to check.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/CreateSdlPlatform.h"

namespace platform {

std::unique_ptr<Platform> CreateFromEnvironment() {
    const char* value = std::getenv("VINTREL_PLATFORM");
    const std::string_view name = value && *value ? value : "sdl";
    if (name == "headless") return std::make_unique<HeadlessPlatform>();
    if (name == "sdl") {
        std::string error;
        std::unique_ptr<Platform> sdl = CreateSdlPlatform(&error);
        if (!sdl) std::fprintf(stderr, "vintrel: the SDL video system cannot start: %s\n", error.c_str());
        return sdl;
    }
    // value cannot be null here, since an unset variable became "sdl" above and has already
    // returned.
    std::fprintf(stderr, "vintrel: VINTREL_PLATFORM must be \"headless\" or \"sdl\", not \"%s\"\n", value);
    return nullptr;
}

}  // namespace platform
