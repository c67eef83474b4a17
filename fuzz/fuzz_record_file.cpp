// Record files with arbitrary bytes: loading keeps the records before any fault, and
// saving them writes exactly those bytes again, which load whole into the same records.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/resources/FileErrors.h"
#include "game/framework/PrefsFile.h"
#include "game/framework/RecordFileSystem.h"

namespace {

// A folder of this process's own for the file under test, removed at exit.
struct ScratchFolder {
    ScratchFolder() {
        // Memory-backed when the system has such a folder: the files are rewritten for
        // every input.
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp && *tmp ? tmp : std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/vintrel-fuzz-records-XXXXXX";
        std::vector<char> text(pattern.begin(), pattern.end());
        text.push_back('\0');
        if (!mkdtemp(text.data())) std::abort();
        path = text.data();
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

const std::string& Folder() {
    static ScratchFolder folder;
    return folder.path;
}

std::vector<u8> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The format is what is fuzzed, not the disk: syncs are skipped so that each input
// takes microseconds rather than a disk's flush.
class UnsyncedFile : public File {
  public:
    using File::File;
    i16 Sync() override { return 0; }
};

class UnsyncedFiles : public RecordFileSystem {
  public:
    std::unique_ptr<File> MakeFile(const char* path) override { return std::make_unique<UnsyncedFile>(path); }
    i16 SyncFolderOf(const char*) override { return 0; }
};

bool SameRecords(const PrefsFile& a, const PrefsFile& b) {
    if (a.RecordCount() != b.RecordCount()) return false;
    for (u32 i = 0; i < a.RecordCount(); ++i) {
        const PrefsRecord* x = a.RecordAt(i);
        const PrefsRecord* y = b.RecordAt(i);
        if (x->GetKey() != y->GetKey() || x->GetSize() != y->GetSize()) return false;
        if (x->GetSize() && std::memcmp(x->GetData(), y->GetData(), x->GetSize()) != 0) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemAllocator allocator("Fuzz");
    gDefaultAllocator = &allocator;
    static UnsyncedFiles files;
    SetRecordFileSystem(&files);
    const std::string path = Folder() + "/Player.dat";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    {
        PrefsFile first(path.c_str());
        i16 loaded = first.Load();
        if (loaded != 0 && loaded != kErrShortTransfer) std::abort();
        if (first.Save(false) != 0) std::abort();
        std::vector<u8> saved = ReadAll(path);
        // A whole file saves as itself; a damaged one as its part before the fault.
        if (loaded == 0 ? saved.size() != size : saved.size() >= size) std::abort();
        if (!saved.empty() && std::memcmp(saved.data(), data, saved.size()) != 0) std::abort();

        PrefsFile second(path.c_str());
        if (second.Load() != 0 || !SameRecords(first, second)) std::abort();
    }
    return 0;
}
