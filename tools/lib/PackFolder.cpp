/*
 * Walks a source folder two levels deep in sorted order and hands the bytes of each file to a
 * PackedFileWriter. PackFolder picks the subfolders and PackType adds the files of one of them
 * under its folder name. The first problem ends the walk with a message in error, and entries
 * added before it stay in the writer.
 */
#include "tools/lib/PackFolder.h"

#include <algorithm>
#include <filesystem>

#include "engine/resources/CodePage.h"

namespace fs = std::filesystem;

namespace {

// Directory iteration has no fixed order, so the sort makes equal trees pack alike. On failure ec
// is set and the list holds what was read until then.
std::vector<fs::path> SortedChildren(const fs::path& folder, std::error_code& ec) {
    std::vector<fs::path> children;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) children.push_back(it->path());
    std::sort(children.begin(), children.end());
    return children;
}

bool PackType(const fs::path& folder, PackedFileWriter& writer, std::string& error) {
    std::string type = folder.filename().string();
    if (type.size() != 4) {
        error = "type folder \"" + type + "\" is not four bytes";
        return false;
    }
    std::error_code ec;
    for (const fs::path& file : SortedChildren(folder, ec)) {
        std::string shown = type + "/" + file.filename().string();
        if (!fs::is_regular_file(file)) {
            error = shown + " is not a plain file";
            return false;
        }
        std::string name;
        if (!Utf8ToCp1252(file.filename().string(), name)) {
            error = shown + ": the name has no code-page-1252 form";
            return false;
        }
        std::vector<u8> data;
        std::string problem;
        if (!ReadWholeFile(file.string(), data, error)) return false;
        // Add writes its text to problem so that the message can be prefixed with the type and
        // name.
        if (!writer.Add(type, name, std::move(data), problem)) {
            error = shown + ": " + problem;
            return false;
        }
    }
    if (ec) error = folder.string() + ": " + ec.message();
    return !ec;
}

}  // namespace

bool PackFolder(const std::string& source, PackedFileWriter& writer, std::string& error) {
    std::error_code ec;
    std::vector<fs::path> children = SortedChildren(source, ec);
    if (ec) {
        error = source + ": " + ec.message();
        return false;
    }
    for (const fs::path& child : children) {
        if (fs::is_directory(child) && !PackType(child, writer, error)) return false;
    }
    return true;
}
