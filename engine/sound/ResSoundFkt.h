#pragma once
// A sound whose samples come from a resource of the data files. A sound that fits
// into its stream memory is loaded whole at Open; a longer one streams through a ring
// of three buffers, each reloaded with the data that follows as soon as it is used up,
// with the loop marks honoured. Loads happen inside Read, so on the fill thread.
#include <memory>

#include "engine/core/String.h"
#include "engine/core/Types.h"
#include "engine/sound/SoundFileFormat.h"
#include "engine/sound/SoundFkt.h"

class File;

struct StreamBuffer {
    u32 start = 0;  // position in the PCM data of its first byte
    u32 capacity = 0;
    u32 valid = 0;  // bytes loaded
    u8* data = nullptr;
};

class ResSoundFkt : public SoundFkt {
  public:
    // bufferBytes is the size of each ring buffer, rounded up to a multiple of 16.
    ResSoundFkt(u16 soundId, u32 type, const char* name, u32 bufferBytes);
    ~ResSoundFkt() override;

    u32 GetStreamBytes() const override { return streamBytes_; }
    bool Read(void* dest, u32* bytes, i16* markCount, SoundMark* marks) override;
    bool Rewind(u32 frame) override;
    // Opens the resource, reads its header and loads the first buffers. A missing
    // resource or a header the reader rejects leaves the sound unopened: it plays as
    // silence that ends at once.
    void Open() override;
    void FreeBuffers() override;

    // The sound is never waiting for data here.
    virtual bool IsLoading() const { return false; }
    // Fills one ring buffer with the data at the read position.
    virtual void LoadBuffer(u8 index);
    // A compressed reader decodes *bytes of PCM from PCM byte `position` into dest,
    // sets *bytes to what it delivered and answers true; false means the data is stored
    // as it is delivered and is read raw.
    virtual bool DecodeInto(void* dest, u32* bytes, u32 position);
    // The reader's header parser: format fields, length, marks and the data start.
    virtual i16 ReadHeader() = 0;

    bool IsOpened() const { return opened_ != 0; }
    // The whole sound lies in one buffer; the resource is closed after Open.
    bool Fits() const { return fits_; }
    bool HasStream() const { return stream_ != nullptr; }
    u32 BufferSize() const { return bufferSize_; }
    const StreamBuffer& Buffer(u8 index) const { return buffers_[index]; }
    u8 CurrentBuffer() const { return current_; }
    const String& Name() const { return name_; }
    u32 Type() const { return type_; }

  protected:
    // The stored resource, for the header parser and for compressed data.
    SoundFileInput& ResourceInput();
    // Where the sample data starts, from the start of the resource.
    void SetDataStart(u32 offsetInResource);

  private:
    class StreamInput;
    enum class Copied { kFilled, kBufferEnd, kSoundEnd };
    struct ReadState;

    bool OpenStream();
    void CloseStream();
    void AllocateBuffers();
    void LoadInitialBuffers();
    // Where a read stops (the loop end while looping, else the length) and where a
    // loop starts again, in PCM bytes.
    bool LoopActive() const;
    u32 EndByte() const;
    u32 LoopStartByte() const;
    Copied CopyFromCurrent(ReadState& r);
    void CopyStretch(ReadState& r, u32 from, u32 bytes);
    // A load that came up short: the sound ends where the data ends.
    void EndAt(u32 byte);

    File* stream_ = nullptr;  // owned
    std::unique_ptr<StreamInput> input_;
    u32 readPosition_ = 0;
    u32 resourceStart_ = 0;  // offset of the resource in its data file
    u32 resourceSize_ = 0;
    u32 dataStart_ = 0;  // offset of the sample data in the data file
    u32 bufferOffset_ = 0;
    u32 streamBytes_;
    u32 bufferSize_;
    StreamBuffer buffers_[3];
    std::unique_ptr<u8[]> samples_;  // the one allocation the three buffers are cut from
    u8 current_ = 0;
    String name_;
    u32 type_;
    u8 opened_ = 0;
    bool fits_ = false;
};
