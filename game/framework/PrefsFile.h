#pragma once
// A record store on a file. The file is records back to back, each a big-endian key,
// a big-endian length and that many value bytes, with nothing before, between or after
// them. A save writes a temporary file completely, syncs it and renames it over the
// real file, so a crash at any moment leaves either the old or the new file whole.
#include "engine/core/PtrList.h"
#include "engine/core/String.h"
#include "engine/core/Types.h"
#include "game/framework/PrefsRecord.h"
#include "game/framework/PrefsStore.h"

class File;

class PrefsFile : public PrefsStore {
  public:
    // An empty store, not changed; nothing is read until Load. An empty name is
    // refused by Load and Save (kErrFileBadName).
    explicit PrefsFile(const char* name);
    // Deletes the records; does not save.
    ~PrefsFile() override;
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    i16 Get(u32 key, void* buffer, u32 size) override;
    i16 Put(u32 key, const void* data, u32 size) override;
    bool Has(u32 key) override;
    i16 AddRecord(PrefsRecord* record) override;
    i16 FindRecord(u32 key, PrefsRecord** record) override;
    i16 FindNthRecord(u32 n, u32 key, PrefsRecord** record) override;
    i16 RemoveRecord(PrefsRecord* record) override;
    i16 Remove(u32 key) override;
    i16 RemoveAll() override;
    // Opens the file for reading only. A missing file gives kErrFileNotFound and
    // leaves the store as it was. A file that ends inside a record gives
    // kErrShortTransfer (also for a length longer than the bytes left, before anything
    // is allocated); the records before it stay and the next save rewrites the file.
    // A file that exists but cannot be opened, or whose reading fails otherwise (no
    // memory for a value, a disk error), gives that error, and later saves return it
    // without writing, so the file is never replaced.
    i16 Load() override;
    i16 Save(bool onlyIfChanged) override;
    // In the last part of the path: a name of 5 or more characters has its last four
    // replaced by ".tmp" ("Options" gives "Opt.tmp", "Bob.dat" "Bob.tmp"); a shorter
    // one becomes "Agent.tmp". The folder part is kept.
    void MakeTempName(String& name) override;

    const String& GetName() const { return name_; }
    // True when the store or any record changed since the last successful save.
    bool IsChanged() const;
    u32 RecordCount() const { return records_.Count(); }
    // The record at that place in file order, or null past the end.
    PrefsRecord* RecordAt(u32 index) const;

  private:
    i16 ReadRecords(File& file);
    i16 ReadRecord(File& file, u32& remaining);
    i16 WriteTemporary(File& temp) const;
    void ClearChanged();

    String name_;
    u8 changed_ = 0;
    // The error of a load that found the file but could not read it; saves refuse.
    i16 readError_ = 0;
    PtrList<PrefsRecord> records_{true};
};
