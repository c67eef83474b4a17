/*
 * Reads resources out of one packed file through a directory held in memory. Open loads and
 * validates the directory and keeps file_ open; lookups then need only memory, and ReadEntry moves
 * file_ to the data it wants. OpenEntry hands out a second File on the same path, so callers do
 * not disturb that position. open_ is set only after validation, which the directory's unchecked
 * walks depend on.
 */
#include "engine/resources/PackedResFile.h"

#include "engine/core/ByteOrder.h"
#include "engine/core/MemAllocator.h"

PackedResFile::PackedResFile(const char* path) : file_(path) {}

PackedResFile::~PackedResFile() { Close(); }

i16 PackedResFile::Open() {
    // Opening again keeps the loaded directory, unlike FolderResLib, which rereads its tree.
    if (open_) return 0;
    if (i16 error = file_.Open(File::kRead)) return error;
    if (i16 error = ReadDirectory()) {
        // A late failure leaves the buffer in directory_, so it is released here along with the
        // file.
        FreeDirectory();
        file_.Close();
        return error;
    }
    open_ = 1;
    return 0;
}

i16 PackedResFile::ReadDirectory() {
    u32 fileSize = 0;
    u8 head[PackedDirectory::kHeaderSize];
    if (i16 error = file_.GetSize(fileSize)) return error;
    // The file begins with the directory's offset in four little-endian bytes.
    if (i16 error = file_.Read(head, 4)) return error;
    directoryOffset_ = LoadLE32(head);
    // Past the end the header read would come up short; seeking there is not needed.
    if (directoryOffset_ > fileSize) return kErrShortTransfer;
    if (i16 error = file_.SetPosition(i32(directoryOffset_), File::kFromStart)) return error;
    // The header is read alone first, because the size to allocate is stored in it.
    if (i16 error = file_.Read(head, sizeof head)) return error;
    u32 size = LoadLE32(head + 2);
    if (size < PackedDirectory::kHeaderSize) return kErrDirectoryCorrupt;
    // The offset was checked against fileSize above, so this cannot wrap: with 1000 bytes and
    // offset 900, at most 100 remain.
    if (size > fileSize - directoryOffset_) return kErrShortTransfer;
    void* buffer = nullptr;
    if (!gDefaultAllocator) return kErrNoMemory;
    if (i16 error = gDefaultAllocator->Allocate(size, &buffer)) return error;
    // Stored before the reads below, so that Open can free it if one of them fails.
    directory_ = static_cast<u8*>(buffer);
    directorySize_ = size;
    // The size includes the header, so the cursor goes back to read the directory in one piece.
    if (i16 error = file_.SetPosition(i32(directoryOffset_), File::kFromStart)) return error;
    if (i16 error = file_.Read(directory_, size)) return error;
    return PackedDirectory::Validate(directory_, size, fileSize);
}

void PackedResFile::FreeDirectory() {
    MemFree(directory_);
    directory_ = nullptr;
    directorySize_ = 0;
}

i16 PackedResFile::Close() {
    if (!open_) return 0;
    // If closing fails, the directory and open_ stay as they were, so the library remains usable
    // and Close can be tried again.
    if (i16 error = file_.Close()) return error;
    FreeDirectory();
    open_ = 0;
    return 0;
}

i16 PackedResFile::GetVersion(u16& version) {
    if (!open_) return kErrFileNotOpen;
    version = Directory().Version();
    return 0;
}

i16 PackedResFile::Find(u32 type, const char* name, PackedDirectory::Entry& entry) const {
    if (!open_) return kErrFileNotOpen;
    // The entry's name points into directory_ and is void after Close; its offset and size are
    // plain copies.
    return Directory().Find(type, name, entry) ? 0 : kErrResourceNotFound;
}

i16 PackedResFile::GetEntryInfo(u32 type, const char* name, u32& size, u32& extension) {
    if (!open_) return kErrFileNotOpen;
    extension = ExtensionCode(name);
    PackedDirectory::Entry entry;
    if (i16 error = Find(type, name, entry)) return error;
    size = entry.size;
    return 0;
}

i16 PackedResFile::ReadEntry(u32 type, const char* name, u32 bufferSize, void* buffer) {
    PackedDirectory::Entry entry;
    if (i16 error = Find(type, name, entry)) return error;
    if (bufferSize < entry.size) return kErrBufferTooSmall;
    // Reads share the one cursor of file_, so each has to seek first. The size test comes before
    // it, and a buffer that is too small moves nothing.
    if (i16 error = file_.SetPosition(i32(entry.offset), File::kFromStart)) return error;
    return file_.Read(buffer, entry.size);
}

i16 PackedResFile::OpenEntry(u32 type, const char* name, File*& file, u32& offset) {
    if (!open_) return kErrFileNotOpen;
    file = nullptr;
    offset = 0;
    PackedDirectory::Entry entry;
    if (i16 error = Find(type, name, entry)) return error;
    File* opened = new File(file_.Path());
    if (i16 error = opened->Open(File::kRead)) {
        delete opened;
        return error;
    }
    file = opened;
    // No seek is done here: the caller goes to this offset and takes the length from GetEntryInfo,
    // since the file continues past the entry.
    offset = entry.offset;
    return 0;
}

i16 PackedResFile::CloseEntry(File* file) {
    delete file;  // closes it
    return 0;
}

bool PackedResFile::HasEntry(u32 type, const char* name) {
    PackedDirectory::Entry entry;
    // A closed library also answers false, because Find then returns an error.
    return Find(type, name, entry) == 0;
}

i16 PackedResFile::GetResourceNameList(u32 type, NameList& names) {
    if (!open_) return kErrFileNotOpen;
    Directory().ForEachEntry(type, [&](const PackedDirectory::Entry& e) {
        // Stored names have no terminating zero, so the length must be passed along.
        names.InsertSorted(String(reinterpret_cast<const char*>(e.name), e.nameLength));
    });
    return 0;
}

i16 PackedResFile::GetResourceTypeList(TypeList& types) {
    if (!open_) return kErrFileNotOpen;
    Directory().ForEachType([&](u32 type) { types.InsertSorted(type); });
    return 0;
}
