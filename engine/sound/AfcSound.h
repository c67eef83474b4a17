#pragma once
// The program's compressed sounds (".afc"): an AIFC container whose samples are
// coded in independent 1024-frame blocks of adaptive codes, with markers, a sustain
// loop and twelve mouth positions a second for talking sprites. The ring buffers
// hold decoded 16-bit PCM; the coded data is read ahead, whole blocks at a time, into
// an input buffer of half the ring's size.
#include <memory>
#include <vector>

#include "engine/sound/AfcCodec.h"
#include "engine/sound/MarkedSoundFkt.h"

class AfcSound : public MarkedSoundFkt {
  public:
    // bufferBytes is rounded down to a multiple of 8 first. Voice lines are 'VOIC',
    // music and effects 'SOUN'.
    AfcSound(u16 soundId, u32 type, const char* name, u32 bufferBytes);
    ~AfcSound() override;

    // The byte for the moment trunc((now - start time) x 12); past the table's end the
    // mouth is closed (true with 0 and 0); false without a table.
    bool GetTalkValue(u8* high, u8* low) const override;
    bool DecodeInto(void* dest, u32* bytes, u32 position) override;
    i16 ReadHeader() override;

    const AfcCodecHeader& CodecHeader() const { return codec_; }
    bool HasTalkTable() const { return hasTalkTable_; }
    // Blocks decoded since the sound was opened (each seek decodes from its block on).
    u32 BlocksDecoded() const { return blocksDecoded_; }

  protected:
    // The bytes of whole blocks from the current block on that fit into the input buffer.
    virtual u32 CompressedBytesToRead() const;
    virtual void DecodeBlock(u8* dest);
    // The decoder continues at `position`: its block and the frames to skip in it.
    virtual void StartBlock(u32 position);

  private:
    bool FillInput();

    std::vector<AfcBlockRecord> blocks_;
    std::vector<u8> talkTable_;
    bool hasTalkTable_ = false;
    AfcCodecHeader codec_;
    AfcCodeWidths widths_;
    std::vector<u8> input_;  // capacity plus one spare byte for the 16-bit code reads
    u32 inputOffset_ = 0;    // of the input's first byte, from the start of the coded data
    u32 inputValid_ = 0;
    u32 inputCapacity_ = 0;
    u32 codedStart_ = 0;  // the coded data, from the start of the resource
    u32 codedSize_ = 0;
    u32 currentBlock_ = 0;
    u32 decodedPosition_ = 0;  // PCM byte the next delivered byte stands for
    u32 skip_ = 0;             // bytes of the next decoded block before decodedPosition_
    u32 partialOffset_ = 0;    // next byte to deliver from the scratch block
    u32 partialValid_ = 0;
    u32 decodedBytesPerBlock_ = 0;
    u32 blocksDecoded_ = 0;
    std::unique_ptr<u8[]> scratch_;  // one decoded block
};
