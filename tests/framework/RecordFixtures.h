#pragma once
// Shared set-up of the record-file tests: the resource tests' scratch folder with more
// file helpers, a file system whose files fail chosen steps, and the records of a
// store as plain values.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/core/Types.h"
#include "engine/resources/File.h"
#include "game/framework/PrefsFile.h"
#include "game/framework/RecordFileSystem.h"
#include "tests/resources/ResourceFixtures.h"

using Blob = std::vector<u8>;

// A record as the tests compare it: the key's four characters and the value.
using Record = std::pair<std::string, Blob>;

// The key of four characters as a code.
inline u32 KeyCode(const std::string& key) { return LoadBE32(reinterpret_cast<const u8*>(key.data())); }

inline std::string KeyText(u32 key) { return {char(key >> 24), char(key >> 16), char(key >> 8), char(key)}; }

inline std::vector<Record> RecordsOf(const PrefsFile& store) {
    std::vector<Record> records;
    for (u32 i = 0; i < store.RecordCount(); ++i) {
        const PrefsRecord* r = store.RecordAt(i);
        const u8* data = static_cast<const u8*>(r->GetData());
        records.emplace_back(KeyText(r->GetKey()), data ? Blob(data, data + r->GetSize()) : Blob());
    }
    return records;
}

// The steps a test can make fail, each for the files whose path ends in a given text.
enum class Step { kOpen, kOpenForWriting, kCreate, kWrite, kRename, kDelete, kSync };

class FaultyFileSystem : public RecordFileSystem {
  public:
    FaultyFileSystem() : previous_(SetRecordFileSystem(this)) {}
    ~FaultyFileSystem() override { SetRecordFileSystem(previous_); }

    void Fail(Step step, i16 code, std::string pathEnd = "") { faults_[step] = {std::move(pathEnd), code}; }
    void Heal() { faults_.clear(); }

    // The code to fail the step on the path with, or 0.
    i16 FaultFor(Step step, const std::string& path) const {
        auto found = faults_.find(step);
        if (found == faults_.end()) return 0;
        const std::string& end = found->second.first;
        bool matches = path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
        return matches ? found->second.second : 0;
    }

    std::unique_ptr<File> MakeFile(const char* path) override;

    // The paths of the files created through this file system, in order.
    std::vector<std::string> created;

  private:
    RecordFileSystem* previous_;
    std::map<Step, std::pair<std::string, i16>> faults_;
};

class FaultyFile : public File {
  public:
    FaultyFile(const char* path, FaultyFileSystem& files) : File(path), files_(files) {}

    i16 Open(u8 mode) override {
        if (i16 e = Fault(Step::kOpen)) return e;
        if (mode != kRead) {
            if (i16 e = Fault(Step::kOpenForWriting)) return e;
        }
        return File::Open(mode);
    }
    i16 Create(u8 mode, u32 type, u32 creator) override {
        if (i16 e = Fault(Step::kCreate)) return e;
        files_.created.push_back(Path());
        return File::Create(mode, type, creator);
    }
    i16 Write(const void* buffer, u32 count, u32* done) override {
        if (i16 e = Fault(Step::kWrite)) {
            // Half the bytes reach the disk before the failure, as with a full disk.
            File::Write(buffer, count / 2, done);
            return e;
        }
        return File::Write(buffer, count, done);
    }
    i16 Rename(const char* newPath) override {
        if (i16 e = Fault(Step::kRename)) return e;
        return File::Rename(newPath);
    }
    i16 Delete() override {
        if (i16 e = Fault(Step::kDelete)) return e;
        return File::Delete();
    }
    i16 Sync() override {
        if (i16 e = Fault(Step::kSync)) return e;
        return File::Sync();
    }

  private:
    i16 Fault(Step step) const { return files_.FaultFor(step, Path()); }
    FaultyFileSystem& files_;
};

inline std::unique_ptr<File> FaultyFileSystem::MakeFile(const char* path) {
    return std::make_unique<FaultyFile>(path, *this);
}

class RecordTest : public ScratchTest {
  protected:
    bool Exists(const std::string& relative) const { return std::filesystem::exists(At(relative)); }
    ino_t Inode(const std::string& relative) const {
        struct stat info {};
        return stat(At(relative).c_str(), &info) == 0 ? info.st_ino : 0;
    }
    // The names in a folder of the scratch folder, sorted.
    std::vector<std::string> Names(const std::string& relative = "") const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(At(relative))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // A new store on the file, loaded; the load's result goes to result when given.
    std::unique_ptr<PrefsFile> Loaded(const std::string& relative, i16* result = nullptr) const {
        auto store = std::make_unique<PrefsFile>(At(relative).c_str());
        i16 loaded = store->Load();
        if (result) *result = loaded;
        return store;
    }
};
