/*
 * Builds the chunked FORM container for sounds in a growing big-endian buffer. Sizes are not known
 * in advance, so FormWriter writes zeros and patches them later: EndChunk for a chunk, Finish for
 * the whole form. Callers begin a chunk, write its body through Out() and end it before beginning
 * another, because only one chunk start is remembered. Finish comes last.
 */
#include "tools/lib/SoundFileWriter.h"

#include <cstring>

#include "engine/sound/SoundMarker.h"

const char kLoopStartMarkerName[] = "LoopStart";
const char kLoopEndMarkerName[] = "LoopEnd";

FormWriter::FormWriter(u32 formType) {
    out_.BE32(FourCC("FORM"));
    out_.BE32(0);
    out_.BE32(formType);
}

void FormWriter::BeginChunk(u32 id) {
    out_.BE32(id);
    chunkStart_ = out_.Size();
    out_.BE32(0);
}

void FormWriter::EndChunk() {
    // Excludes the id and the size field itself, and is taken before padding: a body of 7 bytes
    // records 7 but occupies 8.
    size_t size = out_.Size() - chunkStart_ - 4;
    out_.PatchBE32(chunkStart_, u32(size));
    if (size % 2) out_.U8(0);
}

std::vector<u8> FormWriter::Finish() {
    // The form's size leaves out its own first 8 bytes but includes the chunks' headers and
    // padding.
    out_.PatchBE32(4, u32(out_.Size() - 8));
    return out_.Data();
}

void WriteExtendedRate(ByteWriter& out, u32 rate) {
    if (rate == 0) {
        out.Zeros(10);
        return;
    }
    // Finds the highest set bit; a zero rate, which has none, was handled above. For 22050 top is
    // 14, so the exponent is 16397 and the mantissa's upper half 0xAC440000, with its leading one
    // stored explicitly.
    int top = 31;
    while (!(rate & (1u << top))) --top;
    u64 mantissa = u64(rate) << (63 - top);
    out.BE16(u16(16383 + top));
    out.BE32(u32(mantissa >> 32));
    out.BE32(u32(mantissa));
}

void WriteCommonChunk(FormWriter& form, const CommonChunk& comm) {
    ByteWriter& out = form.Out();
    form.BeginChunk(FourCC("COMM"));
    out.BE16(comm.channels);
    out.BE32(comm.frames);
    out.BE16(comm.bits);
    WriteExtendedRate(out, comm.rate);
    if (comm.compressionName) {
        out.BE32(comm.compressionType);
        size_t length = std::strlen(comm.compressionName);
        out.U8(u8(length));
        out.Bytes(comm.compressionName, length);
        // The length byte counts towards the even size, so a four-letter name gets a pad byte and
        // a five-letter one does not.
        if ((length + 1) % 2) out.U8(0);
    }
    form.EndChunk();
}

namespace {

void WriteMarker(ByteWriter& out, u16 id, const std::string& name, u32 frame) {
    out.BE16(id);
    out.BE32(frame);
    size_t length = name.size() > 255 ? 255 : name.size();
    out.U8(u8(length));
    out.Bytes(name.data(), length);
    if ((length + 1) % 2) out.U8(0);
}

constexpr u16 kFirstVolumeMarkId = 1000;

}  // namespace

void WriteMarkerChunks(FormWriter& form, const SoundFileExtras& extras) {
    ByteWriter& out = form.Out();
    size_t count = extras.markers.size() + (extras.hasLoop ? 2 : 0);
    if (count == 0) return;
    form.BeginChunk(FourCC("MARK"));
    out.BE16(u16(count));
    u16 nextId = 1, nextVolumeId = kFirstVolumeMarkId;
    for (const SoundFileMarker& m : extras.markers) {
        bool volume = ParseVolumeMarkName(m.name.data(), u32(m.name.size()), nullptr);
        WriteMarker(out, volume ? nextVolumeId++ : nextId++, m.name, m.frame);
    }
    // The loop's markers continue the plain numbering. One plain marker, one volume mark and a
    // loop get 1, 1000, 2 and 3, and the instrument chunk refers to the last two by number.
    u16 loopStartId = nextId++, loopEndId = nextId++;
    if (extras.hasLoop) {
        WriteMarker(out, loopStartId, kLoopStartMarkerName, extras.loopStart);
        WriteMarker(out, loopEndId, kLoopEndMarkerName, extras.loopEnd);
    }
    form.EndChunk();
    if (!extras.hasLoop) return;
    form.BeginChunk(FourCC("INST"));
    out.U8(60);   // base note
    out.U8(0);    // detune
    out.U8(0);    // low note
    out.U8(127);  // high note
    out.U8(1);    // low velocity
    out.U8(127);  // high velocity
    out.BE16(0);  // gain
    out.BE16(1);  // sustain loop: forward
    out.BE16(loopStartId);
    out.BE16(loopEndId);
    out.BE16(0);  // release loop: none
    out.BE16(0);
    out.BE16(0);
    form.EndChunk();
}
