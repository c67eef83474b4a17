#pragma once
// One record of a record file: a four-character key and the value's bytes exactly as
// the caller handed them in. A record without data is a flag: its presence is the
// information.
#include "engine/core/Types.h"

// Results of the record stores besides the file and memory errors.
constexpr i16 kErrRecordIsFlag = -11000;   // a value was asked of a record without data
constexpr i16 kErrRecordMissing = -11001;  // no record of the key, or a shorter value

// Allocates a block for record bytes from the application's allocator, else the
// default one (MemAllocator::Allocate's results; kErrNoMemory without an allocator).
i16 AllocateRecordBlock(u32 size, void** block);

class PrefsRecord {
  public:
    // No data, not changed.
    explicit PrefsRecord(u32 key = 0);
    // Frees the data.
    virtual ~PrefsRecord();
    PrefsRecord(const PrefsRecord&) = delete;
    PrefsRecord& operator=(const PrefsRecord&) = delete;

    virtual u32 GetKey() const;
    // Marks the record changed.
    virtual void SetKey(u32 key);
    virtual u32 GetSize() const;
    // Null for a flag.
    virtual const void* GetData() const;
    // Copies the first size bytes of the value; kErrRecordIsFlag without data,
    // kErrRecordMissing when the value is shorter. The buffer is untouched on an error.
    virtual i16 GetValue(void* buffer, u32 size) const;
    // Replaces the value by a copy of size bytes (none for a flag) from the
    // application's allocator and marks the record changed. When the copy cannot be
    // allocated the allocator's error is returned and the record is left a flag.
    virtual i16 SetValue(const void* data, u32 size);
    virtual bool IsChanged() const;
    virtual void ClearChanged();

  private:
    u32 key_;
    u32 size_ = 0;
    u8 changed_ = 0;
    void* data_ = nullptr;
};
