#pragma once
// Explicit byte-order access to stored data. File bytes are never cast to structs:
// every field is read through these helpers, and ByteReader checks each read
// against the size of the block it walks.
#include <cstring>
#include <vector>

#include "engine/core/Types.h"

inline u16 LoadLE16(const u8* p) { return u16(p[0] | (p[1] << 8)); }
inline u32 LoadLE32(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24); }
inline u16 LoadBE16(const u8* p) { return u16((p[0] << 8) | p[1]); }
inline u32 LoadBE32(const u8* p) { return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]); }

inline void StoreLE16(u8* p, u16 v) {
    p[0] = u8(v);
    p[1] = u8(v >> 8);
}
inline void StoreLE32(u8* p, u32 v) {
    for (int i = 0; i < 4; ++i) p[i] = u8(v >> (8 * i));
}
inline void StoreBE16(u8* p, u16 v) {
    p[0] = u8(v >> 8);
    p[1] = u8(v);
}
inline void StoreBE32(u8* p, u32 v) {
    for (int i = 0; i < 4; ++i) p[i] = u8(v >> (24 - 8 * i));
}

// Sequential reader over a bounded block. A read past the end fails, leaves the
// output untouched and marks the reader as failed; later reads fail too.
class ByteReader {
  public:
    ByteReader(const void* data, size_t size) : data_(static_cast<const u8*>(data)), size_(data ? size : 0) {}

    bool U8(u8& out) {
        return Take(1, [&](const u8* p) { out = *p; });
    }
    bool LE16(u16& out) {
        return Take(2, [&](const u8* p) { out = LoadLE16(p); });
    }
    bool LE32(u32& out) {
        return Take(4, [&](const u8* p) { out = LoadLE32(p); });
    }
    bool BE16(u16& out) {
        return Take(2, [&](const u8* p) { out = LoadBE16(p); });
    }
    bool BE32(u32& out) {
        return Take(4, [&](const u8* p) { out = LoadBE32(p); });
    }
    bool Bytes(void* out, size_t n) {
        return Take(n, [&](const u8* p) { std::memcpy(out, p, n); });
    }
    bool Skip(size_t n) {
        return Take(n, [](const u8*) {});
    }
    // Points at the next n bytes without copying them.
    const u8* View(size_t n) {
        const u8* at = nullptr;
        Take(n, [&](const u8* p) { at = p; });
        return at;
    }
    bool Seek(size_t pos) {
        if (failed_ || pos > size_) return Fail();
        pos_ = pos;
        return true;
    }

    size_t Position() const { return pos_; }
    size_t Remaining() const { return size_ - pos_; }
    size_t Size() const { return size_; }
    bool Ok() const { return !failed_; }

  private:
    template <class F>
    bool Take(size_t n, F&& f) {
        if (failed_ || n > size_ - pos_) return Fail();
        f(data_ + pos_);
        pos_ += n;
        return true;
    }
    bool Fail() {
        failed_ = true;
        return false;
    }

    const u8* data_;
    size_t size_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// Appending writer for encoders and fixtures.
class ByteWriter {
  public:
    void U8(u8 v) { buf_.push_back(v); }
    void LE16(u16 v) { Put(v, 2, false); }
    void LE32(u32 v) { Put(v, 4, false); }
    void BE16(u16 v) { Put(v, 2, true); }
    void BE32(u32 v) { Put(v, 4, true); }
    void Bytes(const void* p, size_t n) {
        const u8* b = static_cast<const u8*>(p);
        buf_.insert(buf_.end(), b, b + n);
    }
    void Zeros(size_t n) { buf_.insert(buf_.end(), n, 0); }
    // Rewrites a field already written, for sizes and offsets known only later.
    void PatchLE32(size_t at, u32 v) { StoreLE32(&buf_.at(at + 3) - 3, v); }
    void PatchBE32(size_t at, u32 v) { StoreBE32(&buf_.at(at + 3) - 3, v); }
    void PatchLE16(size_t at, u16 v) { StoreLE16(&buf_.at(at + 1) - 1, v); }
    void PatchBE16(size_t at, u16 v) { StoreBE16(&buf_.at(at + 1) - 1, v); }

    size_t Size() const { return buf_.size(); }
    const std::vector<u8>& Data() const { return buf_; }
    std::vector<u8>& Data() { return buf_; }

  private:
    void Put(u32 v, int n, bool big) {
        for (int i = 0; i < n; ++i) buf_.push_back(u8(v >> (8 * (big ? n - 1 - i : i))));
    }
    std::vector<u8> buf_;
};
