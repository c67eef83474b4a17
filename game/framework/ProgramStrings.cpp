/*
 * Answers the program's fixed texts by id and works out where its data folder is. LoadStringA
 * serves both through one call: the folder's id goes to ProgramDataFolder, other ids to the
 * compiled-in table. The folder is worked out anew at each call, so a changed setting shows in the
 * next one.
 */
#include "game/framework/ProgramStrings.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "game/framework/AppSettings.h"

namespace {

// On Linux /proc/self/exe links to the running program's file, so the result does not depend on
// the working directory. If the link cannot be read, "." makes it the working directory after all.
std::string ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

const char* FixedString(u16 id) {
    switch (id) {
        case kStringFilesMissing:
            return "Vintrel cannot continue because it cannot open some necessary files.";
        case kStringNoSound:
            return "Vintrel is unable to initialize the sound system.  Please check your sound card and settings, "
                   "then try again.";
        case kStringTooFewColours:
            return "Vintrel requires your desktop to be in 16 bit color mode in order to begin play. Please change "
                   "your display to 16 bit color mode or higher then try again.";
        case kStringErrorTitle:
            return "Vintrel Error";
        case kStringDirectXMissing:
            return "Vintrel requires DirectX 6.1 to be properly installed in order to run. ";
        case kStringGraphicsFailure:
            return "Vintrel has experienced an unknown graphics failure and cannot continue.";
        case kStringNoDisplayMode:
            return "Vintrel is unable to set your monitor to 640x480 thousands of colors.  Please change your "
                   "resolution to this setting and try again.";
        default:
            // Empty rather than null, since LoadStringA builds a std::string from the result.
            return "";
    }
}

}  // namespace

std::string ProgramDataFolder() {
    const std::string& chosen = GetAppSettings().dataFolder;
    if (!chosen.empty()) return chosen;
    return ExecutableFolder() + "/Data";
}

u32 LoadStringA(u16 id, char* buffer, u32 size) {
    // A size of 0 must leave here: size - 1 below would wrap round and the terminator would have
    // no room.
    if (!buffer || size == 0) return 0;
    const std::string text = id == kStringDataFolder ? ProgramDataFolder() : std::string(FixedString(id));
    // With a size of 8, "Vintrel Error" is cut to its first 7 characters, the zero takes the
    // eighth byte and the answer is 7.
    const u32 length = u32(std::min<size_t>(text.size(), size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length;
}
