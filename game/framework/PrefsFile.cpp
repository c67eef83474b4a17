#include "game/framework/PrefsFile.h"

#include <memory>

#include "engine/core/ByteOrder.h"
#include "engine/core/MemAllocator.h"
#include "engine/resources/File.h"
#include "game/framework/RecordFileSystem.h"

namespace {

constexpr u32 kHeaderSize = 8;
// Type and creator of the files written; kept for systems that record such codes.
constexpr u32 kRecordFileCode = FourCC("ORV ");

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

PrefsFile::PrefsFile(const char* name) : name_(name ? name : "") {}

PrefsFile::~PrefsFile() = default;

i16 PrefsFile::Get(u32 key, void* buffer, u32 size) {
    PrefsRecord* record;
    if (i16 error = FindRecord(key, &record)) return error;
    return record->GetValue(buffer, size);
}

i16 PrefsFile::Put(u32 key, const void* data, u32 size) {
    PrefsRecord* record;
    if (FindRecord(key, &record) == 0) return record->SetValue(data, size);
    auto fresh = std::make_unique<PrefsRecord>(key);
    if (i16 error = fresh->SetValue(data, size)) return error;
    return AddRecord(fresh.release());
}

bool PrefsFile::Has(u32 key) {
    PrefsRecord* record;
    return FindRecord(key, &record) == 0;
}

i16 PrefsFile::AddRecord(PrefsRecord* record) {
    records_.Append(record);
    changed_ = 1;
    return 0;
}

i16 PrefsFile::FindRecord(u32 key, PrefsRecord** record) { return FindNthRecord(0, key, record); }

i16 PrefsFile::FindNthRecord(u32 n, u32 key, PrefsRecord** record) {
    *record = nullptr;
    for (auto* node = records_.First(); node != records_.Head(); node = node->next) {
        if (node->item->GetKey() != key) continue;
        if (n-- == 0) {
            *record = node->item;
            return 0;
        }
    }
    return kErrRecordMissing;
}

i16 PrefsFile::RemoveRecord(PrefsRecord* record) {
    if (!records_.Remove(record)) delete record;
    changed_ = 1;
    return 0;
}

i16 PrefsFile::Remove(u32 key) {
    PrefsRecord* record;
    if (i16 error = FindRecord(key, &record)) return error;
    return RemoveRecord(record);
}

i16 PrefsFile::RemoveAll() {
    if (records_.IsEmpty()) return 0;
    while (!records_.IsEmpty()) records_.RemoveNode(records_.First());
    changed_ = 1;
    return 0;
}

PrefsRecord* PrefsFile::RecordAt(u32 index) const {
    for (auto* node = records_.First(); node != records_.Head(); node = node->next) {
        if (index-- == 0) return node->item;
    }
    return nullptr;
}

bool PrefsFile::IsChanged() const {
    if (changed_) return true;
    for (auto* node = records_.First(); node != records_.Head(); node = node->next) {
        if (node->item->IsChanged()) return true;
    }
    return false;
}

void PrefsFile::ClearChanged() {
    changed_ = 0;
    for (auto* node = records_.First(); node != records_.Head(); node = node->next) node->item->ClearChanged();
}

i16 PrefsFile::Load() {
    readError_ = 0;
    if (name_.Length() == 0) return kErrFileBadName;
    std::unique_ptr<File> file = RecordFiles().MakeFile(name_.CStr());
    // Read access is enough: asking for write access too would make a read-only file
    // load as empty, and the next save would then replace it.
    if (i16 error = file->Open(File::kRead)) {
        if (error != kErrFileNotFound) readError_ = error;
        return error;
    }
    i16 error = ReadRecords(*file);
    file->Close();
    // A damaged file is rewritten by the next save with the records that came through.
    // A sound one that could not be read to its end (no memory, a failing disk) is
    // kept: rewriting it would lose the records after the failure.
    if (error == kErrShortTransfer) {
        changed_ = 1;
    } else if (error) {
        readError_ = error;
    }
    return error;
}

i16 PrefsFile::ReadRecords(File& file) {
    u32 remaining = 0;
    if (i16 error = file.GetSize(remaining)) return error;
    while (remaining != 0) {
        if (i16 error = ReadRecord(file, remaining)) return error;
    }
    return 0;
}

i16 PrefsFile::ReadRecord(File& file, u32& remaining) {
    u8 header[kHeaderSize];
    if (remaining < kHeaderSize) return kErrShortTransfer;
    if (i16 error = file.Read(header, kHeaderSize)) return error;
    remaining -= kHeaderSize;
    auto record = std::make_unique<PrefsRecord>(LoadBE32(header));
    u32 length = LoadBE32(header + 4);
    // A damaged length could ask for gigabytes: it must fit in what the file holds.
    if (length > remaining) return kErrShortTransfer;
    if (length != 0) {
        void* buffer = nullptr;
        i16 error = AllocateRecordBlock(length, &buffer);
        if (!error) error = file.Read(buffer, length);
        if (!error) error = record->SetValue(buffer, length);
        MemFree(buffer);
        if (error) return error;
        remaining -= length;
    }
    return AddRecord(record.release());
}

i16 PrefsFile::Save(bool onlyIfChanged) {
    if (name_.Length() == 0) return kErrFileBadName;
    if (onlyIfChanged && !IsChanged()) return 0;
    if (readError_) return readError_;
    String tempName(name_);
    MakeTempName(tempName);
    std::unique_ptr<File> temp = RecordFiles().MakeFile(tempName.CStr());
    // A temporary file left by an earlier save that did not finish goes first.
    temp->Delete();
    if (i16 error = temp->Create(File::kWrite, kRecordFileCode, kRecordFileCode)) return error;
    i16 error = WriteTemporary(*temp);
    i16 closed = temp->Close();
    if (!error) error = closed;
    // The real file is replaced in one step, never deleted first: until the rename
    // it holds the old records, afterwards the new ones.
    if (!error) error = temp->Rename(name_.CStr());
    if (error) {
        temp->Delete();
        return error;
    }
    if (i16 synced = RecordFiles().SyncFolderOf(name_.CStr())) return synced;
    ClearChanged();
    return 0;
}

i16 PrefsFile::WriteTemporary(File& temp) const {
    ByteWriter image;
    for (auto* node = records_.First(); node != records_.Head(); node = node->next) {
        const PrefsRecord& record = *node->item;
        image.BE32(record.GetKey());
        image.BE32(record.GetSize());
        if (record.GetSize() != 0) image.Bytes(record.GetData(), record.GetSize());
    }
    if (image.Size() != 0) {
        if (i16 error = temp.Write(image.Data().data(), u32(image.Size()))) return error;
    }
    u32 end = 0;
    if (i16 error = temp.GetPosition(end)) return error;
    if (i16 error = temp.SetSize(end)) return error;
    return temp.Sync();
}

void PrefsFile::MakeTempName(String& name) {
    // The rule applies to the file's own name, so the temporary file stays in the
    // folder of the real one and the rename never crosses folders.
    u32 start = 0;
    for (u32 i = 0; i < name.Length(); ++i) {
        if (IsSeparator(name.CStr()[i])) start = i + 1;
    }
    u32 length = name.Length() - start;
    if (length >= 5) {
        name.SetLength(name.Length() - 4);
        name.Append(".tmp");
    } else {
        name.SetLength(start);
        name.Append("Agent.tmp");
    }
}
