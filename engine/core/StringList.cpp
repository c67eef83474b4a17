/*
 * Looks up strings in a resource block that the list holds until it is destroyed. The getters go
 * through Lookup, which checks the index against StoredCount and the offset against DataSize, both
 * taken from the block. Lookup does not load by itself; Load and Count can still fetch a block
 * that could not be had at construction.
 */
#include "engine/core/StringList.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/CallerBuffer.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"

// name_ and type_ are set before Load runs, because Load reads both.
StringList::StringList(u32 type, const char* name) : name_(name), type_(type) { Load(); }

StringList::StringList(const char* name) : StringList(FourCC("STR#"), name) {}

StringList::~StringList() { ReleaseResource(data_); }

i16 StringList::Load() {
    if (data_) return 0;
    return GetAppResource(type_, name_.CStr(), &data_);
}

u32 StringList::DataSize() const {
    u32 size = 0;
    GetResourceInfo(data_, nullptr, nullptr, 0, &size);
    return size;
}

u32 StringList::StoredCount() const {
    u32 size = DataSize();
    if (size < 4) return 0;
    u32 count = LoadLE32(static_cast<const u8*>(data_));
    // A block of 14 bytes has room for (14 - 4) / 4 = 2 offsets, whatever count it states.
    u32 room = (size - 4) / 4;
    return count < room ? count : room;
}

u32 StringList::Count() {
    if (!data_) Load();
    return data_ ? StoredCount() : 0;
}

i16 StringList::Lookup(u16 index, const char** out) {
    *out = nullptr;
    if (!data_ || index >= StoredCount()) return kErrStringIndex;
    const u8* bytes = static_cast<const u8*>(data_);
    u32 size = DataSize();
    u32 offset = LoadLE32(bytes + 4 + 4 * u32(index));
    // The NUL must lie within the block, so strlen in the getters cannot run past its end.
    if (offset >= size || !std::memchr(bytes + offset, 0, size - offset)) return kErrStringIndex;
    *out = reinterpret_cast<const char*>(bytes + offset);
    return 0;
}

i16 StringList::GetStringPtr(u16 index, const char** out) { return Lookup(index, out); }

i16 StringList::GetString(u16 index, String* out) {
    const char* text;
    if (i16 error = Lookup(index, &text)) return error;
    *out = text;
    return 0;
}

i16 StringList::GetCString(u16 index, char* out, u32 outSize) {
    const char* text;
    if (i16 error = Lookup(index, &text)) return error;
    CopyToCallerBuffer(out, outSize, text, std::strlen(text));
    return 0;
}

i16 StringList::GetCStringAndLength(u16 index, char* out, u32 outSize, u32* length) {
    const char* text;
    if (i16 error = Lookup(index, &text)) return error;
    size_t n = std::strlen(text);
    CopyToCallerBuffer(out, outSize, text, n);
    // Text bytes without the NUL: 10 characters into 8 bytes report 7.
    if (length) *length = outSize == 0 ? 0 : u32(n < outSize - 1 ? n : outSize - 1);
    return 0;
}
