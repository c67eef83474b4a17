// The sentence activity's model over arbitrary data: the sentence text, the exception
// and homophone lists and the voice captions all come from the input. Cutting, layout,
// the distractor choice, drawing, drops and picks must stay inside their 50 records,
// end, and never read past what the lists hold.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "engine/display/ColorTable.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/sound/VoiceTable.h"
#include "game/sentence/model/ShapeFont.h"
#include "game/sentence/model/ShapeSentence.h"
#include "game/sentence/model/WordBank.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tools/lib/FontWriter.h"
#include "tools/lib/TextTables.h"
#include "tools/lib/VoiceTableBuilder.h"

namespace {

// Resources held in memory, handed out as real resource blocks.
class MemorySource : public ResourceSource {
  public:
    // Each call copies the bytes into a new block, so replacing an entry for the next input leaves
    // blocks already handed out unchanged. The out pointer is cleared first, so an unknown name
    // gives null along with the error.
    i16 GetResource(u32 type, const char* name, void** data) override {
        *data = nullptr;
        const auto found = entries.find({type, name});
        if (found == entries.end()) return -10402;
        const std::vector<u8>& bytes = found->second;
        if (i16 error = NewResourceBlock(u32(bytes.size()), data)) return error;
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!bytes.empty()) std::memcpy(*data, bytes.data(), bytes.size());
        SetResourceHeader(*data, type, name, u32(bytes.size()));
        return 0;
    }
    std::map<std::pair<u32, std::string>, std::vector<u8>> entries;
};

// Characters 32..126 of assorted metrics; everything else has no glyph.
std::vector<u8> FuzzFont() {
    FontImage image;
    image.lineHeight = 11;
    image.ascent = 8;
    image.descent = 3;
    image.first = 32;
    // The metrics come from the code by unrelated remainders, so odd shapes occur. '#' (35) is 3
    // wide but advances by 0, so it overlaps its neighbour; the space (32) has width 0 and
    // therefore no pixels, yet advances by 4.
    for (int c = 32; c <= 126; ++c) {
        FontGlyphImage g;
        g.advance = i8(c % 7);
        g.yOffset = i8(-(c % 9));
        g.width = u8(c % 4);
        g.height = u8(c % 11);
        g.pixels.assign(size_t(g.width) * g.height, u8(c % 3 ? 255 : 2));
        image.glyphs.push_back(g);
    }
    std::vector<u8> bytes;
    std::string error;
    BuildFontResource(image, bytes, error);
    return bytes;
}

// The input's parts, separated by NUL bytes; each part's entries by '|'.
std::vector<std::string> Split(const std::string& text, char by) {
    // Starting with one empty piece means the result is never empty: "" gives one empty string and
    // "a||b" gives "a", "" and "b". Callers rely on this when they take parts[0] or divide by the
    // number of captions.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == by) {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Built once and kept across inputs. The constructor body runs after all members exist, so the
// addresses it stores in the globals point at finished objects.
struct World {
    World() {
        platform::SetCurrent(&headless);
        gDefaultAllocator = &allocator;
        app = new Application;
        gResourceSource = &source;
        const std::vector<u8> fontBytes = FuzzFont();
        font = new ShapeFont(2, nullptr);
        font->LoadData(fontBytes.data(), u32(fontBytes.size()));
        for (u32 i = 0; i < 256; ++i) {
            colours[i] = u16(i * 0x0101);
            blend[i] = Spread565(colours[i]);
        }
    }
    platform::HeadlessPlatform headless;
    MemAllocator allocator{"Fuzz"};
    Application* app;
    MemorySource source;
    ShapeFont* font;
    u16 colours[256];
    u32 blend[256];
};

// Overwrites the same named entries for each input, so no text from the previous one stays in the
// source. A part the input lacks counts as empty. Part 0, the sentence, is not served here but
// passed straight to the model.
void Serve(World& w, const std::vector<std::string>& parts) {
    auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    std::vector<std::string> strings(93);
    // The separators sit at index 92, the last of the 93 strings; the others stay empty.
    strings[92] = part(1);
    w.source.entries[{FourCC("STR#"), "Strings.str"}] = BuildStringList(strings);
    w.source.entries[{FourCC("STR#"), "ab_exceptions.str"}] = BuildStringList(Split(part(2), '|'));
    const std::vector<std::string> homophones = Split(part(3), '|');
    w.source.entries[{FourCC("STR#"), "AB_Homophones.str"}] = BuildStringList(homophones);
    // Captions for the 150 common words and every homophone key, in turn.
    const std::vector<std::string> captions = Split(part(4), '|');
    std::vector<VoiceRecord> records;
    std::set<std::string> keys;
    // Empty and repeated keys are skipped and do not use up a caption, because the caption index
    // is the number of records accepted so far. With three captions, the fourth record takes the
    // first caption again.
    auto add = [&](const std::string& key) {
        if (key.empty() || !keys.insert(key).second) return;
        records.push_back({key, key, captions[records.size() % captions.size()]});
    };
    char key[16];
    for (u32 k = 1; k <= WordBank::kCommonWords; ++k) {
        std::snprintf(key, sizeof key, "ABCm%03u", k);
        add(key);
    }
    for (const std::string& h : homophones) add(h);
    std::string error;
    // If sorting fails, the table is built with no records instead of unsorted ones.
    if (!SortVoiceRecords(records, BuiltInVoiceSortTable(0), error)) records.clear();
    w.source.entries[{FourCC("VOC#"), "Voice.str"}] = BuildVoiceTable(records);
    // Has to follow the store of "Strings.str" above, or the application would load the previous
    // input's separators.
    w.app->LoadStrings("Strings.str");
}

// Draws the model, then tries each bank word on each shown slot. The port holds the locked pixels,
// so all drawing stays between Lock and Unlock.
void Play(World& w, ShapeSentence& sentence, WordBank& bank) {
    OffscreenBitmap image(400, 300, 16, 0);
    u8* pixels = nullptr;
    i32 rowBytes = 0;
    if (!image.Lock(&pixels, &rowBytes)) return;
    DrawPort port{&image, pixels, rowBytes};
    gCurrentColorTable = w.colours;
    gCurrentBlendTable = w.blend;
    // Ends only when RevealSlots returns false; a model that kept revealing would show up as a
    // hang.
    while (sentence.RevealSlots(3)) {
    }
    const Rect all{0, 0, 400, 300};
    for (u8 level : {u8(32), u8(11)}) {
        sentence.level = level;
        sentence.Draw(&port, &all);
    }
    bank.Draw(&port, &all);
    for (u16 i = 0; i < bank.count; ++i) {
        String word;
        Rect rect;
        // Aims at the corner of the word's own rectangle. A word that cannot be picked there is
        // skipped.
        const Point at{bank.words[i].rect.left, bank.words[i].rect.top};
        if (!bank.PickWordAt(at, &word, &rect)) continue;
        for (u16 s = 0; s < sentence.shownCount; ++s) {
            // A fresh point for each slot, since DropWord gets a pointer to it and the highlight
            // uses what it holds afterwards.
            Point p{sentence.slots[s].rect.left, sentence.slots[s].rect.top};
            if (sentence.DropWord(word, &p)) sentence.HighlightSlotAt(p);
        }
        bank.SetAvailable(word.CStr(), 1);
    }
    // Runs one index past the last slot on purpose, so the three calls must cope with an index out
    // of range, and with index 0 when there are no slots.
    for (u32 s = 0; s <= sentence.slotCount; ++s) {
        sentence.GetSlotWord(s);
        sentence.GetPlacedWord(s);
        sentence.HighlightSlot(s);
    }
    sentence.IsSolved();
    sentence.IsFull();
    image.Unlock();
}

}  // namespace

// Input: a byte of difficulty, a byte of story position, four bytes of seed, then the
// sentence, the separators, the exceptions, the homophone keys and the captions,
// separated by NUL bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    // Six bytes are the fixed head; an input of exactly six gives an empty sentence and no further
    // parts.
    if (size < 6) return 0;
    const u32 difficulty = data[0] % 5;
    const u32 position = data[1] % 5;
    // Seeding from the input, low byte first, makes a run repeatable: bytes 1, 2, 0, 0 give 513.
    gRandomSeed = u32(data[2]) | u32(data[3]) << 8 | u32(data[4]) << 16 | u32(data[5]) << 24;
    // The length is passed explicitly because the text contains the NUL bytes it is split by.
    const std::vector<std::string> parts = Split(std::string(reinterpret_cast<const char*>(data + 6), size - 6), '\0');
    // Must come before the voice table and the models are built, so that what they load by name is
    // this input's.
    Serve(world, parts);
    VoiceTable voices("Voice.str");
    const Rect bounds{66, 60, 381, 175};
    ShapeSentence sentence(bounds, parts[0].c_str(), world.font, 751);
    WordBank bank(Rect{58, 208, 387, 410}, parts[0].c_str(), difficulty, position, &voices, world.font, 770);
    Play(world, sentence, bank);
    // Sets the same text again on objects already played with, so the new layout starts from used
    // slots and words.
    sentence.SetText(parts[0].c_str());
    bank.SetWords(parts[0].c_str(), difficulty, position);
    return 0;
}
