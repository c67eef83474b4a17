#pragma once
// A store of records by four-character key, read and changed in memory and written
// only by Save. Keys may repeat; the operations by key work on the first record of the
// key.
#include "engine/core/String.h"
#include "engine/core/Types.h"

class PrefsRecord;

class PrefsStore {
  public:
    virtual ~PrefsStore() = default;

    // The value of the key's record (PrefsRecord::GetValue); kErrRecordMissing
    // without one. The buffer is untouched on every error.
    virtual i16 Get(u32 key, void* buffer, u32 size) = 0;
    // Replaces the value of the key's record, or appends a new record; a size of 0
    // puts a flag.
    virtual i16 Put(u32 key, const void* data, u32 size) = 0;
    virtual bool Has(u32 key) = 0;
    // Appends a record the store then owns.
    virtual i16 AddRecord(PrefsRecord* record) = 0;
    virtual i16 FindRecord(u32 key, PrefsRecord** record) = 0;
    // The n-th record of the key, counting from 0; kErrRecordMissing when there are
    // fewer (record set to null).
    virtual i16 FindNthRecord(u32 n, u32 key, PrefsRecord** record) = 0;
    // Unlinks the record when it is in the store and deletes it.
    virtual i16 RemoveRecord(PrefsRecord* record) = 0;
    virtual i16 Remove(u32 key) = 0;
    virtual i16 RemoveAll() = 0;
    // Adds the stored records in their order; records read before a fault stay.
    virtual i16 Load() = 0;
    // Writes every record; with onlyIfChanged, only when something changed since the
    // last successful save or load.
    virtual i16 Save(bool onlyIfChanged) = 0;
    // The name of the temporary file a save goes through.
    virtual void MakeTempName(String& name) = 0;
};
