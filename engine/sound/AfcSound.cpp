/*
 * Turns block-coded sound into PCM for the ring buffers of the base class. ReadHeader takes the
 * block list, code widths and talk table from the container and sizes the input buffer. After that
 * each load calls DecodeInto, which finds the block, lets FillInput read coded bytes ahead and has
 * DecodeBlock expand them. Every block is decoded with a fresh channel state, so StartBlock can
 * seek to one without decoding those before it.
 */
#include "engine/sound/AfcSound.h"

#include <cstring>

#include "engine/core/SystemUtil.h"

namespace {

constexpr u32 kScratchBytes = kAfcFramesPerBlock * 4;  // a block of 16-bit stereo
constexpr double kTalkValuesPerSecond = 12.0;

}  // namespace

// The base class rounds the result up to a multiple of 16 again: 1003 becomes 1000 here and 1008
// there.
AfcSound::AfcSound(u16 soundId, u32 type, const char* name, u32 bufferBytes)
    : MarkedSoundFkt(soundId, type, name, bufferBytes & ~7u), scratch_(std::make_unique<u8[]>(kScratchBytes)) {}

AfcSound::~AfcSound() = default;

i16 AfcSound::ReadHeader() {
    SoundFileInfo info;
    if (i16 err = ReadContainer(SoundFileKind::kAifc, &info)) return err;
    codec_ = info.codec;
    widths_.Init(codec_);
    blocks_ = std::move(info.blocks);
    hasTalkTable_ = info.hasTalkTable;
    talkTable_ = std::move(info.talkTable);
    codedStart_ = info.dataOffset;
    codedSize_ = info.dataBytes;
    decodedBytesPerBlock_ = bytesPerFrame * kAfcFramesPerBlock;
    // Half the ring, but never less than the longest block, so every block can be read.
    inputCapacity_ = GetStreamBytes() / 2;
    for (const AfcBlockRecord& b : blocks_) inputCapacity_ = b.Bytes() > inputCapacity_ ? b.Bytes() : inputCapacity_;
    input_.assign(size_t(inputCapacity_) + 1, 0);
    inputOffset_ = inputValid_ = 0;
    StartBlock(0);
    return 0;
}

bool AfcSound::GetTalkValue(u8* high, u8* low) const {
    *high = 0;
    *low = 0;
    if (!hasTalkTable_) return false;
    // Half a second after the start the index is 6, and a byte 0x35 there gives 3 and 5. A time
    // before the start makes k negative and leaves both values 0.
    double k = (GetSeconds() - startTime) * kTalkValuesPerSecond;
    if (k >= 0 && k < double(talkTable_.size())) {
        u8 value = talkTable_[size_t(k)];
        *high = value >> 4;
        *low = value & 0x0F;
    }
    return true;
}

void AfcSound::StartBlock(u32 position) {
    // With 4096-byte blocks, position 10000 is block 2 with 1808 bytes to skip. Decoded bytes left
    // in scratch_ belong to the old position and are dropped.
    currentBlock_ = decodedBytesPerBlock_ ? position / decodedBytesPerBlock_ : 0;
    skip_ = position - currentBlock_ * decodedBytesPerBlock_;
    decodedPosition_ = position;
    partialOffset_ = partialValid_ = 0;
}

u32 AfcSound::CompressedBytesToRead() const {
    u32 total = 0;
    for (u32 b = currentBlock_; b < blocks_.size(); ++b) {
        // The span is measured from the current block's offset, so the records must be in
        // ascending order. inputCapacity_ covers the longest block, so the current one fits.
        u32 end = blocks_[b].offset + blocks_[b].Bytes() - blocks_[currentBlock_].offset;
        if (end > inputCapacity_) break;
        total = end;
    }
    return total;
}

bool AfcSound::FillInput() {
    const AfcBlockRecord& block = blocks_[currentBlock_];
    if (block.offset >= inputOffset_ && u64(block.offset) + block.Bytes() <= u64(inputOffset_) + inputValid_) {
        return true;
    }
    inputOffset_ = block.offset;
    inputValid_ = CompressedBytesToRead();
    if (ResourceInput().ReadAt(codedStart_ + inputOffset_, input_.data(), inputValid_) != 0) {
        inputValid_ = 0;
        return false;
    }
    // A short read leaves older bytes behind its end; the zero keeps a code read that runs over
    // from picking them up.
    input_[inputValid_] = 0;
    return true;
}

void AfcSound::DecodeBlock(u8* dest) {
    const AfcBlockRecord& block = blocks_[currentBlock_];
    u32 at = block.offset - inputOffset_;
    // Never past the block's own bits, nor past what the input holds.
    u64 available = u64(inputValid_ - at) * 8;
    u32 bits = block.bits < available ? block.bits : u32(available);
    AfcChannelState state[2];
    i16 pcm[kAfcFramesPerBlock * 2];
    DecodeAfcBlock(input_.data() + at, bits, block, channels, kAfcFramesPerBlock, codec_, widths_, pcm, state);
    std::memcpy(dest, pcm, decodedBytesPerBlock_);
    ++currentBlock_;
    ++blocksDecoded_;
}

bool AfcSound::DecodeInto(void* dest, u32* bytes, u32 position) {
    u8* out = static_cast<u8*>(dest);
    u32 want = *bytes, done = 0;
    // Calls that follow on from each other keep the rest of the scratch block; any other position
    // is a seek.
    if (position != decodedPosition_) StartBlock(position);
    while (done < want) {
        if (partialOffset_ < partialValid_) {
            u32 n = partialValid_ - partialOffset_ < want - done ? partialValid_ - partialOffset_ : want - done;
            std::memcpy(out + done, scratch_.get() + partialOffset_, n);
            partialOffset_ += n;
            done += n;
            continue;
        }
        if (currentBlock_ >= blocks_.size() || !FillInput()) break;
        // A whole block goes straight to the destination. A partial one goes through scratch_,
        // which keeps its rest for the next call.
        if (skip_ == 0 && want - done >= decodedBytesPerBlock_) {
            DecodeBlock(out + done);
            done += decodedBytesPerBlock_;
        } else {
            DecodeBlock(scratch_.get());
            partialValid_ = decodedBytesPerBlock_;
            partialOffset_ = skip_;
            skip_ = 0;
        }
    }
    // A short delivery still answers true; LoadBuffer takes the lower count as the end of the
    // sound.
    decodedPosition_ = position + done;
    *bytes = done;
    return true;
}
