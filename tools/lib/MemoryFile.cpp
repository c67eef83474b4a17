/*
 * Serves reads from a byte vector through a 64-bit position and logs each requested count, even
 * when fewer bytes are left.
 */
#include "tools/lib/MemoryFile.h"

#include <algorithm>
#include <cstring>

#include "engine/resources/FileErrors.h"

i16 MemoryFile::Read(void* buffer, u32 count, u32* done) {
    reads_.push_back(count);
    // SetPosition accepts places past the end, where the plain subtraction would wrap; such a read
    // copies nothing.
    u64 available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    u32 n = u32(std::min<u64>(count, available));
    if (n) std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    if (n) readEnd_ = std::max(readEnd_, position_);
    if (done) *done = n;
    return n < count ? kErrShortTransfer : 0;
}

i16 MemoryFile::SetPosition(i32 offset, u8 origin) {
    i64 base = origin == kFromCurrent ? i64(position_) : origin == kFromEnd ? i64(bytes_.size()) : 0;
    if (base + offset < 0) return kErrFileIo;
    position_ = u64(base + offset);
    return 0;
}

i16 MemoryFile::GetPosition(u32& position) {
    position = u32(position_);
    return 0;
}
