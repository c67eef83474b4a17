/*
 * Codes an 8-bit image as a bit stream, square block by square block, left to right and top to
 * bottom. The encoder writes the colour table, gathers the blocks, then prices the candidates for
 * each block in bits and writes only the winner. Two pieces of state link the blocks: the palette
 * left by the previous palette or copy block, and the stream positions of blocks that can be
 * copied. The price functions and the write functions must therefore agree bit for bit.
 */
#include "tools/lib/OvbEncoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>

#include "engine/resources/OvbDecoder.h"

namespace {
constexpr u32 kMaxRepeat = (1u << kOvbRepeatBits) - 1;
constexpr u32 kMaxPaletteValues = (1u << kOvbPaletteCountBits) - 1;
constexpr u32 kSolidBits = 2 + 8 + 1;
constexpr u32 kCopyBits = 2 + kOvbCopyOffsetBits;
constexpr u32 kNone = ~0u;

// True when a p-bit field holds every value up to maximum, so values are written raw and q plays
// no part. A maximum of 7 with p = 3 is plain, 8 is not.
bool Plain(const OvbIntCode& c) { return c.maximum < i32(1u << c.p); }

// The derived numbers of a prefix code. Values below half take a 1 and p - 1 bits; larger ones
// take a run of zeros, a 1 and low bits. A run of zeroLimit zeros needs no closing 1.
struct PrefixShape {
    u32 half, low;
    i32 zeroLimit;
};
PrefixShape ShapeOf(const OvbIntCode& c) {
    return {1u << (c.p - 1), c.p + c.q - 2, OvbPrefixZeroRunLimit(c.p, c.q, c.maximum)};
}

// Walks the escape code's fields for a value; calls field(value, bits) for each and
// returns false when the code cannot give the value.
template <class Field>
bool EscapeFields(const OvbIntCode& c, u32 v, Field field) {
    u32 onesP = (1u << c.p) - 1, onesQ = (1u << c.q) - 1;
    // An all-ones field means that more follows, so only smaller values end here. With p = q = 2
    // and maximum 10, the value 7 becomes the fields 3, 3 and 1.
    if (v < onesP) return field(v, c.p), true;
    field(onesP, c.p);
    u32 sum = onesP;
    for (;;) {
        u32 rest = v - sum;
        if (rest < onesQ) return field(rest, c.q), true;
        field(onesQ, c.q);
        sum += onesQ;
        // Once the sum reaches maximum nothing can follow, so no closing field is written: with p
        // = q = 2 and maximum 6, the value 6 is just 3, 3. The sum never passes v, so the
        // subtraction above cannot wrap.
        if (i64(sum) >= c.maximum) return sum == v;
    }
}

// Price lists, filled the first time a code is asked for and kept for the whole image. The outer
// vector never grows, so a returned pointer stays valid.
struct CostTables {
    // Bits of every value 0..255 for each code; -1 where the code cannot give it.
    const i16* Get(bool prefix, u32 p, u32 q, i32 maximum) {
        // maximum runs from -1, for an empty palette, to 255, hence the + 1 and the factor 257.
        size_t key = ((size_t(prefix) * 8 + (p - 1)) * 8 + (q - 1)) * 257 + size_t(maximum + 1);
        std::vector<i16>& t = tables[key];
        if (t.empty()) {
            t.resize(256);
            for (u32 v = 0; v < 256; ++v) t[v] = i16(OvbCodeBits({prefix, p, q, maximum}, v));
        }
        return t.data();
    }
    std::vector<std::vector<i16>> tables = std::vector<std::vector<i16>>(2 * 64 * 257);
};

struct Block {
    std::array<u8, kOvbBlockValues> values;  // visible values, padded with the last one
    i32 solid;                               // the colour when every visible value has it, else -1
};

// Only the first distinct entries of the arrays are set. value and count keep the order in which
// colours first appear, and order holds indices into them.
struct Histogram {
    u32 distinct = 0;
    u8 value[kOvbBlockValues];
    u8 count[kOvbBlockValues];
    u32 order[kOvbBlockValues];  // distinct values, most frequent first
};

struct Palette {
    u8 entries[256] = {};
    u32 count = 0;
};

// The cheapest integer code for a block's indices; bits stays kNone when no allowed code can give
// them all.
struct IndexChoice {
    bool prefix = false;
    u32 p = 8, q = 1;
    u32 bits = kNone;
};

struct PaletteChoice {
    u8 mode = kOvbTablePalette;
    std::vector<u32> values;  // modes 1 and 2: the coded list
    u32 a = 0, b = 0;         // its field widths less 1
    Palette palette;          // the block palette it leaves
    i32 index[256];           // index of each colour in that palette, -1 when absent
    // Just the mode field; ListChoice replaces this with the cost of the whole list.
    u32 paletteBits = 2;
    IndexChoice code;
    // Block type, palette part, two 3-bit index widths and the indices. kNone is passed on
    // unchanged, since adding to it would wrap to a small, winning number.
    u32 Bits() const { return code.bits == kNone ? kNone : 2 + paletteBits + 6 + code.bits; }
};

// Where a palette block starts, in bits from the start of the stream, and the palette it left,
// which a copy must bring back into force.
struct CopyTarget {
    u64 offset;
    Palette palette;
};

class Encoder {
  public:
    Encoder(const IndexImage& image, const OvbEncodeOptions& options) : image_(image), options_(options) {}

    std::vector<u8> Run(OvbEncodeStats* stats) {
        OvbEncodeStats local;
        stats_ = stats ? stats : &local;
        *stats_ = {};
        WriteTable();
        CollectBlocks();
        // The added count skips blocks that a solid block's repeat already covers.
        for (size_t b = 0; b < blocks_.size(); ++b) b += EncodeBlock(b);
        return out_.Bytes();
    }

  private:
    void WriteTable() {
        bool used[256] = {};
        for (u8 v : image_.pixels) used[v] = true;
        u32 distinct = u32(std::count(used, used + 256, true));
        // The count is written in 8 bits, so 256 entries would not fit.
        if (distinct == 256) used[0] = false;
        std::fill(std::begin(extIndex_), std::end(extIndex_), -1);
        for (u32 v = 0; v < 256; ++v) {
            if (used[v]) {
                extIndex_[v] = i32(tableCount_);
                table_[tableCount_++] = u8(v);
            }
        }
        // With 255 entries, colour 0 gets position 255. ExtTable is the inverse and gives 0 for
        // that position.
        if (extIndex_[0] < 0) extIndex_[0] = i32(tableCount_);  // zeros past the table
        out_.Put(1, 1);
        out_.Put(tableCount_, 8);
        for (u32 i = 0; i < tableCount_; ++i) out_.Put(table_[i], 8);
    }

    void CollectBlocks() {
        for (u32 top = 0; top < image_.height; top += kOvbBlockSide) {
            u32 h = std::min(kOvbBlockSide, image_.height - top);
            for (u32 left = 0; left < image_.width; left += kOvbBlockSide) {
                u32 w = std::min(kOvbBlockSide, image_.width - left);
                Block block{};
                u32 n = 0;
                for (u32 r = 0; r < h; ++r)
                    for (u32 c = 0; c < w; ++c) block.values[n++] = image_.At(left + c, top + r);
                block.solid = block.values[0];
                for (u32 i = 0; i < n; ++i)
                    if (block.values[i] != block.values[0]) block.solid = -1;
                // Repeating a visible value keeps the padding from adding a colour to the palette.
                // The loops above give at least one visible value, so n - 1 is valid.
                for (u32 i = n; i < kOvbBlockValues; ++i) block.values[i] = block.values[n - 1];
                blocks_.push_back(block);
            }
        }
    }

    // Codes block b; returns how many following blocks a repeat count covered.
    size_t EncodeBlock(size_t b) {
        const Block& block = blocks_[b];
        // A solid block is taken without pricing the other kinds, and it leaves palette_ as it
        // was.
        if (options_.solidBlocks && block.solid >= 0) return EncodeSolid(b);
        Histogram histogram = CountColours(block);
        PaletteChoice best = BestPalette(histogram);
        const std::string key(block.values.begin(), block.values.end());
        auto copy = copies_.find(key);
        // A tie goes to the copy.
        if (options_.copies && copy != copies_.end() && kCopyBits <= best.Bits()) {
            out_.Put(kOvbCopyBlock, 2);
            out_.Put(u32(copy->second.offset), kOvbCopyOffsetBits);
            palette_ = copy->second.palette;
            ++stats_->copies;
            return 0;
        }
        // Taken before writing, because a copy has to point at the first bit of the block.
        u64 offset = out_.Position();
        WritePaletteBlock(best, block);
        // A block in last-palette mode means something else once another palette is in force, so
        // it is never a copy target. The offset must also fit the copy field, and the first place
        // found for a set of values is kept.
        if (best.mode != kOvbLastPalette && offset < (1u << kOvbCopyOffsetBits) && copy == copies_.end())
            copies_.emplace(key, CopyTarget{offset, palette_});
        return 0;
    }

    size_t EncodeSolid(size_t b) {
        i32 colour = blocks_[b].solid;
        size_t run = 0;
        if (options_.repeats) {
            while (b + 1 + run < blocks_.size() && run < kMaxRepeat && blocks_[b + 1 + run].solid == colour) ++run;
        }
        // Each repeated block would cost 11 bits by itself, so a run of 2 saves 22 bits and pays
        // only if that is more than the repeat field. A dropped run returns 0, and its blocks are
        // then coded in their turn.
        if (run * kSolidBits <= kOvbRepeatBits) run = 0;  // cheaper as separate solid blocks
        out_.Put(kOvbSolidBlock, 2);
        out_.Put(u32(colour), 8);
        out_.Put(run > 0 ? 1 : 0, 1);
        if (run > 0) out_.Put(u32(run), kOvbRepeatBits);
        ++stats_->solid;
        stats_->repeated += u32(run);
        return run;
    }

    static Histogram CountColours(const Block& block) {
        Histogram h;
        i32 slot[256];
        std::fill(std::begin(slot), std::end(slot), -1);
        for (u8 v : block.values) {
            if (slot[v] < 0) {
                slot[v] = i32(h.distinct);
                h.value[h.distinct] = v;
                h.count[h.distinct] = 0;
                ++h.distinct;
            }
            ++h.count[slot[v]];
        }
        for (u32 i = 0; i < h.distinct; ++i) h.order[i] = i;
        // The stable sort keeps first-seen order among equal counts, so the same image gives the
        // same stream.
        std::stable_sort(h.order, h.order + h.distinct, [&](u32 x, u32 y) { return h.count[x] > h.count[y]; });
        return h;
    }

    // Builds each allowed palette, finds its best index code and keeps the lowest total. Only a
    // strictly lower price replaces the best, so the earlier mode wins a tie.
    PaletteChoice BestPalette(const Histogram& h) {
        PaletteChoice best;
        bool found = false;
        auto consider = [&](PaletteChoice&& c) {
            c.code = BestIndexCode(h, c, options_.indexCodes);
            if (c.Bits() != kNone && (!found || c.Bits() < best.Bits())) {
                best = std::move(c);
                found = true;
            }
        };
        if (Allowed(kOvbTablePalette)) consider(TableChoice());
        if (Allowed(kOvbLastPalette)) consider(LastChoice());
        if (Allowed(kOvbRisingPalette)) consider(ListChoice(h, kOvbRisingPalette));
        if (Allowed(kOvbSteppedPalette)) consider(ListChoice(h, kOvbSteppedPalette));
        if (!found) {  // the image table with plain 8-bit indices can always give the block
            best = TableChoice();
            best.code = BestIndexCode(h, best, 0x01);
        }
        return best;
    }

    bool Allowed(u8 mode) const { return (options_.paletteModes >> mode) & 1u; }

    PaletteChoice TableChoice() const {
        PaletteChoice c;
        c.mode = kOvbTablePalette;
        // The whole array is copied, including the zeros after the table that colour 0 may index.
        std::memcpy(c.palette.entries, table_, sizeof table_);
        c.palette.count = tableCount_;
        std::copy(std::begin(extIndex_), std::end(extIndex_), c.index);
        return c;
    }

    PaletteChoice LastChoice() const {
        PaletteChoice c;
        c.mode = kOvbLastPalette;
        c.palette = palette_;
        IndexFromPalette(c);
        return c;
    }

    // Runs downwards so that the lowest index wins for a repeated colour. The zeros past the count
    // take part too: after three nonzero colours, colour 0 gets index 3, which a plain 2-bit field
    // can still give. BestIndexCode turns the palette down when the code cannot.
    static void IndexFromPalette(PaletteChoice& c) {
        std::fill(std::begin(c.index), std::end(c.index), -1);
        for (u32 i = 256; i-- > 0;) c.index[c.palette.entries[i]] = i32(i);
    }

    // Modes 1 and 2: the block's colours as positions in the image table, rising for
    // mode 1, most frequent first for mode 2.
    PaletteChoice ListChoice(const Histogram& h, u8 mode) {
        PaletteChoice c;
        c.mode = mode;
        // Returned with code.bits at kNone or with absent indices, a choice loses in BestPalette.
        if (h.distinct > kMaxPaletteValues) return c;
        std::vector<u32> positions;
        for (u32 i = 0; i < h.distinct; ++i) {
            i32 j = extIndex_[h.value[mode == kOvbRisingPalette ? i : h.order[i]]];
            if (j < 0) return c;
            positions.push_back(u32(j));
        }
        if (mode == kOvbRisingPalette) std::sort(positions.begin(), positions.end());
        u32 bestBits = kNone;
        auto list = [&](const i16* cost, std::vector<u32>* values) {
            return mode == kOvbRisingPalette ? RisingList(positions, cost, values)
                                             : SteppedList(positions, cost, values);
        };
        // The list is only costed for each pair of widths, then written for the best.
        for (u32 a = 0; a < 8; ++a) {
            for (u32 b = 0; b < 8; ++b) {
                u32 bits = list(costs_.Get(true, a + 1, b + 1, i32(tableCount_) - 1), nullptr);
                if (bits < bestBits) {
                    bestBits = bits;
                    c.a = a;
                    c.b = b;
                }
            }
        }
        if (bestBits != kNone) list(costs_.Get(true, c.a + 1, c.b + 1, i32(tableCount_) - 1), &c.values);
        if (bestBits == kNone) return c;
        // Mode, value count, two 3-bit widths and the list itself, matching the fields
        // WritePaletteBlock puts out.
        c.paletteBits = 2 + kOvbPaletteCountBits + 6 + bestBits;
        for (u32 i = 0; i < positions.size(); ++i) c.palette.entries[i] = ExtTable(positions[i]);
        c.palette.count = u32(positions.size());
        IndexFromPalette(c);
        return c;
    }

    u8 ExtTable(u32 position) const { return position < tableCount_ ? table_[position] : 0; }

    // Bits of the coded list, kNone when the code cannot give it or it has too many
    // values; values, when given, receives the list.
    static u32 RisingList(const std::vector<u32>& positions, const i16* cost, std::vector<u32>* values) {
        u32 bits = 0;
        for (size_t i = 0; i < positions.size(); ++i) {
            // Positions are distinct and sorted, so each gap is at least 1 and is stored less 1:
            // 3, 4, 9 becomes 3, 0, 4.
            u32 v = i == 0 ? positions[0] : positions[i] - positions[i - 1] - 1;
            if (cost[v] < 0) return kNone;
            bits += u32(cost[v]);
            if (values) values->push_back(v);
        }
        return bits;
    }

    static u32 SteppedList(const std::vector<u32>& positions, const i16* cost, std::vector<u32>* values) {
        u32 bits = 0, count = 0;
        auto put = [&](u32 v) {
            ++count;
            if (values) values->push_back(v);
        };
        for (size_t i = 0; i < positions.size(); ++i) {
            u32 j = positions[i];
            // Steps wrap at 256, so going from 10 to 4 is 250. Distinct positions never give a
            // step of 0, which leaves 0 free to announce an absolute position: the same move can
            // be written as 0, 4.
            u32 step = (j - (i == 0 ? 0 : positions[i - 1])) & 255u;
            i32 direct = i == 0 ? cost[j] : cost[step];
            i32 escape = i > 0 && cost[0] >= 0 && cost[j] >= 0 ? cost[0] + cost[j] : -1;
            // On a tie the direct step wins, as it adds one value to the list instead of two.
            if (direct >= 0 && (escape < 0 || direct <= escape)) {
                bits += u32(direct);
                put(i == 0 ? j : step);
            } else if (escape >= 0) {
                bits += u32(escape);
                put(0);
                put(j);
            } else {
                return kNone;
            }
        }
        // Each escape adds a value, so a list can pass the limit even when its number of colours
        // does not.
        return count <= kMaxPaletteValues ? bits : kNone;
    }

    IndexChoice BestIndexCode(const Histogram& h, const PaletteChoice& c, u8 codes) {
        IndexChoice best;
        for (u32 i = 0; i < h.distinct; ++i)
            if (c.index[h.value[i]] < 0) return best;
        // Five palette entries give maximum 4, so p is tried at 1, 2 and 3; at 3 the field is
        // plain and the search ends.
        i32 maximum = i32(c.palette.count) - 1;
        for (u32 prefix = 0; prefix < 2; ++prefix) {
            if (!((codes >> prefix) & 1u)) continue;
            // Past the narrowest plain width, wider fields only cost more.
            for (u32 p = 1; p <= 8 && (p == 1 || maximum >= i32(1u << (p - 1))); ++p) {
                for (u32 q = 1; q <= 8; ++q) {
                    const i16* cost = costs_.Get(prefix != 0, p, q, maximum);
                    u32 bits = 0;
                    bool ok = true;
                    for (u32 i = 0; i < h.distinct && ok; ++i) {
                        i16 b = cost[c.index[h.value[i]]];
                        ok = b >= 0;
                        // With a cost of -1 this sum is meaningless, which is why ok is tested
                        // before bits is compared.
                        bits += u32(b) * h.count[i];
                    }
                    if (ok && bits < best.bits) best = {prefix != 0, p, q, bits};
                    if (maximum < i32(1u << p)) break;  // plain fields: q does not matter
                }
            }
        }
        return best;
    }

    void WritePaletteBlock(const PaletteChoice& c, const Block& block) {
        out_.Put(c.code.prefix ? kOvbPrefixBlock : kOvbEscapeBlock, 2);
        out_.Put(c.mode, 2);
        if (c.mode == kOvbRisingPalette || c.mode == kOvbSteppedPalette) {
            out_.Put(u32(c.values.size()), kOvbPaletteCountBits);
            out_.Put(c.a, 3);
            out_.Put(c.b, 3);
            // Must be the same code, maximum included, that ListChoice used for its prices.
            OvbIntCode list{true, c.a + 1, c.b + 1, i32(tableCount_) - 1};
            for (u32 v : c.values) WriteOvbValue(out_, list, v);
        }
        out_.Put(c.code.p - 1, 3);
        out_.Put(c.code.q - 1, 3);
        OvbIntCode indices{c.code.prefix, c.code.p, c.code.q, i32(c.palette.count) - 1};
        for (u8 v : block.values) WriteOvbValue(out_, indices, u32(c.index[v]));
        // The next block's last-palette choice and any copy of this block rely on this, so it is
        // set for every mode.
        palette_ = c.palette;
        ++stats_->palette[c.mode][c.code.prefix ? 1 : 0];
    }

    // Both references must outlive the encoder; EncodeOvb uses it only within one expression.
    const IndexImage& image_;
    const OvbEncodeOptions& options_;
    OvbEncodeStats* stats_ = nullptr;
    BitWriter out_;
    CostTables costs_;
    u8 table_[256] = {};
    u32 tableCount_ = 0;
    // Table position of each colour, -1 for colours that do not occur, except that colour 0 always
    // has one.
    i32 extIndex_[256];
    std::vector<Block> blocks_;
    // The palette in force after the blocks coded so far; it starts with no entries counted and
    // all bytes zero.
    Palette palette_;
    // Keyed by all the values of a block, padding included.
    std::map<std::string, CopyTarget> copies_;
};
}  // namespace

i32 OvbCodeBits(const OvbIntCode& c, u32 v) {
    if (Plain(c)) return v < (1u << c.p) ? i32(c.p) : -1;
    if (!c.prefix) {
        i32 bits = 0;
        // The same walk that writes the fields counts them here, so price and output cannot drift
        // apart.
        bool ok = EscapeFields(c, v, [&](u32, u32 n) { bits += i32(n); });
        return ok ? bits : -1;
    }
    PrefixShape s = ShapeOf(c);
    if (v < s.half) return i32(c.p);
    u32 t = v - s.half;
    // Each further zero covers the next 2^low values. With p = 3 and q = 2, half is 4 and low is
    // 3, so 4 to 11 take one zero and 12 to 19 take two, if the limit allows.
    u32 zeros = (t >> s.low) + 1;
    if (zeros < u32(s.zeroLimit)) return i32(zeros + 1 + s.low);
    u64 rest = t - (u64(s.zeroLimit - 1) << s.low);
    // At the limit the closing 1 gives way to one more low bit, which doubles the last range. If
    // the limit were 3 in the case above, 20 to 35 would take 7 bits and 36 would be refused.
    return rest < (1u << (s.low + 1)) ? s.zeroLimit + i32(s.low) + 1 : -1;
}

// Must only be called where OvbCodeBits is not -1: the fields go out as they are worked out, and a
// failure is not reported.
void WriteOvbValue(BitWriter& out, const OvbIntCode& c, u32 v) {
    if (Plain(c)) return out.Put(v, c.p);
    if (!c.prefix) {
        EscapeFields(c, v, [&](u32 field, u32 n) { out.Put(field, n); });
        return;
    }
    PrefixShape s = ShapeOf(c);
    if (v < s.half) {
        out.Put(1, 1);
        return out.Put(v, c.p - 1);
    }
    u32 t = v - s.half;
    u32 zeros = (t >> s.low) + 1;
    if (zeros < u32(s.zeroLimit)) {
        out.PutZeros(zeros);
        out.Put(1, 1);
        return out.Put(t & ((1u << s.low) - 1), s.low);
    }
    out.PutZeros(u32(s.zeroLimit));
    // No 1 is written after the zeros here, as the reader knows the run cannot be longer.
    out.Put(u32(t - (u64(s.zeroLimit - 1) << s.low)), s.low + 1);
}

std::vector<u8> EncodeOvb(const IndexImage& image, const OvbEncodeOptions& options, OvbEncodeStats* stats) {
    return Encoder(image, options).Run(stats);
}
