/*
 * Serves loose files as resources through a table built once. Open walks the type folders and
 * ReadType adds a row for each usable file; lookups then search the rows in memory, and ReadEntry
 * and OpenEntry open the found file anew by its stored path. The public lookups test open_
 * themselves before they rely on Find, which does not test it. Sizes are those recorded by Open,
 * even if a file changes later.
 */
#include "engine/resources/FolderResLib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/TextCompare.h"
#include "engine/resources/CodePage.h"
#include "engine/resources/File.h"
#include "engine/resources/FolderListing.h"
#include "engine/resources/TypeCode.h"

namespace {

bool SameName(const std::string& a, const char* b, size_t bLength) {
    return a.size() == bLength && TextEqual(reinterpret_cast<const u8*>(a.data()), u32(a.size()),
                                            reinterpret_cast<const u8*>(b), u32(bLength));
}

std::string NameOf(File& file) {
    char name[256];
    file.GetName(name, sizeof name);
    return name;
}

// Runs visit(File&) over the listed files and deletes them.
template <class F>
void Drain(PtrList<File>& list, F&& visit) {
    // The lists do not own their files, so each is deleted here. The pointer is taken out before
    // its node goes, and the visitor must not keep the reference, which dies right after the
    // visit.
    while (!list.IsEmpty()) {
        File* file = list.First()->item;
        visit(*file);
        list.RemoveNode(list.First());
        delete file;
    }
}

}  // namespace

FolderResLib::FolderResLib(const char* folder) : folder_(folder ? folder : "") {
    // Names are later appended directly, so "data" must become "data/". A folder already ending in
    // either kind of slash is left alone.
    if (folder_.empty() || (folder_.back() != '/' && folder_.back() != '\\')) folder_ += '/';
}

i16 FolderResLib::Open() {
    // Opening again rebuilds the table instead of adding to it.
    entries_.clear();
    PtrList<File> folders(false);
    u32 count = 0;
    if (i16 error = ListSubFolders(folder_.c_str(), folders, count)) return error;
    Drain(folders, [&](File& folder) {
        std::string type = NameOf(folder);
        // LoadBE32 reads exactly four bytes, first character highest: "ABCD" loads as 0x41424344
        // before folding. Folders whose names fold to the same code fill one type together.
        if (type.size() != 4) return;
        u32 code = FoldTypeCode(LoadBE32(reinterpret_cast<const u8*>(type.data())));
        // The path keeps the folder's spelling on disk, since the folded code may not name it on a
        // case-sensitive file system. A type folder that cannot be read adds no rows and does not
        // fail Open.
        ReadType(folder_ + type + "/", code);
    });
    ReadVersion();
    open_ = true;
    return 0;
}

i16 FolderResLib::ReadType(const std::string& typeFolder, u32 type) {
    PtrList<File> files(false);
    u32 count = 0;
    i16 result = ListFilesOfType(typeFolder.c_str(), files, 0, count);
    Drain(files, [&](File& file) {
        std::string name;
        u32 size = 0;
        // 255 is the longest name a packed directory can hold, as its length is stored in one
        // byte.
        if (!Utf8ToCp1252(NameOf(file), name) || name.size() > 255 || file.GetSize(size) != 0) return;
        const Entry* existing;
        // Find folds the type once more, so this duplicate test needs FoldTypeCode to leave an
        // already folded code unchanged.
        if (Find(type, name.c_str(), existing) == 0) return;
        entries_.push_back(Entry{type, name, file.Path(), size});
    });
    return result;
}

void FolderResLib::ReadVersion() {
    version_ = 0;
    File file((folder_ + "VERSION").c_str());
    u32 size = 0;
    char text[16] = {};
    if (file.Open(File::kRead) != 0) return;
    file.GetSize(size);
    // At most 15 bytes go into the zero-filled buffer, so strtoul finds a terminating zero.
    file.Read(text, size < sizeof text - 1 ? size : sizeof text - 1);
    unsigned long value = std::strtoul(text, nullptr, 10);
    // A number too large for 16 bits counts as no version: 70000 gives 0, not the 4464 that plain
    // truncation would leave.
    version_ = value <= 0xFFFF ? u16(value) : 0;
}

i16 FolderResLib::Close() {
    // Files handed out by OpenEntry are separate objects and outlive this; they still go back
    // through CloseEntry.
    entries_.clear();
    open_ = false;
    return 0;
}

i16 FolderResLib::GetVersion(u16& version) {
    if (!open_) return kErrFileNotOpen;
    version = version_;
    return 0;
}

i16 FolderResLib::Find(u32 type, const char* name, const Entry*& entry) const {
    // Find also serves Open while it fills the table, before the library is marked open.
    u32 folded = FoldTypeCode(type);
    size_t length = std::strlen(name);
    for (const Entry& e : entries_) {
        if (e.type == folded && SameName(e.name, name, length)) {
            // The pointer leads into entries_, so it holds only until the table next grows or is
            // cleared.
            entry = &e;
            return 0;
        }
    }
    return kErrResourceNotFound;
}

i16 FolderResLib::GetEntryInfo(u32 type, const char* name, u32& size, u32& extension) {
    if (!open_) return kErrFileNotOpen;
    // Set before the lookup, so the caller gets the extension even when the entry is not found.
    extension = ExtensionCode(name);
    const Entry* entry;
    if (i16 error = Find(type, name, entry)) return error;
    size = entry->size;
    return 0;
}

i16 FolderResLib::ReadEntry(u32 type, const char* name, u32 bufferSize, void* buffer) {
    if (!open_) return kErrFileNotOpen;
    const Entry* entry;
    if (i16 error = Find(type, name, entry)) return error;
    if (bufferSize < entry->size) return kErrBufferTooSmall;
    File file(entry->path.c_str());
    if (i16 error = file.Open(File::kRead)) return error;
    // Only the recorded size is asked for, so a file that has grown since Open cannot overrun the
    // buffer tested above.
    return file.Read(buffer, entry->size);
}

i16 FolderResLib::OpenEntry(u32 type, const char* name, File*& file, u32& offset) {
    if (!open_) return kErrFileNotOpen;
    // Cleared first, so a failed lookup or open leaves the caller with a null file.
    file = nullptr;
    offset = 0;
    const Entry* entry;
    if (i16 error = Find(type, name, entry)) return error;
    File* opened = new File(entry->path.c_str());
    if (i16 error = opened->Open(File::kRead)) {
        delete opened;
        return error;
    }
    file = opened;
    return 0;
}

i16 FolderResLib::CloseEntry(File* file) {
    delete file;
    return 0;
}

bool FolderResLib::HasEntry(u32 type, const char* name) {
    const Entry* entry;
    return open_ && Find(type, name, entry) == 0;
}

i16 FolderResLib::GetResourceNameList(u32 type, NameList& names) {
    if (!open_) return kErrFileNotOpen;
    u32 folded = FoldTypeCode(type);
    for (const Entry& e : entries_) {
        if (e.type == folded) names.InsertSorted(String(e.name.data(), u32(e.name.size())));
    }
    return 0;
}

i16 FolderResLib::GetResourceTypeList(TypeList& types) {
    if (!open_) return kErrFileNotOpen;
    // Two folders can fold to one code with other types between them, so comparing with the
    // previous row would not be enough to list a type once. A type folder without usable files has
    // no row and is not listed.
    std::vector<u32> seen;
    for (const Entry& e : entries_) {
        if (std::find(seen.begin(), seen.end(), e.type) != seen.end()) continue;
        seen.push_back(e.type);
        types.InsertSorted(e.type);
    }
    return 0;
}
