#include "tools/lib/AfcEncoder.h"

#include <cstdlib>

namespace {

class BitWriter {
public:
    explicit BitWriter(std::vector<u8>& out) : out_(out) {}
    void Put(u32 value, u32 n) {
        for (u32 i = n; i-- > 0;) {
            if (bits_ % 8 == 0) out_.push_back(0);
            if ((value >> i) & 1) out_.back() |= u8(0x80 >> (bits_ % 8));
            ++bits_;
        }
    }
    u32 Bits() const { return bits_; }

private:
    std::vector<u8>& out_;
    u32 bits_ = 0;
};

// Beyond this error the raw sample is stored instead of a code.
int EscapeThreshold(int stepIndex) {
    int step = afc::kStepSizes[stepIndex];
    return step * 2 > 1024 ? step * 2 : 1024;
}

class ChannelEncoder {
public:
    ChannelEncoder(const AfcCodecHeader& header, const AfcCodeWidths& widths) : header_(header), widths_(widths) {}

    AfcChannelState state;

    void Encode(int target, BitWriter& out) {
        const AfcWidthParams& w = widths_.Params(state.stepIndex);
        u32 width = widths_[state.stepIndex];
        u32 bestCode = 0;
        int bestPredictor = state.predictor, bestError = std::abs(target - state.predictor);
        for (u32 magnitude = 1; magnitude < w.magnitudeMask; ++magnitude) {
            for (u32 sign : {0u, u32(w.signBit)}) {
                u32 code = magnitude | sign;
                int predictor = Clamp(state.predictor + afc::CodeDelta(state.stepIndex, code, w));
                int error = std::abs(target - predictor);
                if (error < bestError) bestCode = code, bestPredictor = predictor, bestError = error;
            }
        }
        if (bestError > EscapeThreshold(state.stepIndex)) {
            bestCode = w.magnitudeMask;
            out.Put(bestCode, width);
            out.Put(u16(i16(target)), 16);
            state.predictor = target;
        } else {
            out.Put(bestCode, width);
            state.predictor = bestPredictor;
        }
        state.stepIndex = afc::StepIndexAfter(state.stepIndex, bestCode, w);
    }

private:
    int Clamp(int v) const { return v < header_.minSample ? header_.minSample : (v > header_.maxSample ? header_.maxSample : v); }

    const AfcCodecHeader& header_;
    const AfcCodeWidths& widths_;
};

}  // namespace

AfcCodedSound EncodeAfcBlocks(const PcmSound& sound) {
    AfcCodedSound coded;
    AfcCodeWidths widths;
    widths.Init(coded.header);
    ChannelEncoder channels[2] = {{coded.header, widths}, {coded.header, widths}};
    u32 frames = sound.Frames();
    for (u32 first = 0; first < frames; first += kAfcFramesPerBlock) {
        AfcBlockRecord block;
        block.offset = u32(coded.codes.size());
        for (u16 c = 0; c < sound.channels; ++c) {
            block.predictor[c] = i16(channels[c].state.predictor);
            block.stepIndex[c] = u8(channels[c].state.stepIndex);
        }
        BitWriter out(coded.codes);
        u32 end = first + kAfcFramesPerBlock < frames ? first + kAfcFramesPerBlock : frames;
        for (u32 f = first; f < end; ++f) {
            for (u16 c = 0; c < sound.channels; ++c) channels[c].Encode(sound.samples[size_t(f) * sound.channels + c], out);
        }
        block.bits = out.Bits();
        coded.blocks.push_back(block);
    }
    return coded;
}

std::vector<u8> EncodeAfc(const PcmSound& sound, const AfcEncodeOptions& options) {
    AfcCodedSound coded = EncodeAfcBlocks(sound);
    FormWriter form(FourCC("AIFC"));
    ByteWriter& out = form.Out();
    WriteCommonChunk(form, CommonChunk{sound.channels, sound.Frames(), 16, sound.sampleRate, FourCC("VADP"),
                                       "Vintrel ADPCM"});
    WriteMarkerChunks(form, options.extras);
    if (options.hasTalkTable) {
        form.BeginChunk(FourCC("LIPS"));
        out.Bytes(options.talkTable.data(), options.talkTable.size());
        form.EndChunk();
    }
    form.BeginChunk(FourCC("SSND"));
    out.BE32(0);  // offset
    out.BE32(0);  // block size
    const AfcCodecHeader& h = coded.header;
    out.U8(h.widthMode);
    out.U8(h.minWidth);
    out.U8(h.maxWidth);
    out.U8(h.reserved);
    out.BE16(u16(h.minSample));
    out.BE16(u16(h.maxSample));
    out.BE16(u16(h.reserved2));
    for (const AfcBlockRecord& b : coded.blocks) {
        out.BE32(b.offset);
        out.BE32(b.bits);
        out.BE16(u16(b.predictor[0]));
        out.BE16(u16(b.predictor[1]));
        out.U8(b.stepIndex[0]);
        out.U8(b.stepIndex[1]);
    }
    out.Bytes(coded.codes.data(), coded.codes.size());
    form.EndChunk();
    return form.Finish();
}
