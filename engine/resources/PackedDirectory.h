#pragma once
// The directory of a packed resource file, read in place from its little-endian
// bytes. Validate must accept a buffer before any other operation walks it: after
// that every type and entry record is known to lie inside the buffer and every entry's
// data inside the file, so lookups need no further checks.
#include "engine/core/Types.h"
#include "engine/resources/LibraryErrors.h"

class PackedDirectory {
  public:
    static constexpr u32 kHeaderSize = 10;        // version, size, type count
    static constexpr u32 kTypeRecordHeader = 12;  // type, record length, entry count
    static constexpr u32 kEntryRecordHeader = 9;  // offset, size, name length

    struct Entry {
        u32 offset = 0;
        u32 size = 0;
        const u8* name = nullptr;  // not NUL-terminated
        u8 nameLength = 0;
    };

    // 0 when the directory of size bytes fits the rules for a file of fileSize bytes,
    // else kErrDirectoryCorrupt.
    static i16 Validate(const u8* directory, u32 size, u32 fileSize);

    // A view over a buffer that Validate accepted; the buffer stays the caller's.
    PackedDirectory(const u8* directory, u32 size) : data_(directory), size_(size) {}

    u16 Version() const;
    // type is folded before it is compared with the stored codes.
    bool Find(u32 type, const char* name, Entry& out) const;
    bool HasType(u32 type) const { return FindType(type) != nullptr; }

    // Calls visit(u32 storedType) for each type record in directory order.
    template <class F>
    void ForEachType(F&& visit) const {
        WalkTypes([&](const u8* record) {
            visit(TypeOf(record));
            return false;
        });
    }
    // Calls visit(const Entry&) for each entry of the type in directory order.
    template <class F>
    void ForEachEntry(u32 type, F&& visit) const {
        const u8* record = FindType(type);
        if (!record) return;
        const u8* entry = record + kTypeRecordHeader;
        for (u32 i = 0, n = EntryCount(record); i < n; ++i) {
            Entry e = EntryAt(entry);
            visit(e);
            entry += EntryRecordSize(e.nameLength);
        }
    }

    // An entry record is its header and name, padded to an even length.
    static u32 EntryRecordSize(u8 nameLength) { return (kEntryRecordHeader + nameLength + 1u) & ~1u; }

  private:
    // Calls stop(const u8* record) for each type record until it answers true; returns
    // the record it stopped at, or null.
    template <class F>
    const u8* WalkTypes(F&& stop) const {
        const u8* record = data_ + kHeaderSize;
        for (u32 i = 0, n = TypeCount(); i < n; ++i) {
            if (stop(record)) return record;
            record += RecordLength(record);
        }
        return nullptr;
    }
    u32 TypeCount() const;
    static u32 RecordLength(const u8* record);
    const u8* FindType(u32 type) const;
    static u32 TypeOf(const u8* record);
    static u32 EntryCount(const u8* record);
    static Entry EntryAt(const u8* record);

    const u8* data_;
    u32 size_;
};
