#pragma once
// How the record files reach the file system. The program works through the engine's
// File; a test installs a file system whose files fail a chosen step with a chosen
// code, which file permissions cannot do for a process running as root.
#include <memory>

#include "engine/core/Types.h"
#include "engine/resources/File.h"

class RecordFileSystem {
  public:
    virtual ~RecordFileSystem() = default;
    // A new, closed file object on the path.
    virtual std::unique_ptr<File> MakeFile(const char* path);
    // SyncFolderOf of the engine.
    virtual i16 SyncFolderOf(const char* path);
};

// The installed file system; the engine's own while none is installed.
RecordFileSystem& RecordFiles();
// Installs one (null puts the engine's back) and returns the one installed before.
RecordFileSystem* SetRecordFileSystem(RecordFileSystem* files);
