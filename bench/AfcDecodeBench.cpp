// Decoding speed of ".afc" sounds beside a widely used IMA ADPCM decoder on the same
// signal. Both report frames per second and the multiple of real time at 22050 Hz.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cstring>
#include <vector>

#include "engine/sound/AfcCodec.h"
#include "engine/sound/SoundFileFormat.h"
#include "tools/lib/AfcEncoder.h"
#include "tools/lib/SoundSignals.h"

namespace {

// Twenty seconds at this rate come to 22050 * 20 = 441000 frames.
constexpr u32 kRate = 22050;
constexpr u32 kSeconds = 20;

const PcmSound& Signal() {
    // Built on the first call and kept, so both benchmarks decode the same samples. Each one makes
    // its first call before its timed loop, which keeps the synthesis out of the results.
    static const PcmSound signal = MakeSpeechSignal(kRate * kSeconds, kRate, 1);
    return signal;
}

void ReportFrames(benchmark::State& state, u64 frames) {
    state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    // Dividing by the rate turns frames into seconds of sound, and kIsRate divides that by the
    // time spent. One pass of 441000 frames is 20 s of sound, so a pass taking 10 ms reports 2000.
    state.counters["x_realtime"] = benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
}

void BM_AfcDecode(benchmark::State& state) {
    std::vector<u8> file = EncodeAfc(Signal(), {});
    MemorySoundInput input(file.data(), u32(file.size()));
    SoundFileInfo info;
    // Parsing happens once, outside the loop, so the timing below covers block decoding alone. Any
    // result but 0 ends the benchmark with an error.
    if (ReadSoundFile(input, SoundFileKind::kAifc, &info) != 0) {
        state.SkipWithError("encoder output rejected");
        return;
    }
    AfcCodeWidths widths;
    widths.Init(info.codec);
    // Holds a single block. Each decoded block overwrites the one before, so the whole signal is
    // never stored.
    std::vector<i16> pcm(kAfcFramesPerBlock);
    const u8* coded = file.data() + info.dataOffset;
    u64 frames = 0;
    for (auto _ : state) {
        // Made anew for each pass and then handed to every block of that pass, so no pass starts
        // from what the previous one left behind.
        AfcChannelState s[2];
        for (const AfcBlockRecord& b : info.blocks) {
            DecodeAfcBlock(coded + b.offset, b.bits, b, 1, kAfcFramesPerBlock, info.codec, widths, pcm.data(), s);
            benchmark::DoNotOptimize(pcm.data());
        }
        frames += info.frames;
    }
    ReportFrames(state, frames);
}
BENCHMARK(BM_AfcDecode)->Unit(benchmark::kMillisecond);

// A file in memory for the library's virtual input and output.
struct MemoryFile {
    std::vector<u8> bytes;
    sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) { return sf_count_t(static_cast<MemoryFile*>(user)->bytes.size()); }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_SET ? 0 : (whence == SEEK_CUR ? f->pos : sf_count_t(f->bytes.size()));
    // With 100 bytes stored, an offset of -10 from SEEK_END gives position 90.
    f->pos = base + offset;
    return f->pos;
}
sf_count_t MemRead(void* dest, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t left = sf_count_t(f->bytes.size()) - f->pos;
    // A position beyond the end makes left negative, and the count then becomes 0 rather than a
    // negative number.
    if (count > left) count = left < 0 ? 0 : left;
    std::memcpy(dest, f->bytes.data() + f->pos, size_t(count));
    f->pos += count;
    return count;
}
sf_count_t MemWrite(const void* src, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // Grows the file only when the write passes its end, so seeking back to rewrite a header
    // leaves the length alone. With 100 bytes stored, 20 bytes written at position 90 make it 110.
    if (f->bytes.size() < size_t(f->pos + count)) f->bytes.resize(size_t(f->pos + count));
    std::memcpy(f->bytes.data() + f->pos, src, size_t(count));
    f->pos += count;
    return count;
}
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

// The initialiser is positional, so the functions must stay in the library's order: length, seek,
// read, write, tell.
SF_VIRTUAL_IO MemoryIo() { return SF_VIRTUAL_IO{MemLength, MemSeek, MemRead, MemWrite, MemTell}; }

void BM_SndfileImaAdpcmDecode(benchmark::State& state) {
    const PcmSound& signal = Signal();
    MemoryFile wav;
    SF_VIRTUAL_IO io = MemoryIo();
    SF_INFO out{};
    out.samplerate = int(kRate);
    out.channels = 1;
    out.format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
    SNDFILE* writer = sf_open_virtual(&io, SFM_WRITE, &out, &wav);
    if (!writer) {
        state.SkipWithError("cannot encode");
        return;
    }
    sf_writef_short(writer, signal.samples.data(), sf_count_t(signal.Frames()));
    // Closing completes the last block and the header, so it must come before the first read of
    // wav.
    sf_close(writer);
    // The codec stores whole blocks, so the decoder may return more frames than were written; the
    // extra 4096 leave room for them.
    std::vector<short> pcm(signal.Frames() + 4096);
    u64 frames = 0;
    for (auto _ : state) {
        // The previous pass, or the writer, left the position elsewhere, and the reader expects
        // the header at 0.
        wav.pos = 0;
        SF_INFO in{};
        SNDFILE* reader = sf_open_virtual(&io, SFM_READ, &in, &wav);
        frames += u64(sf_readf_short(reader, pcm.data(), sf_count_t(pcm.size())));
        benchmark::DoNotOptimize(pcm.data());
        sf_close(reader);
    }
    ReportFrames(state, frames);
}
BENCHMARK(BM_SndfileImaAdpcmDecode)->Unit(benchmark::kMillisecond);

}  // namespace
