/*
 * Walks a fixed table of system files and compares each one's version with a minimum, giving up at
 * the first that is absent or too old.
 */
#include "engine/display/DirectXVersions.h"

#include <string>

#include "engine/display/Display.h"
#include "platform/Platform.h"

namespace {

struct Component {
    const char* file;
    u64 minimum;
};
constexpr Component kComponents[] = {
    {"DDRAW.DLL", platform::MakeFileVersion(4, 6, 0, 318)},
    {"DSOUND.DLL", platform::MakeFileVersion(4, 5, 0, 165)},
    {"DSOUND.VXD", platform::MakeFileVersion(4, 5, 0, 165)},
    {"DDHELP.EXE", platform::MakeFileVersion(4, 6, 0, 318)},
};

}  // namespace

i16 CheckDirectXVersions() {
    platform::Platform& system = platform::Current();
    std::string folder = system.GetSystemDirectory();
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    for (const Component& c : kComponents) {
        const std::string path = folder + c.file;
        // Existence is tested first, so a version is asked only of a file that is there. A version
        // equal to the minimum passes.
        if (!system.FileExists(path) || system.GetFileVersion(path) < c.minimum) return kErrDisplayComponentVersion;
    }
    return 0;
}
