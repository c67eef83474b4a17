/*
 * Answers resource requests by asking the enabled libraries in the order they were added, stopping
 * at the first that returns 0. A fetch looks the entry up, picks a converter by type and
 * extension, produces a raw or converted block and only then fills in its header. The resource
 * lookups report their final result once, while the search and loading steps beneath them report
 * nothing.
 */
#include "engine/resources/ResourceManager.h"

#include "engine/core/LookupObserver.h"
#include "engine/resources/LibraryErrors.h"

namespace {
constexpr i16 kErrGeneral = -9999;
}

ResourceManager::ResourceManager() : previousSource_(gResourceSource) { gResourceSource = this; }

// The global source is put back only while it still points here, so a source installed later stays
// current. Close results are dropped because a destructor cannot return them.
ResourceManager::~ResourceManager() {
    for (auto* n = libraries_.First(); n != libraries_.Head(); n = n->next) n->item.library->Close();
    if (gResourceSource == this) gResourceSource = previousSource_;
}

i16 ResourceManager::AddLibrary(ResourceLibrary* library) {
    if (i16 error = library->Open()) return error;
    libraries_.Append(LibraryEntry{library, 1});
    return 0;
}

i16 ResourceManager::RemoveLibrary(ResourceLibrary* library) {
    for (auto* n = libraries_.First(); n != libraries_.Head(); n = n->next) {
        if (n->item.library != library) continue;
        // The entry is removed even when Close fails; the caller just gets the error. The erase
        // destroys n, so the loop has to return here rather than step on.
        i16 result = library->Close();
        ListEraseNode(n);
        return result;
    }
    return kErrLibraryNotAdded;
}

void ResourceManager::RegisterConverter(u32 type, u32 extension, ResourceConverter convert) {
    if (!convert) return;
    // Folding on entry lets FindConverter compare plain numbers, and appending keeps the earliest
    // registration of a pair in front.
    converters_.Append(ConverterEntry{FoldTypeCode(type), FoldTypeCode(extension), convert});
}

ResourceConverter ResourceManager::FindConverter(u32 type, u32 extension) const {
    u32 t = FoldTypeCode(type);
    u32 e = FoldTypeCode(extension);
    for (auto* n = converters_.First(); n != converters_.Head(); n = n->next) {
        const ConverterEntry& c = n->item;
        if (c.type == t && c.extension == e && c.convert) return c.convert;
    }
    return nullptr;
}

i16 ResourceManager::GetResource(u32 type, const char* name, void** data) {
    const i16 result = Fetch(type, name, data);
    ReportResourceLookup(type, name, result);
    return result;
}

i16 ResourceManager::Fetch(u32 type, const char* name, void** data) {
    *data = nullptr;
    ResourceLibrary* server = nullptr;
    u32 size = 0;
    u32 extension = 0;
    // server is set only on a 0 answer, so size and extension are used only as the serving library
    // left them.
    i16 found = FirstThatAnswers([&](ResourceLibrary* library) {
        i16 result = library->GetEntryInfo(type, name, size, extension);
        if (result == 0) server = library;
        return result;
    });
    if (found != 0) return found;
    void* block = nullptr;
    ResourceConverter convert = FindConverter(type, extension);
    i16 result = convert ? Convert(server, convert, type, name, size, extension, &block)
                         : Load(server, type, name, size, &block);
    if (result != 0) return result;
    // After a conversion size is the converted size, updated through Convert's reference, so the
    // header describes the block and not the stored bytes.
    SetResourceHeader(block, type, name, size);
    *data = block;
    return 0;
}

i16 ResourceManager::Load(ResourceLibrary* library, u32 type, const char* name, u32 size, void** data) {
    void* block = nullptr;
    if (i16 error = NewResourceBlock(size, &block)) return error;
    if (i16 error = library->ReadEntry(type, name, size, block)) {
        ReleaseResource(block);
        return error;
    }
    *data = block;
    return 0;
}

i16 ResourceManager::Convert(ResourceLibrary* library, ResourceConverter convert, u32 type, const char* name, u32& size,
                             u32 extension, void** data) {
    File* file = nullptr;
    u32 offset = 0;
    if (i16 error = library->OpenEntry(type, name, file, offset)) return error;
    void* block = nullptr;
    // The converter works on a copy, so the caller's size changes only on success.
    u32 converted = size;
    i16 result = convert(type, extension, file, offset, &converted, &block);
    // Closed whatever the converter returned, so no error path below leaves the file open.
    library->CloseEntry(file);
    // A converter that failed may still have left its block behind, and one that
    // succeeded must have made its block with NewResourceBlock: the header is written
    // next and would land outside any other memory.
    if (result == 0 && !IsResourceBlock(block)) result = kErrGeneral;
    if (result != 0) {
        ReleaseResource(block);
        return result;
    }
    size = converted;
    *data = block;
    return 0;
}

i16 ResourceManager::FindResource(u32 type, const char* name, u32& size) {
    size = 0;
    const i16 result = FirstThatAnswers([&](ResourceLibrary* library) {
        u32 extension = 0;
        return library->GetEntryInfo(type, name, size, extension);
    });
    ReportResourceLookup(type, name, result);
    return result;
}

bool ResourceManager::HasResource(u32 type, const char* name) {
    // HasEntry's true becomes 0, the value that ends the search. Without libraries the search
    // gives kErrNoResourceLibrary, which counts as absent and is reported as kErrResourceNotFound.
    const bool found =
        FirstThatAnswers([&](ResourceLibrary* library) -> i16 { return library->HasEntry(type, name) ? 0 : 1; }) == 0;
    ReportResourceLookup(type, name, found ? 0 : kErrResourceNotFound);
    return found;
}

i16 ResourceManager::OpenResource(u32 type, const char* name, File*& file, u32& offset) {
    file = nullptr;
    offset = 0;
    const i16 result =
        FirstThatAnswers([&](ResourceLibrary* library) { return library->OpenEntry(type, name, file, offset); });
    ReportResourceLookup(type, name, result);
    return result;
}

i16 ResourceManager::CloseResource(File* file) {
    delete file;
    return 0;
}
