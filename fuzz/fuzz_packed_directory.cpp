// Packed resource files with arbitrary bytes: opening must either refuse them or give
// a library whose every lookup stays inside what it read.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/core/MemAllocator.h"
#include "engine/resources/PackedDirectory.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"

namespace {

MemAllocator* Allocator() {
    static MemAllocator allocator("Fuzz");
    gDefaultAllocator = &allocator;
    return &allocator;
}

const std::string& ScratchPath() {
    static const std::string path = "/tmp/fuzz_packed_directory_" + std::to_string(getpid()) + ".dat";
    return path;
}

bool WriteScratch(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(ScratchPath().c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// Reads every listed entry back through the manager, raw, and probes a few names that
// are not there.
void Exercise(PackedResFile& library) {
    ResourceManager manager;
    if (manager.AddLibrary(&library) != 0) return;
    TypeList types([](const u32& a, const u32& b) { return a < b; });
    library.GetResourceTypeList(types);
    for (auto* t = types.First(); t != types.Head(); t = t->next) {
        NameList names([](const String&, const String&) { return true; });
        library.GetResourceNameList(t->item, names);
        for (auto* n = names.First(); n != names.Head(); n = n->next) {
            void* block = nullptr;
            if (manager.GetResource(t->item, n->item.CStr(), &block) == 0) ReleaseResource(block);
            File* file = nullptr;
            u32 offset = 0;
            if (manager.OpenResource(t->item, n->item.CStr(), file, offset) == 0) manager.CloseResource(file);
        }
        u32 size = 0;
        manager.FindResource(t->item, "", size);
        manager.HasResource(t->item, "a.b");
    }
    manager.RemoveLibrary(&library);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Allocator();
    // The directory rules on their own, as if the input were a whole directory.
    if (size >= PackedDirectory::kHeaderSize && size < 0xFFFFFFFFu) {
        std::vector<u8> copy(data, data + size);
        StoreLE32(copy.data() + 2, u32(size));
        if (PackedDirectory::Validate(copy.data(), u32(size), u32(size)) == 0) {
            PackedDirectory dir(copy.data(), u32(size));
            PackedDirectory::Entry entry;
            dir.ForEachType([&](u32 type) { dir.Find(type, "x", entry); });
        }
    }
    // And through the library, as the program opens its data files.
    if (!WriteScratch(data, size)) return 0;
    {
        PackedResFile library(ScratchPath().c_str());
        Exercise(library);
    }
    unlink(ScratchPath().c_str());
    return 0;
}
