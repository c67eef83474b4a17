/*
 * Builds a temporary folder holding edited copies of the two packed test files. The constructor
 * makes the folder, then Rebuild lists each file's entries, passes their bytes through the
 * caller's edit, and writes what is kept to a new file under the same name and version. The
 * destructor removes the folder. Made() must be checked before the folder is used, since a failure
 * in any checked step leaves it false. The free functions supply ready edits and entry bytes for
 * such a set.
 */
#include "tests/music/screen/EditedSet.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/ByteOrder.h"
#include "tests/data/DataSetFixture.h"
#include "tools/lib/PackedFileWriter.h"
#include "tools/lib/RleEncoder.h"
#include "tools/lib/TextTables.h"

namespace {

std::vector<u8> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

EditedSet::EditedSet(const Edit& edit, const std::vector<Added>& added) {
    char pattern[] = "/tmp/vintrel-set-XXXXXX";
    const char* made = mkdtemp(pattern);
    // With no folder made, folder_ stays empty and made_ false, which is also why the destructor
    // tests for an empty path before removing anything.
    if (!made) return;
    folder_ = made;
    // The second rebuild runs only if the first succeeded. The additions go to Demo.dat alone, so
    // DemoLang.dat gets an empty list.
    made_ = Rebuild("Demo.dat", edit, added) && Rebuild("DemoLang.dat", edit, {});
}

EditedSet::~EditedSet() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

bool EditedSet::Rebuild(const std::string& file, const Edit& edit, const std::vector<Added>& added) {
    const std::vector<u8> bytes = ReadFile(TestSetFolder() + "/" + file);
    u16 version = 0;
    std::vector<PackedListing> entries;
    std::string error;
    if (!ListPackedFile(bytes, version, entries, error)) return false;
    PackedFileWriter writer;
    for (const PackedListing& e : entries) {
        std::vector<u8> data(bytes.begin() + e.offset, bytes.begin() + e.offset + e.size);
        // The edit receives its own copy of the entry, so it may change or move it freely; nullopt
        // means the entry is skipped.
        std::optional<std::vector<u8>> kept = edit(e.type, e.name, std::move(data));
        if (kept && !writer.Add(e.type, e.name, std::move(*kept), error)) return false;
    }
    for (const Added& a : added) {
        if (!writer.Add(a.type, a.name, a.data, error)) return false;
    }
    const std::vector<u8> out = writer.Build(version);
    std::ofstream(folder_ + "/" + file, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return true;
}

EditedSet::Edit Without(const std::vector<std::string>& names) {
    // The names are captured by value because the returned edit outlives the caller's list.
    return [names](u32, const std::string& name, std::vector<u8> data) -> std::optional<std::vector<u8>> {
        if (std::find(names.begin(), names.end(), name) != names.end()) return std::nullopt;
        return data;
    };
}

std::vector<u8> PlainPicture(u32 width, u32 height, u8 colour) {
    return EncodeRleBitmapEntry(RlePicture{IndexImage(width, height, colour), {}}, RleEntryOptions{});
}

std::vector<u8> WithEmptyString(const std::vector<u8>& list, u32 index) {
    if (list.size() < 4) return list;
    const u32 count = LoadLE32(list.data());
    std::vector<std::string> strings;
    // The stored count is not enough by itself: the offset must also fit in the block. With 16
    // bytes and a count of 5, index 2 ends at 4 + 8 + 4 = 16 and is read, while index 3 would need
    // 20 and ends the loop.
    for (u32 i = 0; i < count && 4 + 4 * i + 4 <= list.size(); ++i) {
        const u32 at = LoadLE32(list.data() + 4 + 4 * i);
        if (at >= list.size()) break;
        // strnlen stops at the end of the block, so a last string without a terminator is still
        // read within bounds.
        strings.emplace_back(reinterpret_cast<const char*>(list.data() + at),
                             strnlen(reinterpret_cast<const char*>(list.data() + at), list.size() - at));
    }
    // An index past the last string read changes nothing, and the list is then rebuilt as it was.
    if (index < strings.size()) strings[index].clear();
    return BuildStringList(strings);
}
