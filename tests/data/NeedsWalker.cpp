#include "tests/data/NeedsWalker.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/KeyMap.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/StringList.h"
#include "engine/core/TextReader.h"
#include "engine/drawables/EngineItemKinds.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/ItemCreator.h"
#include "engine/drawables/ItemList.h"
#include "engine/drawables/SmoothFont.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundPlayList.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/ProgramItemKinds.h"

namespace {

// Needs at least four characters, which ParseNeeds ensures for resource types. The first goes into
// the top byte: "ANMC" gives 0x414E4D43. The u8 casts keep characters above 127 from spreading
// their sign into the other bytes.
u32 TypeCode(const std::string& t) { return u32(u8(t[0])) << 24 | u32(u8(t[1])) << 16 | u32(u8(t[2])) << 8 | u8(t[3]); }

constexpr u32 kVoiceStreamBytes = 135168;

// What the item-list checks found wrong, and the kinds read, for the list being read.
std::vector<std::string> gItemProblems;
std::map<u32, std::string> gItemKinds;
// Gathered by the first pass and loaded by the second; being a set, it has each font loaded once
// however many items use it.
std::set<u32> gItemFonts;
std::map<u32, CaptionItem> gCaptions;
// Filled by the second pass, so it stays empty when the first one found a problem.
std::set<u32> gBuiltItems;

std::string FontProblem(u32 number) {
    StringList names("FontNames.str");
    const char* name = nullptr;
    if (names.GetStringPtr(u16(number), &name) != 0 || !name || !*name)
        return "font " + std::to_string(number) + " has no name";
    if (!Font(number, name).IsValid()) return "font " + std::to_string(number) + " does not load";
    return {};
}

// An empty problem is dropped, so callers can pass on the result of FontProblem without testing
// it.
void NoteItem(u32 item, const std::string& problem) {
    if (!problem.empty()) gItemProblems.push_back("item " + std::to_string(item) + ": " + problem);
}

// Stands in for an item the program would build: the fields were read, nothing drawn.
class ReadItem : public Drawable {
  public:
    explicit ReadItem(const Rect* r) { SetBounds(*r); }
    bool Draw(DrawPort*, const Rect*) override { return true; }
};

// The fields of the program's "Caption" and "ImageButton" records, in their order:
// text, font, layout code and colour; face type and name, font, and with a font of 0
// or more a caption.
Drawable* ReadCaption(u32 item, const Rect* r, TextReader* reader) {
    // Noted before the fields are read, so the kind is known even for a record that fails.
    gItemKinds[item] = "Caption";
    String text;
    u32 font = 0;
    u16 layout = 0;
    u8 colour = 0;
    // Each read gives nonzero on failure, and the chain stops at the first one. The order of the
    // calls is the order of the fields in the record and must not change.
    if (reader->ReadString(&text) || reader->ReadUInt32(&font) || reader->ReadUInt16(&layout) ||
        reader->ReadUInt8(&colour)) {
        NoteItem(item, "a Caption record does not read");
        return nullptr;
    }
    NoteItem(item, FontProblem(font));
    gItemFonts.insert(font);
    gCaptions[item] = {*r, font};
    return new ReadItem(r);
}

Drawable* ReadImageButton(u32 item, const Rect* r, TextReader* reader) {
    gItemKinds[item] = "ImageButton";
    u32 type = 0;
    String face, caption;
    i32 font = -1;
    // The caption is read only after the font number is known: a button with font -1 has no
    // caption, and reading one would take text belonging to whatever follows.
    if (reader->ReadFourCC(&type) || reader->ReadString(&face) || reader->ReadInt32(&font) ||
        (font >= 0 && reader->ReadString(&caption))) {
        NoteItem(item, "an ImageButton record does not read");
        return nullptr;
    }
    void* block = nullptr;
    if (gApplication->resources->GetResource(type, face.CStr(), &block) != 0) {
        // A missing face is noted but the item is still returned, so one check can report several
        // problems of a list.
        NoteItem(item, std::string("its face ") + face.CStr() + " does not load");
    }
    ReleaseResource(block);
    if (font >= 0) {
        NoteItem(item, FontProblem(u32(font)));
        gItemFonts.insert(u32(font));
    }
    return new ReadItem(r);
}

// The program's own creators then build the list with the fonts it names loaded, as
// the program has them: every record must give its item.
std::string BuildWithProgramKinds(const std::string& name) {
    // Owns the fonts, while the application's list holds only plain pointers to them. Those
    // pointers must be taken out before this vector goes away at the end of the function.
    std::vector<std::unique_ptr<Font>> fonts;
    StringList names("FontNames.str");
    for (u32 number : gItemFonts) {
        const char* file = nullptr;
        if (names.GetStringPtr(u16(number), &file) != 0 || !file) continue;
        fonts.push_back(std::make_unique<SmoothFont>(number, file));
        gApplication->AddFont(fonts.back().get());
    }
    RegisterProgramItemKinds();
    std::string problems;
    {
        // The inner block destroys the list while the program's creators are registered and the
        // fonts are still loaded.
        ItemList list(name.c_str(), nullptr, false);
        for (const auto& [number, kind] : gItemKinds) {
            if (!list.GetItem(number)) problems += "item " + std::to_string(number) + " (" + kind + ") is not built; ";
        }
        // Takes in every item of the list, including kinds the first pass had no creator for.
        for (const ItemEntry& entry : list.Items()) gBuiltItems.insert(entry.number);
    }
    UnregisterProgramItemKinds();
    // The fonts are this walk's: they leave the application's list unharmed.
    for (auto* node = gApplication->fonts.First(); node != gApplication->fonts.Head();) {
        // The next node is fetched first because an erased node can no longer be followed. The
        // list runs in a ring, so reaching Head ends the walk, and only nodes holding this
        // function's own fonts are removed.
        auto* next = node->next;
        if (std::any_of(fonts.begin(), fonts.end(), [&](const auto& f) { return f.get() == node->item; })) {
            ListEraseNode(node);
        }
        node = next;
    }
    return problems;
}

std::string CheckItemList(const std::string& name) {
    gItemProblems.clear();
    gItemKinds.clear();
    gItemFonts.clear();
    gCaptions.clear();
    gBuiltItems.clear();
    RegisterEngineItemKinds();
    RegisterItemCreator("Caption", ReadCaption, false);
    RegisterItemCreator("ImageButton", ReadImageButton, false);
    size_t items = 0;
    {
        // Constructing the list is what runs the creators, and with them fills the containers
        // above.
        ItemList list(name.c_str(), nullptr, false);
        items = list.Items().size();
    }
    UnregisterItemCreator("ImageButton", ReadImageButton);
    UnregisterItemCreator("Caption", ReadCaption);
    UnregisterEngineItemKinds();
    std::string problems;
    for (const std::string& p : gItemProblems) problems += (problems.empty() ? "" : "; ") + p;
    // Runs only after a first pass without problems, so the fonts it loads are already known to
    // have names and to load.
    if (problems.empty()) problems = BuildWithProgramKinds(name);
    // A list of the program's own kinds alone reads no item through the engine's kinds.
    if (problems.empty() && items == 0 && gBuiltItems.empty()) problems = "the item list reads no item";
    return problems;
}

std::string ResolveResource(const Need& need) {
    void* block = nullptr;
    const i16 result = gApplication->resources->GetResource(TypeCode(need.kind), need.name.c_str(), &block);
    if (result != 0) return "does not load (" + std::to_string(result) + ")";
    std::string problem;
    if (need.frames >= 0) {
        // The converted block begins with its frame count as a little-endian 32-bit number.
        const long frames = long(LoadLE32(static_cast<const u8*>(block)));
        // With 2 frames in the block, "frames=3" gives "2 frames, not 3" and "frames>=3" gives "2
        // frames, not at least 3".
        if (need.atLeast ? frames < need.frames : frames != need.frames) {
            problem = std::to_string(frames) + " frames, not " + (need.atLeast ? "at least " : "") +
                      std::to_string(need.frames);
        }
    }
    ReleaseResource(block);
    if (!problem.empty()) return problem;
    // Loading shows only that the resource is there and converts. These three kinds are also
    // opened with their own reader, since a text can load and still give no entries.
    if (need.kind == "SND#") {
        SoundPlayList list(nullptr, need.name.c_str(), 4);
        if (list.EntryCount() == 0) return "the play list reads no sound";
    } else if (need.kind == "ITM#") {
        return CheckItemList(need.name);
    } else if (need.kind == "KEYS") {
        if (KeyMap(FourCC("KEYS"), need.name.c_str()).Entries().empty()) return "the key map reads no entry";
    }
    return {};
}

// Follows the key to a base name, from that to the sound's file name, and then opens the sound.
// Each step has its own message, so the text tells which link is broken.
std::string ResolveVoice(const Need& need) {
    VoiceTable voices("Voice.str");
    const char* base = voices.GetFileName(need.name.c_str());
    if (!base) return "no such key in Voice.str";
    const String file = VoiceTable::MakeAfcFileName(base);
    AfcSound sound(25000, FourCC("VOIC"), file.CStr(), kVoiceStreamBytes);
    sound.Open();
    // The outcome of Open is judged by the length: zero frames means there is no usable sound.
    if (sound.lengthFrames == 0) return std::string(file.CStr()) + " does not open as a sound";
    if (!sound.HasTalkTable()) return std::string(file.CStr()) + " has no mouth positions";
    return {};
}

std::string ResolveNumbers(const Need& need) {
    std::string problems;
    // Collects every failing number instead of stopping at the first, as in "12 has no sound; 13
    // has no sound".
    auto note = [&](long n, const std::string& why) {
        problems += (problems.empty() ? "" : "; ") + std::to_string(n) + " " + why;
    };
    if (need.kind == "SOUND") {
        SoundPlayList list(nullptr, need.name.c_str(), 4);
        for (long id : need.numbers) {
            if (!list.FindEntry(u16(id))) note(id, "has no sound");
        }
    } else if (need.kind == "STRING") {
        StringList strings("Strings.str");
        for (long n : need.numbers) {
            const char* text = nullptr;
            if (strings.GetStringPtr(u16(n), &text) != 0 || !text || !*text) note(n, "is missing or empty");
        }
    } else if (need.kind == "FONT") {
        StringList names("FontNames.str");
        for (long n : need.numbers) {
            const char* name = nullptr;
            if (names.GetStringPtr(u16(n), &name) != 0 || !name || !*name) {
                note(n, "has no font name");
            } else if (!Font(u32(n), name).IsValid()) {
                note(n, std::string("names ") + name + ", which does not load");
            }
        }
    } else if (need.kind == "KEYS") {
        KeyMap keys(FourCC("KEYS"), need.name.c_str());
        for (long command : need.numbers) {
            const auto& entries = keys.Entries();
            // A command counts as bound if at least one entry of the map gives it, whichever key
            // that is.
            if (std::none_of(entries.begin(), entries.end(),
                             [&](const KeyMapEntry& e) { return e.command == command; })) {
                note(command, "is bound to no key");
            }
        }
    }
    return problems;
}

}  // namespace

// Runs the full check for its side effect and drops the problem text; the caller gets a copy,
// which a later check does not change.
std::map<u32, std::string> ItemKinds(const std::string& list) {
    CheckItemList(list);
    return gItemKinds;
}

std::map<u32, CaptionItem> CaptionItems(const std::string& list) {
    CheckItemList(list);
    return gCaptions;
}

std::set<u32> BuiltItems(const std::string& list) {
    // If the first pass finds a problem the program's creators are never run, and the result is
    // empty.
    CheckItemList(list);
    return gBuiltItems;
}

std::string ResolveNeed(const Need& need) {
    if (need.kind == "VOICE") return ResolveVoice(need);
    // Having numbers is what separates the two KEYS forms: "KEYS XX_Keys.txt 81 82" looks up
    // commands, while "KEYS XX_Keys.txt" goes on to be loaded as a resource.
    if (need.kind == "SOUND" || need.kind == "STRING" || need.kind == "FONT" || !need.numbers.empty()) {
        return ResolveNumbers(need);
    }
    return ResolveResource(need);
}
