/*
 * Holds one key with a value block the record owns, and notes every change until ClearChanged.
 * SetValue alone replaces the block and the destructor frees it, so a pointer from GetData lasts
 * only until the next SetValue.
 */
#include "game/framework/PrefsRecord.h"

#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/MemAllocator.h"

i16 AllocateRecordBlock(u32 size, void** block) {
    *block = nullptr;
    MemAllocator* allocator = gApplication && gApplication->allocator ? gApplication->allocator : gDefaultAllocator;
    return allocator ? allocator->Allocate(size, block) : kErrNoMemory;
}

PrefsRecord::PrefsRecord(u32 key) : key_(key) {}

PrefsRecord::~PrefsRecord() { MemFree(data_); }

u32 PrefsRecord::GetKey() const { return key_; }

void PrefsRecord::SetKey(u32 key) {
    key_ = key;
    changed_ = 1;
}

u32 PrefsRecord::GetSize() const { return size_; }

const void* PrefsRecord::GetData() const { return data_; }

i16 PrefsRecord::GetValue(void* buffer, u32 size) const {
    if (!data_) return kErrRecordIsFlag;
    // Asking for less is allowed: an 8-byte value answers a request for 4 with its first four
    // bytes and refuses one for 12.
    if (size_ < size) return kErrRecordMissing;
    std::memcpy(buffer, data_, size);
    return 0;
}

i16 PrefsRecord::SetValue(const void* data, u32 size) {
    // The new copy is made before the old value goes, so a caller may hand in this
    // record's own data.
    void* copy = nullptr;
    i16 error = 0;
    if (size != 0) {
        error = AllocateRecordBlock(size, &copy);
        if (!error) std::memcpy(copy, data, size);
    }
    MemFree(data_);
    data_ = copy;
    size_ = error ? 0 : size;
    // Set after a failed allocation too, because the old value is gone by then.
    changed_ = 1;
    return error;
}

bool PrefsRecord::IsChanged() const { return changed_ != 0; }

void PrefsRecord::ClearChanged() { changed_ = 0; }
