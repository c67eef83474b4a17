/*
 * Checks a directory once, then walks it in place. A header is followed by type records, each
 * holding its entry records; the stored record length leads to the next type, and the padded name
 * length to the next entry. Validate does the same arithmetic that the lookups later repeat
 * unchecked, so a layout change must reach both.
 */
#include "engine/resources/PackedDirectory.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/TextCompare.h"
#include "engine/resources/TypeCode.h"

namespace {

// Checks the entry records of one type record that lies at [record, record + length).
bool ValidEntries(const u8* record, u32 length, u32 fileSize) {
    u32 count = LoadLE32(record + 8);
    u32 at = PackedDirectory::kTypeRecordHeader;
    for (u32 i = 0; i < count; ++i) {
        // at never passes length, so this subtraction cannot wrap; Validate has made sure that the
        // type header itself fits.
        if (length - at < PackedDirectory::kEntryRecordHeader) return false;
        const u8* entry = record + at;
        u32 offset = LoadLE32(entry);
        u32 size = LoadLE32(entry + 4);
        // Names of 4 and of 5 bytes both make a record of 14 bytes.
        u32 recordSize = PackedDirectory::EntryRecordSize(entry[8]);
        if (length - at < recordSize) return false;
        // Comparing with the remainder avoids an overflow in offset + size. In a file of 100
        // bytes, offset 90 allows a size up to 10, and an empty entry may sit at 100.
        if (offset > fileSize || size > fileSize - offset) return false;
        at += recordSize;
    }
    return true;
}

}  // namespace

i16 PackedDirectory::Validate(const u8* directory, u32 size, u32 fileSize) {
    if (!directory || size < kHeaderSize || LoadLE32(directory + 2) != size) return kErrDirectoryCorrupt;
    u32 types = LoadLE32(directory + 6);
    u32 at = kHeaderSize;
    for (u32 i = 0; i < types; ++i) {
        if (size - at < kTypeRecordHeader) return kErrDirectoryCorrupt;
        const u8* record = directory + at;
        u32 length = RecordLength(record);
        // The lower bound keeps the walk moving forward, and the upper one keeps at within size
        // for the next subtraction.
        if (length < kTypeRecordHeader || length > size - at) return kErrDirectoryCorrupt;
        if (!ValidEntries(record, length, fileSize)) return kErrDirectoryCorrupt;
        at += length;
    }
    return 0;
}

u16 PackedDirectory::Version() const { return LoadLE16(data_); }

u32 PackedDirectory::TypeCount() const { return LoadLE32(data_ + 6); }

u32 PackedDirectory::RecordLength(const u8* record) { return LoadLE32(record + 4); }

u32 PackedDirectory::TypeOf(const u8* record) { return LoadLE32(record); }

u32 PackedDirectory::EntryCount(const u8* record) { return LoadLE32(record + 8); }

PackedDirectory::Entry PackedDirectory::EntryAt(const u8* record) {
    Entry e;
    e.offset = LoadLE32(record);
    e.size = LoadLE32(record + 4);
    e.nameLength = record[8];
    // Points into the directory buffer, so an Entry's name is usable only as long as that buffer
    // lives.
    e.name = record + kEntryRecordHeader;
    return e;
}

const u8* PackedDirectory::FindType(u32 type) const {
    u32 folded = FoldTypeCode(type);
    return WalkTypes([&](const u8* record) { return TypeOf(record) == folded; });
}

bool PackedDirectory::Find(u32 type, const char* name, Entry& out) const {
    size_t length = std::strlen(name);
    bool found = false;
    ForEachEntry(type, [&](const Entry& e) {
        // ForEachEntry cannot be stopped early, so the flag skips the remaining entries and the
        // first match wins.
        if (found || e.nameLength != length) return;
        if (TextEqual(e.name, e.nameLength, reinterpret_cast<const u8*>(name), u32(length))) {
            out = e;
            found = true;
        }
    });
    return found;
}
