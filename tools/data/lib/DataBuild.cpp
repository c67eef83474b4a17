/*
 * Collects the resources of a data set in memory and writes them out as two packed files.
 * Resources reach a file through Add, which checks the name, picks the file by type and records
 * the name for later duplicate checks. Pictures are also remembered with their places and palettes
 * when previews are on, so PreviewScene can only draw what was added before it. Voice lines gather
 * in voices_ while their sounds are packed at once. Finish turns those records into the voice
 * table, so it belongs after the last voice.
 */
#include "tools/data/lib/DataBuild.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/TextCompare.h"
#include "engine/drawables/Font.h"
#include "tools/data/lib/DataError.h"
#include "tools/data/lib/Parallel.h"
#include "tools/data/lib/SourceText.h"
#include "tools/data/lib/Speakers.h"
#include "tools/lib/AfcEncoder.h"
#include "tools/lib/AnimationPacker.h"
#include "tools/lib/BitmapEncoder.h"
#include "tools/lib/PackFolder.h"
#include "tools/lib/RleEncoder.h"
#include "tools/lib/SequenceTableWriter.h"
#include "tools/lib/TextTables.h"

namespace {

constexpr u32 kCaptionFont = 5;
constexpr u16 kCaptionWidth = 376;
constexpr u32 kMaxCaptionLines = 20;

// Names are compared by the engine's own text rule rather than by ==, so what counts as a
// duplicate here is what TextEqual calls equal.
bool NamesEqual(const std::string& a, const std::string& b) {
    return TextEqual(reinterpret_cast<const u8*>(a.data()), u32(a.size()), reinterpret_cast<const u8*>(b.data()),
                     u32(b.size()));
}

// Frames side by side, for looking at an animation in one picture.
RgbPicture StripOf(const std::vector<RgbPicture>& frames) {
    RgbPicture strip;
    for (const RgbPicture& f : frames) {
        // The extra pixel leaves a dividing column after each frame: frames 10 and 20 wide make a
        // strip of 32, with the second starting at x 11.
        strip.width += f.width + 1;
        strip.height = std::max(strip.height, f.height);
    }
    // The grey fill stays visible in the dividing columns and below frames shorter than the
    // tallest.
    strip.rgb.assign(size_t(strip.width) * strip.height * 3, 64);
    u32 x0 = 0;
    for (const RgbPicture& f : frames) {
        for (u32 y = 0; y < f.height; ++y) {
            std::copy_n(&f.rgb[size_t(y) * f.width * 3], f.width * 3, &strip.rgb[(size_t(y) * strip.width + x0) * 3]);
        }
        x0 += f.width + 1;
    }
    return strip;
}

}  // namespace

bool IsLanguageType(const std::string& type) {
    return type == "STR#" || type == "VOC#" || type == "VOIC" || type == "FONT" || type == "SORT";
}

DataBuild::DataBuild(const DataOptions& options, std::ostream& log)
    : options_(options), log_(log), previousAllocator_(gDefaultAllocator) {
    // Blocks the engine makes while the set is built (fonts' glyphs and the like) come
    // from the caller's allocator when there is one: they may outlive this build.
    if (!gDefaultAllocator) gDefaultAllocator = &allocator_;
    if (!options_.previewDir.empty()) std::filesystem::create_directories(options_.previewDir);
}

DataBuild::~DataBuild() {
    // The fonts are released while the default allocator is still the one in force during the
    // build, before the next line may take it away.
    fonts_.clear();
    // Restored only if this build's allocator is still installed; a default set by the caller is
    // left alone.
    if (gDefaultAllocator == &allocator_) gDefaultAllocator = previousAllocator_;
}

// Takes the bytes over and either packs them or throws. The name is recorded last, so a refused
// resource does not block its name.
void DataBuild::Add(const std::string& type, const std::string& name, std::vector<u8> bytes) {
    if (name.size() > kMaxResourceName) {
        throw DataError(type + " \"" + name + "\": a name over " + std::to_string(kMaxResourceName) + " bytes");
    }
    // Duplicates are looked for within one type only, so a bitmap and a sound may share a name.
    // The type also decides the file, so equal names of one type would always meet in the same
    // file.
    for (const std::string& other : names_[type]) {
        if (NamesEqual(other, name)) throw DataError(type + " \"" + name + "\" equals \"" + other + "\"");
    }
    std::string error;
    PackedFileWriter& file = IsLanguageType(type) ? language_ : main_;
    if (!file.Add(type, name, std::move(bytes), error)) throw DataError(type + " \"" + name + "\": " + error);
    names_[type].push_back(name);
}

bool DataBuild::Has(const std::string& type, const std::string& name) const {
    // Uses find because the method is const and operator[] would insert an empty list for an
    // unknown type.
    auto it = names_.find(type);
    if (it == names_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](const std::string& n) { return NamesEqual(n, name); });
}

void DataBuild::AddRaw(const std::string& type, const std::string& name, std::vector<u8> bytes) {
    Add(type, name, std::move(bytes));
}

// Does nothing without a preview folder. With one, a picture that cannot be written stops the
// build like any other error.
void DataBuild::Preview(const std::string& name, const RgbPicture& picture) {
    if (options_.previewDir.empty()) return;
    std::string error;
    if (!WriteRgbPng(options_.previewDir + "/" + name + ".png", picture, error)) throw DataError(error);
}

void DataBuild::AddPalette(const DataPalette& palette) { Add("PALX", palette.Name(), palette.ActBytes()); }

// The type picks the encoder, and any other type throws before something is packed. The position
// is stored in the entry and also remembered as the place of the picture's single frame.
void DataBuild::AddBitmap(const std::string& type, const std::string& name, const Canvas& picture,
                          const DataPalette& palette, i16 x, i16 y) {
    std::vector<u8> bytes;
    if (type == "BMPC") {
        RleEntryOptions options;
        options.left = x;
        options.top = y;
        bytes = EncodeRleBitmapEntry(RlePicture{picture.Image(), {}}, options);
    } else if (type == "BMPX") {
        BitmapEntryOptions options;
        options.left = x;
        options.top = y;
        bytes = EncodeBitmapEntry(picture.Image(), options);
    } else {
        throw DataError(name + ": a bitmap is 'BMPC' or 'BMPX', not '" + type + "'");
    }
    Add(type, name, std::move(bytes));
    Preview(name, picture.Preview(palette));
    Remember(name, {{picture}, {{x, y}}, palette});
}

void DataBuild::AddAnimation(const std::string& name, const std::vector<AnimFrame>& frames, const DataPalette& palette,
                             u8 format, const std::vector<std::vector<u8>>& alphas) {
    if (frames.empty()) throw DataError("ANMC \"" + name + "\": no frames");
    // Finds the top-left corner over all frames, repeats included. Frames at (10, 20) and (14, 18)
    // give (10, 18), and are then stored at (0, 2) and (4, 0).
    i16 left = frames[0].x, top = frames[0].y;
    for (const AnimFrame& f : frames) {
        left = std::min(left, f.x);
        top = std::min(top, f.y);
    }
    AnimationSpec spec;
    spec.x = left;
    spec.y = top;
    std::vector<RgbPicture> previews;
    for (size_t i = 0; i < frames.size(); ++i) {
        const AnimFrame& f = frames[i];
        // A repeat must point strictly backwards: frame 2 may name 0 or 1. The default of -1
        // passes for every frame, and the lookup in the last loop relies on this check.
        if (f.repeatOf >= i32(i)) {
            throw DataError("ANMC \"" + name + "\": frame " + std::to_string(i) + " repeats itself or a later frame");
        }
        AnimationFrameSpec frame;
        frame.image = f.picture.Image();
        frame.x = i16(f.x - left);
        frame.y = i16(f.y - top);
        frame.format = format;
        // The alpha list may be shorter than the frame list; frames past its end are left without
        // alpha.
        if (i < alphas.size()) frame.alpha = alphas[i];
        frame.repeatOf = f.repeatOf;
        spec.frames.push_back(std::move(frame));
        previews.push_back(f.picture.Preview(palette));
    }
    PackedAnimation packed = PackAnimation(spec);
    if (!packed.error.empty()) throw DataError("ANMC \"" + name + "\": " + packed.error);
    Add("ANMC", name, std::move(packed.bytes));
    Preview(name, StripOf(previews));
    Placed placed{{}, {}, palette};
    for (const AnimFrame& f : frames) {
        // A repeat borrows the earlier frame's picture but keeps its own position, so a scene can
        // show the same picture at another place.
        const AnimFrame& shown = f.repeatOf >= 0 ? frames[size_t(f.repeatOf)] : f;
        placed.frames.push_back(shown.picture);
        placed.places.push_back({f.x, f.y});
    }
    Remember(name, std::move(placed));
}

void DataBuild::Remember(const std::string& name, Placed placed) {
    // Without previews nothing is kept, which spares a copy of each picture. As emplace does not
    // overwrite, the first picture under a name stays the one scenes use, whatever its type.
    if (!options_.previewDir.empty()) placed_.emplace(name, std::move(placed));
}

void DataBuild::PreviewScene(const std::string& scene, const std::vector<ScenePart>& parts,
                             const std::vector<SceneText>& texts) {
    // Part names, frame numbers and font numbers are checked only past this point, so a mistake in
    // a scene shows up only in a run with previews.
    if (options_.previewDir.empty()) return;
    RgbPicture screen{640, 480, std::vector<u8>(640 * 480 * 3, 96)};
    for (const ScenePart& part : parts) {
        auto it = placed_.find(part.name);
        if (it == placed_.end() || part.frame >= it->second.frames.size()) {
            throw DataError("scene " + scene + ": no picture " + part.name + " frame " + std::to_string(part.frame));
        }
        const IndexImage& image = it->second.frames[part.frame].Image();
        const Point stored = it->second.places[part.frame];
        // The offset is added to the stored place, so a picture at (100, 50) with dx 8 and dy -10
        // lands at (108, 40).
        const Point at{i16(stored.x + part.dx), i16(stored.y + part.dy)};
        for (u32 y = 0; y < image.height; ++y) {
            for (u32 x = 0; x < image.width; ++x) {
                const i32 sx = at.x + i32(x), sy = at.y + i32(y);
                const u8 index = image.At(x, y);
                // Index 0 is see-through, and clipping is done pixel by pixel, so a picture may
                // hang partly off the screen. Later parts cover earlier ones.
                if (!index || sx < 0 || sy < 0 || sx >= 640 || sy >= 480) continue;
                // Each picture is coloured with the palette it was added with, so parts with
                // different palettes can share a scene.
                const Rgb c = it->second.palette.At(index);
                u8* p = &screen.rgb[(size_t(sy) * 640 + size_t(sx)) * 3];
                p[0] = c.r, p[1] = c.g, p[2] = c.b;
            }
        }
    }
    // Marks fully covered text pixels in the layer; it has to differ from 0 (no text) and from the
    // edge codes 1 to 3.
    constexpr u8 kTextIndex = 200;
    for (const SceneText& t : texts) {
        // Each text gets an empty layer of its own, so its pixels can be told from the picture and
        // blended in its own colour.
        Canvas layer(640, 480);
        layer.PreviewText(FontByNumber(t.font), t.text, t.box, kTextIndex, t.justify);
        for (size_t i = 0; i < layer.Image().pixels.size(); ++i) {
            const u8 v = layer.Image().pixels[i];
            if (v == 0) continue;
            // The old pixel is read for blending before it is overwritten: edge code 1 with a
            // colour value of 200 over the grey 96 gives 96 + 104 / 4 = 122.
            u8* p = &screen.rgb[i * 3];
            // The edge codes 1 to 3 cover a quarter to three quarters of the pixel.
            const Rgb c = v == kTextIndex ? t.colour : Mix({p[0], p[1], p[2]}, t.colour, v / 4.0);
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    }
    Preview("scene_" + scene, screen);
}

void DataBuild::AddSound(const std::string& name, const PcmSound& sound, bool loop,
                         const std::vector<SoundFileMarker>& markers) {
    AfcEncodeOptions options;
    for (const SoundFileMarker& m : markers) {
        // A marker exactly at the end is allowed: a sound of 1000 frames takes a marker at 1000
        // and refuses 1001.
        if (m.frame > sound.Frames()) throw DataError("SOUN \"" + name + "\": marker " + m.name + " past the end");
    }
    options.extras.markers = markers;
    if (loop) {
        options.extras.loopStart = 0;
        options.extras.loopEnd = sound.Frames();
        options.extras.hasLoop = true;
    }
    Add("SOUN", name, EncodeAfc(sound, options));
}

std::string DataBuild::SourcePath(const std::string& relative) const { return options_.sourceDir + "/" + relative; }

std::string DataBuild::ReadSource(const std::string& relative) const {
    std::vector<u8> bytes;
    std::string error;
    if (!ReadWholeFile(SourcePath(relative), bytes, error)) throw DataError(error);
    return std::string(bytes.begin(), bytes.end());
}

// The type names both the source folder and the treatment: 'RECT' and 'ASEQ' are parsed into
// binary tables, and any other type is packed as text after its line ends are converted.
void DataBuild::AddText(const std::string& type, const std::string& name) {
    const std::string relative = "text/" + type + "/" + name;
    const std::string text = ReadSource(relative);
    std::string error;
    if (type == "RECT") {
        std::vector<Rect> rects;
        if (!ParseRects(text, rects, error)) throw DataError(SourcePath(relative) + ": " + error);
        Add(type, name, BuildRectTable(rects));
    } else if (type == "ASEQ") {
        std::vector<SequenceRecordSpec> records;
        if (!ParseSequenceRecords(text, records, error)) throw DataError(SourcePath(relative) + ": " + error);
        Add(type, name, BuildSequenceTable(records));
    } else {
        Add(type, name, WithCarriageReturns(text));
    }
}

void DataBuild::AddStrings(const std::string& stem) {
    const std::string relative = "strings/" + stem + ".txt";
    const std::vector<std::string> strings = ParseIndexedStrings(SourcePath(relative), ReadSource(relative));
    Add("STR#", stem + ".str", BuildStringList(strings));
}

// Parses the source file afresh on each call, so it works whether or not AddStrings has packed
// that file. The index counts from 0: with 5 strings, 4 is the last one accepted.
std::string DataBuild::SourceString(const std::string& stem, u32 index) const {
    const std::string relative = "strings/" + stem + ".txt";
    const std::vector<std::string> strings = ParseIndexedStrings(SourcePath(relative), ReadSource(relative));
    if (index >= strings.size()) throw DataError(SourcePath(relative) + ": no string " + std::to_string(index));
    return strings[index];
}

void DataBuild::AddFonts() {
    const std::string relative = "strings/FontNames.txt";
    const std::vector<std::string> names = ParseIndexedStrings(SourcePath(relative), ReadSource(relative));
    for (const std::string& name : names) {
        // A font's number is its position in the list, so empty entries are legal gaps. A file
        // named under several numbers is packed once, since Add would refuse it the second time.
        if (name.empty() || Has("FONT", name)) continue;
        std::vector<u8> bytes;
        std::string error;
        if (!ReadWholeFile(SourcePath("fonts/" + name), bytes, error)) throw DataError(error);
        Add("FONT", name, std::move(bytes));
    }
}

Font& DataBuild::LabelFont(const std::string& file) {
    // The first request for a file creates an empty slot that is filled below; later requests
    // reuse the loaded font. The returned reference stays good until the build is destroyed.
    auto& font = fonts_[file];
    if (!font) {
        std::vector<u8> bytes;
        std::string error;
        if (!ReadWholeFile(SourcePath("fonts/" + file), bytes, error)) throw DataError(error);
        font = std::make_unique<Font>(0, "");
        if (font->LoadData(bytes.data(), u32(bytes.size())) != 0) throw DataError(file + ": not a font");
    }
    return *font;
}

// Turns a position in the font list into a loaded font. A number past the end and an empty entry
// are refused alike.
Font& DataBuild::FontByNumber(u32 number) {
    const std::string relative = "strings/FontNames.txt";
    const std::vector<std::string> names = ParseIndexedStrings(SourcePath(relative), ReadSource(relative));
    if (number >= names.size() || names[number].empty()) {
        throw DataError(SourcePath(relative) + ": font " + std::to_string(number) + " has no name");
    }
    return LabelFont(names[number]);
}

void DataBuild::AddVoices(const std::string& group) {
    // Creates the maker now, on this thread, because the parallel work below uses voiceMaker_
    // directly and would otherwise find it null.
    Voices();
    const std::string path = SourcePath("voice/" + group + ".tsv");
    Font& captionFont = FontByNumber(kCaptionFont);
    const std::vector<VoiceSourceLine> lines = ParseVoiceSource(path, ReadSource("voice/" + group + ".tsv"));
    // All lines are checked before any sound is made, so a mistake late in the file is reported
    // without waiting for the speech.
    for (const VoiceSourceLine& line : lines) {
        if (line.fileBase.size() > kMaxVoiceFileBase) {
            throw DataErrorAt(path, line.line,
                              "a voice file base over " + std::to_string(kMaxVoiceFileBase) + " bytes");
        }
        if (!FindSpeaker(line.speaker)) {
            throw DataErrorAt(path, line.line, "no speaker " + line.speaker + " (there are " + SpeakerNames() + ")");
        }
        // Exactly 20 wrapped lines still pass. The message below spells out the limit, font and
        // width as plain text, so it has to follow any change to the constants.
        if (captionFont.WrapText(line.caption.c_str(), kCaptionWidth, 100000) > kMaxCaptionLines) {
            throw DataErrorAt(path, line.line, "the caption takes over 20 lines of font 5 at 376 pixels");
        }
        // CheckVoiceKey knows nothing of source lines, so its error is thrown again with the place
        // of the new line. Records are added as the loop runs, so it also catches two equal keys
        // within this group.
        try {
            CheckVoiceKey(line.key);
        } catch (const DataError& e) {
            throw DataErrorAt(path, line.line, e.what());
        }
        // voices_ and voiceWhere_ are parallel lists: entry i of one describes entry i of the
        // other, so both grow together.
        voices_.push_back({line.key, line.fileBase, line.caption});
        voiceWhere_.push_back(path + ":" + std::to_string(line.line));
    }
    // Each spoken line waits on its own espeak-ng run, so the lines are made side by
    // side; they are added in the file's order, which keeps the set's bytes the same.
    const VoiceMaker& maker = *voiceMaker_;
    // Sized in advance so that each job writes only its own slot and the vector never moves while
    // jobs run.
    std::vector<std::vector<u8>> sounds(lines.size());
    const std::vector<std::string> failures = RunInParallel(
        lines.size(), [&](size_t i) { sounds[i] = maker.Make(lines[i].speaker, lines[i].caption, lines[i].spoken); });
    // Failures are read in file order, so the first bad line of the file is reported, whichever
    // job failed first. An empty message means success.
    for (size_t i = 0; i < lines.size(); ++i) {
        try {
            if (!failures[i].empty()) throw DataError(failures[i]);
            // Add also refuses a file base already used, even when the two lines have different
            // keys.
            Add("VOIC", lines[i].fileBase + ".afc", std::move(sounds[i]));
        } catch (const DataError& e) {
            throw DataErrorAt(path, lines[i].line, e.what());
        }
    }
}

// Made on first use, so a build without voices never constructs one.
VoiceMaker& DataBuild::Voices() {
    if (!voiceMaker_) voiceMaker_ = std::make_unique<VoiceMaker>(options_.voices, options_.espeak, log_);
    return *voiceMaker_;
}

// Only checks; the callers record the key themselves afterwards. The error quotes where the
// earlier, equal key came from.
void DataBuild::CheckVoiceKey(const std::string& key) const {
    for (size_t i = 0; i < voices_.size(); ++i) {
        const std::string& other = voices_[i].key;
        if (CompareText(reinterpret_cast<const u8*>(other.data()), u32(other.size()),
                        reinterpret_cast<const u8*>(key.data()), u32(key.size()), false) == 0) {
            throw DataError("the key " + key + " equals " + other + " of " + voiceWhere_[i]);
        }
    }
}

void DataBuild::AddMadeVoice(const std::string& key, const std::string& caption, const PcmSound& sound,
                             const std::vector<u8>& mouths) {
    if (key.size() > kMaxVoiceFileBase) throw DataError("VOIC " + key + ": a voice file base over 27 bytes");
    // The key is checked before the sound is packed, and the record is added only once packing has
    // succeeded.
    CheckVoiceKey(key);
    AddVoiceSound(key, sound, mouths);
    voices_.push_back({key, key, caption});
    voiceWhere_.push_back("the recipe's voice " + key);
}

void DataBuild::AddVoiceSound(const std::string& fileBase, const PcmSound& sound, const std::vector<u8>& mouths,
                              const std::vector<SoundFileMarker>& markers) {
    AfcEncodeOptions options;
    // The talk table is switched on even if mouths is empty. No voice record is made here, so the
    // sound gets no entry in the voice table.
    options.hasTalkTable = true;
    options.talkTable = mouths;
    options.extras.markers = markers;
    Add("VOIC", fileBase + ".afc", EncodeAfc(sound, options));
}

void DataBuild::Finish(const std::string& outDir) {
    // The tables go in once, so a second Finish does not run into the duplicate check. Voices
    // added after the first call are packed as sounds but miss the table.
    if (!voicesWritten_) {
        const VoiceSortTable table = BuiltInVoiceSortTable(1);
        std::vector<u8> sort;
        // Each class is stored low byte first: 0x0102 becomes 02 01.
        for (u16 c : table.classes) sort.insert(sort.end(), {u8(c), u8(c >> 8)});
        if (!voices_.empty()) {
            // A copy is sorted, which keeps voices_ in step with voiceWhere_. The order comes from
            // the same table that is packed as 'SORT'.
            std::vector<VoiceRecord> records = voices_;
            std::string error;
            if (!SortVoiceRecords(records, table, error)) throw DataError(error);
            Add("VOC#", "Voice.str", BuildVoiceTable(records));
            Add("SORT", "SortingTable.dat", std::move(sort));
        }
        voicesWritten_ = true;
    }
    // With no folder the tables are still added, so a caller can take the finished bytes from
    // MainFile and LanguageFile.
    if (outDir.empty()) return;
    std::filesystem::create_directories(outDir);
    std::string error;
    // The language file is tried only after the main one succeeds, so a failure there leaves a new
    // Demo.dat behind.
    if (!WriteWholeFile(outDir + "/Demo.dat", MainFile(), error) ||
        !WriteWholeFile(outDir + "/DemoLang.dat", LanguageFile(), error)) {
        throw DataError(error);
    }
}
