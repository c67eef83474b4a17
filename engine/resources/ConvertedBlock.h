#pragma once
// A resource block under construction: released unless the converter hands it out.
#include "engine/core/ResourceBlock.h"
#include "engine/core/Types.h"

class ConvertedBlock {
  public:
    ConvertedBlock() = default;
    ConvertedBlock(const ConvertedBlock&) = delete;
    ConvertedBlock& operator=(const ConvertedBlock&) = delete;
    ~ConvertedBlock() { ReleaseResource(data_); }

    i16 Allocate(u32 size) { return NewResourceBlock(size, &data_); }
    u8* Bytes() const { return static_cast<u8*>(data_); }
    void* Release() {
        void* data = data_;
        data_ = nullptr;
        return data;
    }

  private:
    void* data_ = nullptr;
};
