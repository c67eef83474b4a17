#pragma once
// Hands the fuzz input to the core's readers as the one resource there is, whatever
// type and name they ask for, while the serving object lives.
#include <cstring>

#include "engine/core/MemAllocator.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "fuzz/FuzzTouch.h"

class FuzzInputSource : public ResourceSource {
  public:
    FuzzInputSource(const u8* data, u32 size) : data_(data), size_(size), previous_(gResourceSource) {
        static MemAllocator allocator("Fuzz");
        gDefaultAllocator = &allocator;
        gResourceSource = this;
    }
    ~FuzzInputSource() override { gResourceSource = previous_; }
    FuzzInputSource(const FuzzInputSource&) = delete;
    FuzzInputSource& operator=(const FuzzInputSource&) = delete;

    // A block of exactly the input's size, so a read past its end shows.
    i16 GetResource(u32 type, const char* name, void** out) override {
        if (i16 error = NewResourceBlock(size_, out)) return error;
        if (size_) std::memcpy(*out, data_, size_);
        SetResourceHeader(*out, type, name, size_);
        return 0;
    }

  private:
    const u8* data_;
    u32 size_;
    ResourceSource* previous_;
};
