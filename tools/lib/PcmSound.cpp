/*
 * Converts 16-bit PCM between WAVE bytes and interleaved samples, and changes its sample rate.
 * ReadWav walks the chunks until it meets sample data, needing the format chunk before it;
 * WriteWav emits one format chunk and one data chunk that ReadWav accepts for mono or stereo at a
 * non-zero rate. ResamplePcm works on the samples alone.
 */
#include "tools/lib/PcmSound.h"

#include <cmath>

#include "engine/core/ByteOrder.h"

PcmSound ResamplePcm(const PcmSound& in, u32 rate) {
    if (rate == in.sampleRate || in.Frames() == 0) {
        PcmSound same = in;
        same.sampleRate = rate;
        return same;
    }
    PcmSound out;
    out.channels = in.channels;
    out.sampleRate = rate;
    u32 inFrames = in.Frames();
    // The product needs 64 bits: 200000 frames at 44100 already pass 32. The count rounds down.
    u32 frames = u32(u64(inFrames) * rate / in.sampleRate);
    out.samples.resize(size_t(frames) * in.channels);
    double step = double(in.sampleRate) / rate;
    for (u32 f = 0; f < frames; ++f) {
        double at = f * step;
        u32 i = u32(at);
        double t = at - i;
        // The last frame has no right neighbour and is blended with itself. Doubling the rate of 3
        // frames gives 6 at a step of 0.5: frame 1 lies halfway between 0 and 1, frame 5 repeats
        // frame 2.
        u32 j = i + 1 < inFrames ? i + 1 : i;
        for (u16 c = 0; c < in.channels; ++c) {
            double a = in.samples[size_t(i) * in.channels + c];
            double b = in.samples[size_t(j) * in.channels + c];
            out.samples[size_t(f) * in.channels + c] = i16(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

namespace {

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

constexpr u16 kFormatPcm = 1;
constexpr u16 kFormatExtensible = 0xFFFE;

}  // namespace

bool ReadWav(const std::vector<u8>& bytes, PcmSound* out, std::string* error) {
    ByteReader r(bytes.data(), bytes.size());
    u32 riff = 0, riffSize = 0, wave = 0;
    if (!r.BE32(riff) || !r.LE32(riffSize) || !r.BE32(wave) || riff != FourCC("RIFF") || wave != FourCC("WAVE")) {
        return Fail(error, "not a RIFF WAVE file");
    }
    bool haveFormat = false;
    u16 format = 0, channels = 0, bits = 0;
    u32 rate = 0;
    // Chunks of other kinds are stepped over; fewer than 8 bytes cannot hold another chunk header.
    while (r.Remaining() >= 8) {
        u32 id = 0, size = 0;
        r.BE32(id);
        r.LE32(size);
        const u8* body = r.View(size);
        if (!body) return Fail(error, "a chunk runs past the end of the file");
        // RIFF pads chunks to even length. The result is not checked, so a last chunk without its
        // pad byte still passes.
        if (size % 2) r.Skip(1);
        if (id == FourCC("fmt ")) {
            if (size < 16) return Fail(error, "short format chunk");
            format = LoadLE16(body);
            channels = LoadLE16(body + 2);
            rate = LoadLE32(body + 4);
            bits = LoadLE16(body + 14);
            // The extensible header keeps the actual format in the first two bytes of its
            // subformat field, at byte 24.
            if (format == kFormatExtensible && size >= 26) format = LoadLE16(body + 24);
            haveFormat = true;
        } else if (id == FourCC("data")) {
            if (!haveFormat) return Fail(error, "sample data before the format chunk");
            if (format != kFormatPcm || bits != 16) return Fail(error, "only 16-bit PCM is supported");
            if (channels != 1 && channels != 2) return Fail(error, "only mono and stereo are supported");
            if (rate == 0) return Fail(error, "sample rate 0");
            out->channels = channels;
            out->sampleRate = rate;
            // Rounding down drops a partial frame: 10 bytes of stereo give 2 frames. Nothing is
            // written to out until the checks above have passed.
            u32 frames = size / (2u * channels);
            out->samples.resize(size_t(frames) * channels);
            for (size_t i = 0; i < out->samples.size(); ++i) out->samples[i] = i16(LoadLE16(body + 2 * i));
            return true;
        }
    }
    return Fail(error, "no sample data");
}

std::vector<u8> WriteWav(const PcmSound& sound) {
    ByteWriter w;
    u32 dataBytes = u32(sound.samples.size() * 2);
    w.BE32(FourCC("RIFF"));
    // The RIFF size excludes its first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header make 36.
    w.LE32(36 + dataBytes);
    w.BE32(FourCC("WAVE"));
    w.BE32(FourCC("fmt "));
    w.LE32(16);
    w.LE16(kFormatPcm);
    w.LE16(sound.channels);
    w.LE32(sound.sampleRate);
    w.LE32(sound.sampleRate * sound.channels * 2);
    w.LE16(u16(sound.channels * 2));
    w.LE16(16);
    w.BE32(FourCC("data"));
    w.LE32(dataBytes);
    for (i16 s : sound.samples) w.LE16(u16(s));
    return w.Data();
}
