#include "platform/PathMap.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform {

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The entry of `folder` whose name equals `name` but for case; the alphabetically first
// one when several do, so the answer does not depend on the order of the directory.
std::string FindIgnoringCase(const std::string& folder, std::string_view name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string best;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view candidate = entry->d_name;
        if (SameIgnoringCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
    }
    ::closedir(dir);
    return best;
}

std::vector<std::string_view> SplitComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace

std::string MapPath(std::string_view path) {
    const bool absolute = !path.empty() && (path.front() == '/' || path.front() == '\\');
    std::string result = absolute ? "/" : "";
    // Once a component is missing, nothing below it can exist: the rest is kept as written.
    bool searching = true;
    for (std::string_view part : SplitComponents(path)) {
        const std::string folder = result;
        if (!result.empty() && result.back() != '/') result += '/';
        std::string candidate = result + std::string(part);
        if (searching && part != "." && part != ".." && !Exists(candidate)) {
            std::string match = FindIgnoringCase(folder, part);
            if (match.empty()) {
                searching = false;
            } else {
                candidate = result + match;
            }
        }
        result = std::move(candidate);
    }
    return result;
}

}  // namespace platform
