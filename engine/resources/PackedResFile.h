#pragma once
// A resource library in one file: the stored bytes of many entries followed by a
// directory of type records and entry records (little-endian, no magic number):
//   file:       u32 directory offset, entry bytes..., directory
//   directory:  u16 version, u32 size (this header included), u32 type count, types...
//   type:       u32 type code (folded), u32 record length, u32 entry count, entries...
//   entry:      u32 offset, u32 size, u8 name length n, n name bytes, a pad byte when n
//               is even
// The directory is read and validated whole on Open, so no lookup reads outside it.
#include "engine/resources/File.h"
#include "engine/resources/PackedDirectory.h"
#include "engine/resources/ResourceLibrary.h"
#include "engine/resources/TypeCode.h"

class PackedResFile : public ResourceLibrary {
  public:
    // Closed; nothing is read until Open.
    explicit PackedResFile(const char* path);
    ~PackedResFile() override;

    // Opens the file for reading and reads the directory. A file shorter than its
    // directory says gives kErrShortTransfer, a directory that breaks its own layout
    // kErrDirectoryCorrupt; either leaves the library closed with its file closed.
    i16 Open() override;
    i16 Close() override;
    i16 GetVersion(u16& version) override;
    i16 GetEntryInfo(u32 type, const char* name, u32& size, u32& extension) override;
    i16 ReadEntry(u32 type, const char* name, u32 bufferSize, void* buffer) override;
    // The file is a new File on the library's path, positioned at its start.
    i16 OpenEntry(u32 type, const char* name, File*& file, u32& offset) override;
    i16 CloseEntry(File* file) override;
    bool HasEntry(u32 type, const char* name) override;
    i16 GetResourceNameList(u32 type, NameList& names) override;
    i16 GetResourceTypeList(TypeList& types) override;

    bool IsOpen() const { return open_ != 0; }

  private:
    i16 ReadDirectory();
    void FreeDirectory();
    // kErrFileNotOpen when closed, kErrResourceNotFound when absent.
    i16 Find(u32 type, const char* name, PackedDirectory::Entry& entry) const;
    PackedDirectory Directory() const { return PackedDirectory(directory_, directorySize_); }

    u8 open_ = 0;
    File file_;
    u8* directory_ = nullptr;
    u32 directorySize_ = 0;
    u32 directoryOffset_ = 0;
};
