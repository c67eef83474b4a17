/*
 * Makes a temporary copy of the test set in which one file has been edited. The constructor links
 * the other file unchanged, and Rebuilt lists the chosen file's entries, passes each to the edit
 * callback and packs what is left under the same version. The destructor deletes the folder.
 */
#include "tests/data/EditedTestSet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/data/DataSetFixture.h"
#include "tools/lib/PackedFileWriter.h"

namespace {

constexpr const char* kSetFiles[] = {"Demo.dat", "DemoLang.dat"};

std::string TypeName(u32 code) {
    std::string name(4, ' ');
    // Highest byte first: 0x41424344 gives "ABCD".
    for (int i = 0; i < 4; ++i) name[std::size_t(i)] = char(code >> (24 - 8 * i));
    return name;
}

std::vector<u8> Rebuilt(const std::vector<u8>& file, const EditedTestSet::Edit& edit) {
    u16 version = 0;
    std::vector<PackedListing> entries;
    std::string error;
    EXPECT_TRUE(ListPackedFile(file, version, entries, error)) << error;
    PackedFileWriter writer;
    for (const PackedListing& entry : entries) {
        std::vector<u8> data(file.begin() + entry.offset, file.begin() + entry.offset + entry.size);
        // The callback may change the data in place, and false drops the entry.
        if (!edit(TypeName(entry.type), entry.name, data)) continue;
        EXPECT_TRUE(writer.Add(entry.type, entry.name, std::move(data), error)) << error;
    }
    return writer.Build(version);
}

}  // namespace

EditedTestSet::EditedTestSet(const char* fileName, const Edit& edit) {
    namespace fs = std::filesystem;
    // The process id keeps tests that run in parallel apart; a leftover folder of the same name is
    // cleared first.
    folder = (fs::temp_directory_path() / ("vintrel-set-" + std::to_string(::getpid()) + "-" + fileName)).string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : kSetFiles) {
        const fs::path from = fs::path(TestSetFolder()) / name;
        if (std::string(name) != fileName) {
            fs::create_symlink(from, fs::path(folder) / name);
            continue;
        }
        std::ifstream in(from, std::ios::binary);
        const std::vector<u8> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::vector<u8> out = Rebuilt(file, edit);
        std::ofstream(fs::path(folder) / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    }
}

// remove_all deletes the symbolic link itself, so the real set is untouched.
EditedTestSet::~EditedTestSet() { std::filesystem::remove_all(folder); }
