#pragma once
// A File over bytes in memory, for converter tests and fuzzing: it reads like a file
// of those bytes and keeps the size of every read it was asked for.
#include <vector>

#include "engine/core/Types.h"
#include "engine/resources/File.h"

class MemoryFile : public File {
  public:
    explicit MemoryFile(std::vector<u8> bytes) : File("memory"), bytes_(std::move(bytes)) {}

    i16 Read(void* buffer, u32 count, u32* done = nullptr) override;
    i16 SetPosition(i32 offset, u8 origin) override;
    i16 GetPosition(u32& position) override;

    const std::vector<u32>& Reads() const { return reads_; }
    // One past the last byte any read returned.
    u64 ReadEnd() const { return readEnd_; }
    void ClearReads() { reads_.clear(); }

  private:
    std::vector<u8> bytes_;
    u64 position_ = 0;
    std::vector<u32> reads_;
    u64 readEnd_ = 0;
};
