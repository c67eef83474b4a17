/*
 * Keeps one global pointer to the current file system and falls back to a static default that
 * forwards to the engine.
 */
#include "game/framework/RecordFileSystem.h"

namespace {

RecordFileSystem gEngineFiles;
RecordFileSystem* gInstalled = nullptr;

}  // namespace

std::unique_ptr<File> RecordFileSystem::MakeFile(const char* path) { return std::make_unique<File>(path); }

i16 RecordFileSystem::SyncFolderOf(const char* path) { return ::SyncFolderOf(path); }

RecordFileSystem& RecordFiles() { return gInstalled ? *gInstalled : gEngineFiles; }

RecordFileSystem* SetRecordFileSystem(RecordFileSystem* files) {
    // Nothing is deleted: an installed object must outlive its use.
    RecordFileSystem* previous = gInstalled;
    gInstalled = files;
    return previous;
}
