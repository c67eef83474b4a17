/*
 * Parses AIFF and AIFC sound files into a SoundFileInfo: format, markers, loop marker ids and the
 * place of the audio data, which itself is not loaded. Run checks the form header, then walks the
 * chunks in file order, filling the info as it goes. The SSND chunk is only remembered during the
 * walk and handled last, because its checks need the frame and channel counts from COMM, which may
 * come after it. The reading methods return 0 for success, and the first error ends the parse.
 */
#include "engine/sound/SoundFileFormat.h"

#include <cstring>

#include "engine/core/ByteOrder.h"

i16 MemorySoundInput::ReadAt(u32 offset, void* dest, u32 bytes) {
    // Testing the offset first keeps size_ - offset from wrapping, and no sum is formed that could
    // overflow. With 100 bytes, reading 20 at 90 fails because only 10 are left.
    if (offset > size_ || bytes > size_ - offset) return kSoundFileBadFormat;
    if (bytes) std::memcpy(dest, data_ + offset, bytes);
    return 0;
}

// The rate is chosen from the low byte of the exponent of an 80-bit extended number; the mantissa
// plays no part. 0x0E covers 32768 up to 65535, which is read as 44100.
u32 SampleRateFromExponent(u8 exponentLow) {
    switch (exponentLow) {
        case 0x0C:
            return 11025;
        case 0x0E:
            return 44100;
        default:
            return 22050;
    }
}

namespace {

constexpr u32 kCommBytes = 18;  // channels, frames, bits and the rate; the compression type is not used
constexpr u32 kInstBytes = 14;  // up to the sustain loop's end marker id
constexpr u32 kSsndHeaderBytes = 8;

struct Chunk {
    u32 id;
    u32 data;  // offset of the chunk's data in the file
    u32 size;
};

class SoundFileParser {
  public:
    SoundFileParser(SoundFileInput& input, SoundFileKind kind, SoundFileInfo* info)
        : in_(input), kind_(kind), info_(*info) {}

    i16 Run() {
        info_ = SoundFileInfo{};
        i16 err = ReadForm();
        if (err) return err;
        Chunk ssnd{};
        bool haveComm = false, haveSsnd = false;
        // The position is 64 bits wide so that a chunk size near the 32-bit limit cannot wrap it
        // back into the file; 12 is the end of the form header.
        for (u64 pos = 12; pos + 8 <= in_.Size();) {
            u8 head[8];
            if ((err = in_.ReadAt(u32(pos), head, 8))) return err;
            Chunk c{LoadBE32(head), u32(pos + 8), LoadBE32(head + 4)};
            // This ends the walk without an error, so a cut-off tail is accepted when COMM and
            // SSND came before it.
            if (c.size > in_.Size() - c.data) break;  // runs past the file: nothing from here on is used
            switch (c.id) {
                case FourCC("COMM"):
                    err = ReadComm(c);
                    haveComm = true;
                    break;
                case FourCC("SSND"):
                    ssnd = c;
                    haveSsnd = true;
                    break;
                case FourCC("MARK"):
                    err = ReadMarkers(c);
                    break;
                case FourCC("INST"):
                    err = ReadInstrument(c);
                    break;
                case FourCC("LIPS"):
                    err = kind_ == SoundFileKind::kAifc ? ReadTalkTable(c) : 0;
                    break;
                default:
                    break;
            }
            if (err) return err;
            // Odd-sized chunks are followed by a pad byte: data at 20 with size 5 puts the next
            // chunk at 26.
            pos = u64(c.data) + c.size + (c.size & 1);
        }
        if (!haveComm || !haveSsnd) return kSoundFileBadFormat;
        return kind_ == SoundFileKind::kAifc ? ReadCodedData(ssnd) : ReadSamples(ssnd);
    }

  private:
    i16 ReadForm() {
        if (in_.Size() < 12) return kSoundFileBadFormat;
        u8 head[12];
        if (i16 err = in_.ReadAt(0, head, 12)) return err;
        u32 type = kind_ == SoundFileKind::kAifc ? FourCC("AIFC") : FourCC("AIFF");
        if (LoadBE32(head) != FourCC("FORM") || LoadBE32(head + 8) != type) return kSoundFileBadFormat;
        return 0;
    }

    i16 ReadChunk(const Chunk& c, u32 bytes, std::vector<u8>* out) {
        out->resize(bytes);
        return bytes ? in_.ReadAt(c.data, out->data(), bytes) : 0;
    }

    i16 ReadComm(const Chunk& c) {
        if (c.size < kCommBytes) return kSoundFileBadFormat;
        std::vector<u8> d;
        if (i16 err = ReadChunk(c, kCommBytes, &d)) return err;
        info_.channels = LoadBE16(&d[0]);
        info_.frames = LoadBE32(&d[2]);
        info_.bitsPerSample = LoadBE16(&d[6]);
        info_.sampleRate = SampleRateFromExponent(d[9]);
        bool bitsOk = kind_ == SoundFileKind::kAifc ? info_.bitsPerSample == 16
                                                    : (info_.bitsPerSample == 8 || info_.bitsPerSample == 16);
        if ((info_.channels != 1 && info_.channels != 2) || !bitsOk) return kSoundFileBadFormat;
        // Keeps the sample length within 32 bits: 0x40000000 frames of 4 bytes make 0x100000000
        // and are refused.
        if (u64(info_.frames) * info_.BytesPerFrame() > 0xFFFFFFFFu) return kSoundFileBadFormat;
        return 0;
    }

    i16 ReadMarkers(const Chunk& c) {
        if (c.size < 2) return kSoundFileBadFormat;
        std::vector<u8> d;
        if (i16 err = ReadChunk(c, c.size, &d)) return err;
        ByteReader r(d.data(), d.size());
        u16 count = 0;
        r.BE16(count);
        // A marker takes at least 8 bytes: id 2, position 4, name length 1 and one name or pad
        // byte. A chunk of 26 bytes therefore holds 3 at most, whatever its count says.
        if (count > (c.size - 2) / 8) count = u16((c.size - 2) / 8);
        info_.markers.clear();
        for (u16 i = 0; i < count && r.Remaining() >= 8; ++i) {
            SoundMarker m;
            u16 id = 0;
            r.BE16(id);
            r.BE32(m.position);
            r.U8(m.nameLength);
            m.id = i16(id);
            if (!r.Bytes(m.name, m.nameLength)) break;  // a name running past the chunk
            m.name[m.nameLength] = 0;
            // Length byte and name together fill an even number of bytes: a name of 4 makes 5, so
            // one pad byte is skipped.
            if ((1 + m.nameLength) % 2) r.Skip(1);
            info_.markers.push_back(m);
        }
        return 0;
    }

    i16 ReadInstrument(const Chunk& c) {
        // A short chunk is not an error; the loop ids keep the values they had.
        if (c.size < kInstBytes) return 0;
        std::vector<u8> d;
        if (i16 err = ReadChunk(c, kInstBytes, &d)) return err;
        info_.loopStartId = LoadBE16(&d[10]);
        info_.loopEndId = LoadBE16(&d[12]);
        return 0;
    }

    i16 ReadTalkTable(const Chunk& c) {
        info_.hasTalkTable = true;
        return ReadChunk(c, c.size, &info_.talkTable);
    }

    i16 ReadSamples(const Chunk& ssnd) {
        if (ssnd.size < kSsndHeaderBytes) return kSoundFileBadFormat;
        info_.dataOffset = ssnd.data + kSsndHeaderBytes;
        info_.dataBytes = ssnd.size - kSsndHeaderBytes;
        return info_.LengthBytes() <= info_.dataBytes ? 0 : kSoundFileBadFormat;
    }

    i16 ReadCodedData(const Chunk& ssnd) {
        // Rounds up, so a last, partly filled block has a record too.
        u32 blockCount = u32((u64(info_.frames) + kAfcFramesPerBlock - 1) / kAfcFramesPerBlock);
        u64 tableEnd = kSsndHeaderBytes + kAfcCodecHeaderBytes + u64(kAfcBlockRecordBytes) * blockCount;
        // Bounds the table by the chunk before memory is sized from the frame count, and makes the
        // casts of tableEnd to u32 lossless.
        if (ssnd.size < tableEnd) return kSoundFileBadFormat;
        std::vector<u8> d;
        if (i16 err = ReadChunk(ssnd, u32(tableEnd), &d)) return err;
        ByteReader r(d.data(), d.size());
        r.Skip(kSsndHeaderBytes);
        AfcCodecHeader& h = info_.codec;
        u16 minSample = 0, maxSample = 0, reserved = 0;
        r.U8(h.widthMode);
        r.U8(h.minWidth);
        r.U8(h.maxWidth);
        r.U8(h.reserved);
        r.BE16(minSample);
        r.BE16(maxSample);
        r.BE16(reserved);
        h.minSample = i16(minSample);
        h.maxSample = i16(maxSample);
        h.reserved2 = i16(reserved);
        AfcCodeWidths widths;
        if (!widths.Init(h) || h.minSample > h.maxSample) return kSoundFileBadFormat;

        info_.dataOffset = ssnd.data + u32(tableEnd);
        info_.dataBytes = ssnd.size - u32(tableEnd);
        info_.blocks.resize(blockCount);
        for (AfcBlockRecord& b : info_.blocks) {
            u16 left = 0, right = 0;
            r.BE32(b.offset);
            r.BE32(b.bits);
            r.BE16(left);
            r.BE16(right);
            r.U8(b.stepIndex[0]);
            r.U8(b.stepIndex[1]);
            b.predictor[0] = i16(left);
            b.predictor[1] = i16(right);
            // Block offsets count from the end of the table; the 64-bit sum keeps a huge offset
            // from wrapping past the check.
            if (u64(b.offset) + b.Bytes() > info_.dataBytes) return kSoundFileBadFormat;
            // Only channels in use are checked; in a mono file the second step index may hold
            // anything.
            for (u16 ch = 0; ch < info_.channels; ++ch) {
                if (b.stepIndex[ch] > kAfcMaxStepIndex) return kSoundFileBadFormat;
            }
        }
        return r.Ok() ? 0 : kSoundFileBadFormat;
    }

    SoundFileInput& in_;
    SoundFileKind kind_;
    SoundFileInfo& info_;
};

}  // namespace

i16 ReadSoundFile(SoundFileInput& input, SoundFileKind kind, SoundFileInfo* info) {
    return SoundFileParser(input, kind, info).Run();
}
