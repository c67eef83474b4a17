/*
 * Turns one directory scan into a list of File objects. Both public functions run the same steps:
 * ReadFolder collects and sorts the names of one kind, the file listing drops names with the wrong
 * ending, and AppendFiles makes a File of each name left. Nothing is appended before the scan has
 * succeeded, so an error leaves the caller's list as it was and the count at 0.
 */
#include "engine/resources/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/UpperCase.h"
#include "platform/PathMap.h"

namespace {

// The extension code's characters, first character first, up to its first zero byte.
std::string Suffix(u32 extension) {
    // 0x2E646174 gives ".dat", and 0x2E680000 stops at its third byte and gives ".h". A code of 0
    // gives empty text, which every name ends with.
    std::string suffix;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = char((extension >> shift) & 0xFF);
        if (c == 0) break;
        suffix += c;
    }
    return suffix;
}

bool EndsWithFolded(const std::string& name, const std::string& suffix) {
    // Without this test the subtraction below would wrap for a name shorter than the suffix.
    if (name.size() < suffix.size()) return false;
    size_t at = name.size() - suffix.size();
    for (size_t i = 0; i < suffix.size(); ++i) {
        if (UpperCaseTable[u8(name[at + i])] != UpperCaseTable[u8(suffix[i])]) return false;
    }
    return true;
}

// The names in the folder that are folders (wantFolders) or plain files, sorted.
i16 ReadFolder(const char* folder, bool wantFolders, std::vector<std::string>& names) {
    // Empty text has to become "." because opendir refuses an empty path.
    std::string mapped = platform::MapPath(*folder ? folder : ".");
    DIR* dir = opendir(mapped.c_str());
    if (!dir) return kErrNoFolder;
    while (dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        std::string path = mapped;
        path.append("/").append(name);
        struct stat info;
        // stat follows links, so a link to a folder counts as a folder. A name that cannot be
        // examined, such as a dangling link, is skipped and does not fail the listing.
        if (stat(path.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode) == wantFolders) names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order. FolderResLib relies on this sort to decide which of two equal
    // names it keeps.
    std::sort(names.begin(), names.end());
    return 0;
}

void AppendFiles(const char* folder, const std::vector<std::string>& names, PtrList<File>& list, u32& count) {
    for (const std::string& name : names) {
        std::string path = folder;
        path.append(name);
        list.Append(new File(path.c_str()));
        ++count;
    }
}

}  // namespace

i16 ListFilesOfType(const char* folder, PtrList<File>& files, u32 extension, u32& count) {
    count = 0;
    std::vector<std::string> names;
    if (i16 error = ReadFolder(folder, false, names)) return error;
    std::string suffix = Suffix(extension);
    std::erase_if(names, [&](const std::string& n) { return !EndsWithFolded(n, suffix); });
    AppendFiles(folder, names, files, count);
    return 0;
}

i16 ListSubFolders(const char* folder, PtrList<File>& folders, u32& count) {
    count = 0;
    std::vector<std::string> names;
    if (i16 error = ReadFolder(folder, true, names)) return error;
    AppendFiles(folder, names, folders, count);
    return 0;
}
