/*
 * Turns 16-bit PCM into adaptive delta codes and wraps them in an AIFC container. EncodeAfcBlocks
 * keeps one ChannelEncoder per channel, whose predictor and step index run on from block to block,
 * while each block gets its own BitWriter and so starts on a byte boundary. ChannelEncoder tries
 * the two codes around the wanted change, looks one sample ahead and moves its state with the
 * codec's own functions. EncodeAfc then writes the chunks, with the block records ahead of the
 * codes in the sound data.
 */
#include "tools/lib/AfcEncoder.h"

#include <cstdlib>

#include "tools/lib/BitWriter.h"

namespace {

// Beyond this error the raw sample is stored instead of a code.
int EscapeThreshold(int stepIndex) {
    int step = afc::kStepSizes[stepIndex];
    // Twice the step, but at least 1024: a step of 300 gives 1024, a step of 700 gives 1400.
    return step * 2 > 1024 ? step * 2 : 1024;
}

// The outcome of trying one code: the state it would leave and the absolute error of the rebuilt
// sample. Nothing is committed until Encode copies after into state.
struct Choice {
    u32 code = 0;
    AfcChannelState after;
    int error = 0;
};

// Chooses each code by its own error plus the error the best code for the next
// sample would leave, so a code that sets the step up badly loses to its neighbour.
class ChannelEncoder {
  public:
    ChannelEncoder(const AfcCodecHeader& header, const AfcCodeWidths& widths) : header_(header), widths_(widths) {}

    AfcChannelState state;

    void Encode(int target, const int* next, BitWriter& out) {
        const AfcWidthParams& w = widths_.Params(state.stepIndex);
        u32 width = widths_[state.stepIndex];
        u32 lo = 0, hi = 0;
        Bracket(state, target, &lo, &hi);
        Choice best;
        // Negative means no candidate has been costed yet. A tie keeps lo, since only a smaller
        // cost replaces it.
        double bestCost = -1;
        for (u32 code : {lo, hi}) {
            Choice c = Apply(state, code, target);
            // Squared in double because an error of 65535 would overflow an int when squared.
            double cost = double(c.error) * c.error;
            // next is null at the last sample of the sound, where only the code's own error
            // counts.
            if (next) {
                Choice follow = Nearest(c.after, *next);
                cost += double(follow.error) * follow.error;
            }
            if (bestCost < 0 || cost < bestCost) best = c, bestCost = cost;
        }
        // The test uses the closest code for this sample alone, whichever code the lookahead
        // picked.
        if (Nearest(state, target).error > EscapeThreshold(state.stepIndex)) {
            // The all-ones magnitude announces 16 raw bits. The predictor becomes the exact
            // sample, and the step index still moves by StepIndexAfter, as it does for any other
            // code.
            out.Put(w.magnitudeMask, width);
            out.Put(u16(i16(target)), 16);
            state.predictor = target;
            state.stepIndex = afc::StepIndexAfter(state.stepIndex, w.magnitudeMask, w);
            return;
        }
        out.Put(best.code, width);
        state = best.after;
    }

  private:
    int Clamp(int v) const {
        return v < header_.minSample ? header_.minSample : (v > header_.maxSample ? header_.maxSample : v);
    }

    Choice Apply(const AfcChannelState& from, u32 code, int target) const {
        const AfcWidthParams& w = widths_.Params(from.stepIndex);
        Choice c;
        c.code = code;
        c.after.predictor = Clamp(from.predictor + afc::CodeDelta(from.stepIndex, code, w));
        c.after.stepIndex = afc::StepIndexAfter(from.stepIndex, code, w);
        c.error = std::abs(target - c.after.predictor);
        return c;
    }

    // The two codes whose changes lie either side of the wanted one; magnitudes grow
    // with their deltas, so a binary search finds them.
    void Bracket(const AfcChannelState& from, int target, u32* lo, u32* hi) const {
        const AfcWidthParams& w = widths_.Params(from.stepIndex);
        int want = target - from.predictor;
        u32 sign = want < 0 ? w.signBit : 0;
        u32 first = 0, last = w.magnitudeMask - 1u;  // the all-ones magnitude is the escape
        // Ends on the largest magnitude whose change does not exceed the wanted one, or on 0 if
        // none fits. With a magnitudeMask of 7 the search covers 0 to 6.
        while (first < last) {
            // Rounding up guarantees progress: with first 2 and last 3, rounding down would pick 2
            // again and never end.
            u32 mid = (first + last + 1) / 2;
            if (std::abs(afc::CodeDelta(from.stepIndex, mid, w)) <= std::abs(want)) {
                first = mid;
            } else {
                last = mid - 1;
            }
        }
        *lo = first | sign;
        *hi = (first + 1 < w.magnitudeMask ? first + 1 : first) | sign;
    }

    // On equal errors the smaller magnitude wins.
    Choice Nearest(const AfcChannelState& from, int target) const {
        u32 lo = 0, hi = 0;
        Bracket(from, target, &lo, &hi);
        Choice a = Apply(from, lo, target), b = Apply(from, hi, target);
        return b.error < a.error ? b : a;
    }

    // Held by reference, so the header and the widths must outlive the encoder.
    const AfcCodecHeader& header_;
    const AfcCodeWidths& widths_;
};

}  // namespace

AfcCodedSound EncodeAfcBlocks(const PcmSound& sound) {
    AfcCodedSound coded;
    AfcCodeWidths widths;
    widths.Init(coded.header);
    // Room for two channels, as many as a block record describes; sound.channels must not exceed
    // that.
    ChannelEncoder channels[2] = {{coded.header, widths}, {coded.header, widths}};
    u32 frames = sound.Frames();
    for (u32 first = 0; first < frames; first += kAfcFramesPerBlock) {
        AfcBlockRecord block;
        // Counted from the start of the codes, not of the file.
        block.offset = u32(coded.codes.size());
        for (u16 c = 0; c < sound.channels; ++c) {
            // Taken before any sample of the block is coded, so the record holds the state the
            // block starts from.
            block.predictor[c] = i16(channels[c].state.predictor);
            block.stepIndex[c] = u8(channels[c].state.stepIndex);
        }
        BitWriter out;
        // The last block may be short: 2500 frames make blocks of 1024, 1024 and 452.
        u32 end = first + kAfcFramesPerBlock < frames ? first + kAfcFramesPerBlock : frames;
        for (u32 f = first; f < end; ++f) {
            for (u16 c = 0; c < sound.channels; ++c) {
                size_t at = size_t(f) * sound.channels + c;
                // Samples are interleaved, so the same channel's next one lies sound.channels
                // further on. The lookahead crosses block ends, as the channel state does.
                int next = f + 1 < frames ? sound.samples[at + sound.channels] : 0;
                channels[c].Encode(sound.samples[at], f + 1 < frames ? &next : nullptr, out);
            }
        }
        // The exact bit count; the bytes are padded with zero bits, so 13 bits occupy 2 bytes.
        block.bits = u32(out.Position());
        coded.codes.insert(coded.codes.end(), out.Bytes().begin(), out.Bytes().end());
        coded.blocks.push_back(block);
    }
    return coded;
}

std::vector<u8> EncodeAfc(const PcmSound& sound, const AfcEncodeOptions& options) {
    AfcCodedSound coded = EncodeAfcBlocks(sound);
    FormWriter form(FourCC("AIFC"));
    ByteWriter& out = form.Out();
    WriteCommonChunk(
        form, CommonChunk{sound.channels, sound.Frames(), 16, sound.sampleRate, FourCC("VADP"), "Vintrel ADPCM"});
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
    // A record takes 14 bytes and has fields for both channels even in a mono sound, so its size
    // does not depend on the channel count.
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
