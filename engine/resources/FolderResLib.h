#pragma once
// A resource library over a folder tree of loose files, <folder>/<TYPE>/<name>, for
// tests and data authors. It answers exactly as a packed file would: type folders are
// folded like stored type codes (only four-byte names count), names are matched with
// TextEqual on their code-page-1252 form (names that have none are left out, and of
// names equal under TextEqual the first in name order wins), and the version comes
// from a file "VERSION" in the folder holding a decimal number (0 without one). The
// tree is read on Open; files added later are seen after the next Open.
#include <string>
#include <vector>

#include "engine/resources/ResourceLibrary.h"

class FolderResLib : public ResourceLibrary {
  public:
    explicit FolderResLib(const char* folder);
    ~FolderResLib() override = default;

    // kErrNoFolder when the folder cannot be read.
    i16 Open() override;
    i16 Close() override;
    i16 GetVersion(u16& version) override;
    i16 GetEntryInfo(u32 type, const char* name, u32& size, u32& extension) override;
    i16 ReadEntry(u32 type, const char* name, u32 bufferSize, void* buffer) override;
    // The file is the entry's own file; the offset is 0.
    i16 OpenEntry(u32 type, const char* name, File*& file, u32& offset) override;
    i16 CloseEntry(File* file) override;
    bool HasEntry(u32 type, const char* name) override;
    i16 GetResourceNameList(u32 type, NameList& names) override;
    i16 GetResourceTypeList(TypeList& types) override;

  private:
    struct Entry {
        u32 type;          // folded
        std::string name;  // code page 1252
        std::string path;  // as File takes it
        u32 size;
    };

    i16 ReadType(const std::string& typeFolder, u32 type);
    void ReadVersion();
    // kErrFileNotOpen when closed, kErrResourceNotFound when absent.
    i16 Find(u32 type, const char* name, const Entry*& entry) const;

    std::string folder_;  // ends with a separator
    bool open_ = false;
    u16 version_ = 0;
    std::vector<Entry> entries_;
};
