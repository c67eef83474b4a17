/*
 * Streams PCM from a resource to the caller of Read. Open finds the resource, lets the subclass
 * parse the header, then allocates and fills the buffers. Read copies from the current buffer
 * through CopyFromCurrent, which reloads a used-up buffer, repeats a loop or marks the sound
 * exhausted. readPosition_ is where the next load starts, while current_ and bufferOffset_ say
 * where the next copy starts; Rewind has to set them together.
 */
#include "engine/sound/ResSoundFkt.h"

#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/SystemUtil.h"
#include "engine/resources/File.h"
#include "engine/resources/ResourceManager.h"

// The resource's bytes through its data file, bounded by the resource's size.
class ResSoundFkt::StreamInput : public SoundFileInput {
  public:
    explicit StreamInput(ResSoundFkt& sound) : sound_(sound) {}
    u32 Size() const override { return sound_.resourceSize_; }
    i16 ReadAt(u32 offset, void* dest, u32 bytes) override {
        // Comparing with the bytes left avoids a sum of offset and bytes that could wrap. Unlike
        // ReadSome, a request past the end fails as a whole.
        if (!sound_.stream_ || offset > Size() || bytes > Size() - offset) return kSoundFileBadFormat;
        if (i16 err = sound_.stream_->SetPosition(i32(sound_.resourceStart_ + offset), File::kFromStart)) return err;
        return bytes ? sound_.stream_->Read(dest, bytes) : 0;
    }
    // As much as can be read, up to bytes.
    u32 ReadSome(u32 offset, void* dest, u32 bytes) {
        if (!sound_.stream_ || offset > Size()) return 0;
        if (bytes > Size() - offset) bytes = Size() - offset;
        if (sound_.stream_->SetPosition(i32(sound_.resourceStart_ + offset), File::kFromStart) != 0) return 0;
        u32 done = 0;
        sound_.stream_->Read(dest, bytes, &done);
        return done;
    }

  private:
    ResSoundFkt& sound_;
};

// Progress of one Read call: want and room are the limits, done and found what has been delivered
// so far.
struct ResSoundFkt::ReadState {
    u8* dest;
    u32 want;
    SoundMark* marks;
    i16 room;
    u32 done = 0;
    i16 found = 0;
};

namespace {

// Ring buffers are never empty, so every load makes progress.
constexpr u32 kMinBufferBytes = 16;

u32 RoundBufferBytes(u32 bytes) {
    // 100 becomes 112, and 0 is raised to the minimum of 16.
    u32 rounded = u32((u64(bytes) + 15) & ~u64(15));
    return rounded < kMinBufferBytes ? kMinBufferBytes : rounded;
}

}  // namespace

ResSoundFkt::ResSoundFkt(u16 soundId, u32 type, const char* name, u32 bufferBytes)
    : SoundFkt(soundId),
      input_(std::make_unique<StreamInput>(*this)),
      streamBytes_(3 * RoundBufferBytes(bufferBytes)),
      bufferSize_(RoundBufferBytes(bufferBytes)),
      name_(name ? name : ""),
      type_(type) {}

ResSoundFkt::~ResSoundFkt() { CloseStream(); }

SoundFileInput& ResSoundFkt::ResourceInput() { return *input_; }

void ResSoundFkt::SetDataStart(u32 offsetInResource) { dataStart_ = offsetInResource; }

bool ResSoundFkt::OpenStream() {
    if (stream_) return true;
    ResourceManager* resources = gApplication ? gApplication->resources : nullptr;
    u32 size = 0;
    if (!resources || resources->FindResource(type_, name_.CStr(), size) != 0 || size == 0) {
        DebugPrintf("Resource not found:  %s%s", name_.CStr(), "\n");
        return false;
    }
    File* file = nullptr;
    u32 offset = 0;
    if (resources->OpenResource(type_, name_.CStr(), file, offset) != 0 || !file) {
        DebugPrintf("Error opening resource:  %s%s", name_.CStr(), "\n");
        return false;
    }
    stream_ = file;
    resourceStart_ = offset;
    resourceSize_ = size;
    return true;
}

void ResSoundFkt::CloseStream() {
    if (!stream_) return;
    // The manager that opened the file closes it; once the manager is gone, the file is deleted
    // here.
    if (gApplication && gApplication->resources) {
        gApplication->resources->CloseResource(stream_);
    } else {
        delete stream_;
    }
    stream_ = nullptr;
}

void ResSoundFkt::Open() {
    exhausted = 0;
    if (opened_) {
        if (buffers_[0].data) return;
        // The buffers were freed: load them again, from the resource if it was closed.
        if (!OpenStream()) return;
    } else {
        if (!OpenStream()) return;
        // A rejected header leaves opened_ at 0, so a later Open tries again from the start.
        if (ReadHeader() != 0) {
            CloseStream();
            return;
        }
        opened_ = 1;
    }
    // AllocateBuffers needs the length from the header and decides fits_, which the loading and
    // the closing below depend on.
    AllocateBuffers();
    LoadInitialBuffers();
    if (fits_) CloseStream();
}

void ResSoundFkt::AllocateBuffers() {
    // With buffers of 112 bytes, a sound of 336 bytes is loaded whole and one of 340 is streamed.
    fits_ = lengthBytes <= streamBytes_;
    if (fits_) {
        // Even an empty sound gets one byte, because a null data pointer means that the buffers
        // are not loaded.
        samples_ = std::make_unique<u8[]>(lengthBytes ? lengthBytes : 1);
        buffers_[0] = {0, lengthBytes, 0, samples_.get()};
        buffers_[1] = buffers_[2] = StreamBuffer{};
        bufferSize_ = streamBytes_;
        return;
    }
    samples_ = std::make_unique<u8[]>(streamBytes_);
    for (u32 i = 0; i < 3; ++i) buffers_[i] = {0, bufferSize_, 0, samples_.get() + i * bufferSize_};
}

void ResSoundFkt::LoadInitialBuffers() {
    readPosition_ = 0;
    current_ = 0;
    bufferOffset_ = 0;
    LoadBuffer(0);
    u32 loaded = buffers_[0].valid;
    for (u8 i = 1; i < 3 && !fits_ && lengthBytes > loaded + bufferSize_; ++i) {
        LoadBuffer(i);
        loaded += buffers_[i].valid;
    }
}

void ResSoundFkt::FreeBuffers() {
    if (ownsBuffers) samples_.reset();
    // The null data pointers make the next Open load again and let Read report the end until then.
    for (StreamBuffer& b : buffers_) b = StreamBuffer{};
}

bool ResSoundFkt::LoopActive() const {
    // A count of -1 loops forever.
    if (!looping || !(loopCount == -1 || loopCount > 0)) return false;
    u32 start = 0, end = 0;
    if (!GetMarkPosition(loopStartMark, &start) || !GetMarkPosition(loopEndMark, &end)) return false;
    // A loop that ends at or before its start, or past the sound, plays as no loop.
    return start < end && end <= lengthFrames;
}

u32 ResSoundFkt::EndByte() const {
    u32 frame = lengthFrames;
    if (LoopActive()) GetMarkPosition(loopEndMark, &frame);
    return frame * bytesPerFrame;
}

u32 ResSoundFkt::LoopStartByte() const {
    u32 frame = 0;
    if (LoopActive()) GetMarkPosition(loopStartMark, &frame);
    return frame * bytesPerFrame;
}

bool ResSoundFkt::DecodeInto(void*, u32*, u32) { return false; }

void ResSoundFkt::LoadBuffer(u8 index) {
    StreamBuffer& b = buffers_[index];
    if (!b.data) return;
    // A sound that fits is loaded whole, so its loop may change later; a streamed one stops each load at the loop end
    // and goes on from the loop start.
    bool streamedLoop = !fits_ && LoopActive();
    u32 end = fits_ ? lengthBytes : EndByte();
    if (streamedLoop && readPosition_ >= end) readPosition_ = LoopStartByte();
    // The buffer already holds this data, as after a rewind to its start, so just the read
    // position moves on.
    if (b.start == readPosition_ && b.valid) {
        readPosition_ += b.valid;
        return;
    }
    u32 left = end > readPosition_ ? end - readPosition_ : 0;
    u32 size = b.capacity;
    // With a capacity of 1600 and 2000 bytes left, two loads of 1000 follow instead of one of 1600
    // and one of 400. The half is cut to whole frames.
    if (left > size && left / 2 < size) {
        size = left / 2 / bytesPerFrame * bytesPerFrame;  // the tail is split into two equal loads
    } else if (size > left) {
        size = left;
    }
    u32 got = size;
    if (!DecodeInto(b.data, &got, readPosition_)) {
        got = input_->ReadSome(dataStart_ + readPosition_, b.data, size);
    }
    if (got > size) got = size;
    b.start = readPosition_;
    b.valid = got;
    readPosition_ += got;
    // Shortening the length makes EndByte agree with the data there is, so the copy finds its end
    // in this buffer.
    if (got < size) EndAt(readPosition_);
}

void ResSoundFkt::EndAt(u32 byte) {
    lengthFrames = byte / bytesPerFrame;
    lengthBytes = lengthFrames * bytesPerFrame;
}

void ResSoundFkt::CopyStretch(ReadState& r, u32 from, u32 bytes) {
    if (bytes == 0) return;
    const StreamBuffer& b = buffers_[current_];
    std::memcpy(r.dest + r.done, b.data + (from - b.start), bytes);
    if (r.found < r.room) {
        i16 count = i16(r.room - r.found);
        u32 firstFrame = from / bytesPerFrame;
        CollectMarks(firstFrame, (from + bytes) / bytesPerFrame, &count, r.marks + r.found);
        // Marks come back as frames of the sound and leave as frames of the caller's buffer. With
        // 100 frames already delivered and a copy from frame 1000, a mark at 1010 becomes 110.
        for (i16 i = 0; i < count; ++i) r.marks[r.found + i].position += r.done / bytesPerFrame - firstFrame;
        r.found = i16(r.found + count);
    }
    r.done += bytes;
}

ResSoundFkt::Copied ResSoundFkt::CopyFromCurrent(ReadState& r) {
    const StreamBuffer& b = buffers_[current_];
    u32 end = EndByte();
    // Both limits count as inside, so an end exactly at the buffer's edge is handled here and not
    // by another load.
    bool endHere = b.start <= end && end <= b.start + b.valid;
    u32 limit = endHere ? end - b.start : b.valid;
    // The end may have moved since the last read, for instance when looping was switched on or
    // off.
    if (bufferOffset_ > limit) bufferOffset_ = limit;
    u32 left = r.want - r.done;
    // Strictly less: a read that reaches the limit exactly goes on below, so the reload or the end
    // of the sound happens in this call and not in the next.
    if (bufferOffset_ + left < limit) {
        CopyStretch(r, b.start + bufferOffset_, left);
        bufferOffset_ += left;
        return Copied::kFilled;
    }
    CopyStretch(r, b.start + bufferOffset_, limit - bufferOffset_);
    bufferOffset_ = limit;
    if (!endHere) {
        LoadBuffer(current_);
        return Copied::kBufferEnd;
    }
    if (!LoopActive()) {
        exhausted = 1;
        return Copied::kSoundEnd;
    }
    u32 loopStart = LoopStartByte();
    if (b.start <= loopStart && loopStart < end) {
        // The loop body lies in this buffer: repeat it without touching the file.
        while (r.done < r.want) {
            u32 n = r.want - r.done < end - loopStart ? r.want - r.done : end - loopStart;
            CopyStretch(r, loopStart, n);
            bufferOffset_ = loopStart - b.start + n;
        }
        return Copied::kFilled;
    }
    LoadBuffer(current_);  // wraps the read position to the loop start
    return Copied::kBufferEnd;
}

bool ResSoundFkt::Read(void* dest, u32* bytes, i16* markCount, SoundMark* marks) {
    ReadState r{static_cast<u8*>(dest), *bytes, marks, *markCount};
    *markCount = 0;
    if (exhausted || !opened_ || !buffers_[0].data) {
        // An unopened sound or one without buffers counts as finished, so callers see the same
        // state as after a normal end.
        exhausted = 1;
        *bytes = 0;
        return false;
    }
    bool ended = false;
    int emptyAdvances = 0;
    while (r.done < r.want) {
        u32 before = r.done;
        Copied c = CopyFromCurrent(r);
        if (c == Copied::kSoundEnd) ended = true;
        if (c != Copied::kBufferEnd) break;
        // The used-up buffer holds the data after the other two now; go on in the next.
        bufferOffset_ = 0;
        // A sound that fits has just the first buffer.
        current_ = fits_ ? 0 : u8((current_ + 1) % 3);
        emptyAdvances = r.done == before ? emptyAdvances + 1 : 0;
        // More than a full round of the ring has delivered nothing; going on could loop without
        // end.
        if (emptyAdvances > 3) {
            exhausted = 1;  // no buffer could be given data
            ended = true;
            break;
        }
    }
    *bytes = r.done;
    *markCount = r.found;
    // False also when the buffer was filled to the last byte but the sound ended there.
    return r.done == r.want && !ended;
}

bool ResSoundFkt::Rewind(u32 frame) {
    exhausted = 0;
    if (!opened_ || !buffers_[0].data) return true;
    if (frame > lengthFrames) frame = lengthFrames;
    u32 target = frame * bytesPerFrame;
    // A sound that fits needs no load to seek, which matters because its file is closed after
    // Open.
    if (fits_ && target >= buffers_[0].start && target <= buffers_[0].start + buffers_[0].valid) {
        bufferOffset_ = target - buffers_[0].start;
    } else {
        readPosition_ = target;
        for (u8 i = 0; i < 3; ++i) {
            // Each load moves readPosition_ on, so the three buffers line up from the target.
            if (buffers_[i].capacity) LoadBuffer(i);
        }
        current_ = 0;
        bufferOffset_ = 0;
    }
    // At the very end there is nothing left to play, unless a loop leads back.
    if (frame == lengthFrames && !LoopActive()) exhausted = 1;
    return true;
}
