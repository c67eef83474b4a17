#pragma once
// The engine's one way to the file system. Paths are written the program's way
// ("Data\Demo.dat") and mapped onto the host file system on every call, so a file
// created by another File object is found by the next call. Every failure comes back
// as one of the file error codes of FileErrors.h and leaves the object as it was.
#include <string>

#include "engine/core/Types.h"
#include "engine/resources/FileErrors.h"

// Times are Coordinated Universal Time, not converted to local time.
struct FileDate {
    u8 hour = 0;
    u8 minute = 0;
    u8 second = 0;
    u16 year = 0;
    u8 month = 0;      // 1..12
    u8 day = 0;        // 1..31
    u8 dayOfWeek = 0;  // 0 = Sunday
};

class FileBase {
  public:
    virtual ~FileBase() = default;
};

class File : public FileBase {
  public:
    // Open modes for Open and Create; any other value reads.
    enum Mode : u8 { kRead = 0, kWrite = 1, kReadWrite = 2 };
    // Origins for SetPosition; any other value counts from the start.
    enum Origin : u8 { kFromStart = 0, kFromCurrent = 1, kFromEnd = 2 };

    // A closed file object; nothing is touched on disk.
    explicit File(const char* path);
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens the existing file; 0 at once when already open.
    virtual i16 Open(u8 mode);
    virtual i16 Close();
    // Makes every missing folder of the path, then a new file, left open. The type and
    // creator codes are accepted for callers that pass them and are not used.
    virtual i16 Create(u8 mode, u32 fileType = 0, u32 creator = 0);
    // True when open, or when anything (a folder too) exists at the path.
    virtual bool Exists();
    // Both report kErrShortTransfer when fewer than count bytes moved; done, when
    // given, receives the count that did.
    virtual i16 Read(void* buffer, u32 count, u32* done = nullptr);
    virtual i16 Write(const void* buffer, u32 count, u32* done = nullptr);
    virtual i16 WriteByte(u8 value);
    virtual i16 WriteString(const char* text);  // without its NUL
    // Moves the file; an open file stays open under its new name.
    virtual i16 Rename(const char* newPath);
    // Closes first when open; a failing close is returned and nothing is deleted.
    virtual i16 Delete();
    virtual i16 GetPosition(u32& position);
    virtual i16 SetPosition(i32 offset, u8 origin);
    // The size and date queries open a closed file for the call and close it again.
    virtual i16 GetSize(u32& size);
    virtual i16 SetSize(u32 size);
    // Waits until the file's bytes are on the disk (fsync): what was written survives a
    // crash or power loss from then on.
    virtual i16 Sync();
    // Copy the path, or its part after the last separator, into the caller's buffer;
    // a text that does not fit is cut and still ends with a NUL.
    virtual i16 GetPath(char* buffer, u32 bufferSize);
    virtual i16 GetName(char* buffer, u32 bufferSize);
    virtual i16 GetModificationDate(FileDate& date);
    // Uses the birth time where the file system keeps one, else the modification time.
    virtual i16 GetCreationDate(FileDate& date);

    bool IsOpen() const { return open_ != 0; }
    const char* Path() const { return path_.c_str(); }

  private:
    i16 OpenFor(u8 mode, bool create);
    template <class F>
    i16 WithOpenFile(u8 mode, F&& action);
    i16 GetDate(FileDate& date, bool creation);

    std::string path_;
    u8 open_ = 0;
    int fd_ = -1;
};

// Waits until the folder that holds the path has its entries on the disk, so that a
// file created in it or renamed into it survives a crash. A path without a folder part
// names an entry of the current folder. A file system that cannot sync folders counts
// as synced.
i16 SyncFolderOf(const char* path);
