/*
 * Writes PCM as an AIFF file: the common chunk, the markers, then the samples behind two zero
 * fields.
 */
#include "tools/lib/AiffWriter.h"

std::vector<u8> EncodeAiff(const PcmSound& sound, const SoundFileExtras& extras, u16 bits) {
    FormWriter form(FourCC("AIFF"));
    ByteWriter& out = form.Out();
    WriteCommonChunk(form, CommonChunk{sound.channels, sound.Frames(), bits, sound.sampleRate, 0, nullptr});
    WriteMarkerChunks(form, extras);
    form.BeginChunk(FourCC("SSND"));
    out.BE32(0);  // offset
    out.BE32(0);  // block size
    for (i16 s : sound.samples) {
        if (bits == 8) {
            // The shift keeps the sign: -256 becomes -1, stored as 0xFF.
            out.U8(u8(s >> 8));
        } else {
            out.BE16(u16(s));
        }
    }
    form.EndChunk();
    return form.Finish();
}
