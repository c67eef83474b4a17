#pragma once
// What the recipes build the demo set with: the two packed files being filled, the
// source folder data/ (texts, strings, voice tables, fonts), the voice maker and the
// preview folder. Every name is checked as it is added; a broken rule throws
// DataError naming the resource or the source file and line.
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "tools/data/lib/Canvas.h"
#include "tools/data/lib/DataPalette.h"
#include "tools/data/lib/VoiceMaker.h"
#include "tools/lib/PackedFileWriter.h"
#include "tools/lib/PcmSound.h"
#include "tools/lib/SoundFileWriter.h"
#include "tools/lib/VoiceTableBuilder.h"

class Font;

constexpr size_t kMaxResourceName = 31;
constexpr size_t kMaxVoiceFileBase = kMaxResourceName - 4;  // ".afc" is added
constexpr u16 kDataVersion = 1;

struct DataOptions {
    std::string sourceDir;  // the data/ folder
    VoiceMode voices = VoiceMode::kSilent;
    std::string espeak = "espeak-ng";
    std::string previewDir;  // empty: no previews
};

// One frame of an animation: its picture and where it stands.
struct AnimFrame {
    Canvas picture;
    i16 x = 0;
    i16 y = 0;
    i32 repeatOf = -1;  // an earlier frame shown again
};

class DataBuild {
  public:
    DataBuild(const DataOptions& options, std::ostream& log);
    ~DataBuild();

    // Resources made by the recipes.
    void AddPalette(const DataPalette& palette);
    // 'BMPC' (run-length rows) or 'BMPX' (plain rows) at (x, y); the preview shows it
    // in the palette's colours.
    void AddBitmap(const std::string& type, const std::string& name, const Canvas& picture, const DataPalette& palette,
                   i16 x = 0, i16 y = 0);
    // 'ANMC': the frames' union is moved to (0, 0) and its top-left becomes the
    // placement, so the animation's bounds are where its frames stand. `format` is the
    // frames' pooled format: 4 (8-bit), 5 (4-bit values, 0 to 15) or 7 (8-bit with
    // alpha codes: `alphas` then holds each frame's alpha, 0 to 255, row by row).
    void AddAnimation(const std::string& name, const std::vector<AnimFrame>& frames, const DataPalette& palette,
                      u8 format = 4, const std::vector<std::vector<u8>>& alphas = {});
    // An effect or music ('SOUN'): looping over the whole sound when asked, with
    // markers (named "#1" and the like) where screens wait for them.
    void AddSound(const std::string& name, const PcmSound& sound, bool loop = false,
                  const std::vector<SoundFileMarker>& markers = {});
    void AddRaw(const std::string& type, const std::string& name, std::vector<u8> bytes);

    // Resources of the source folder.
    void AddText(const std::string& type, const std::string& name);  // data/text/TYPE/name
    void AddStrings(const std::string& stem);                        // data/strings/stem.txt as stem.str
    void AddVoices(const std::string& group);                        // data/voice/group.tsv
    // A voice line the recipe makes itself (a sung note, say): its key is its file base.
    void AddMadeVoice(const std::string& key, const std::string& caption, const PcmSound& sound,
                      const std::vector<u8>& mouths);
    // A 'VOIC' sound no key names (a sung track, a spoken request), with mouths and
    // markers.
    void AddVoiceSound(const std::string& fileBase, const PcmSound& sound, const std::vector<u8>& mouths,
                       const std::vector<SoundFileMarker>& markers = {});
    // The voice maker of the set's mode (spoken or silent).
    VoiceMaker& Voices();
    void AddFonts();  // every font "FontNames.txt" names, from data/fonts
    // String `index` of data/strings/<stem>.txt, as the program will read it.
    std::string SourceString(const std::string& stem, u32 index) const;
    // A font of data/fonts/ for drawing labels into pictures (a --solid one).
    Font& LabelFont(const std::string& file);

    // A preview of a screen: the named bitmaps and animations (their frame `frame`)
    // drawn in order at their places over a grey 640 x 480 screen, as "scene_<name>";
    // (dx, dy) is where the program's code moves the picture.
    struct ScenePart {
        std::string name;
        u32 frame = 0;
        i16 dx = 0;
        i16 dy = 0;
    };
    // Texts the program writes over the pictures, drawn after them in the font of
    // that number.
    struct SceneText {
        std::string text;
        u32 font = 0;
        Rect box;
        Rgb colour;
        u8 justify = 1;
    };
    void PreviewScene(const std::string& scene, const std::vector<ScenePart>& parts,
                      const std::vector<SceneText>& texts = {});

    // A source file of data/ as text (for recipes that read a text they also pack).
    std::string Source(const std::string& relative) const { return ReadSource(relative); }
    bool Has(const std::string& type, const std::string& name) const;
    // Writes Demo.dat and DemoLang.dat (with the voice table and the sorting table).
    void Finish(const std::string& outDir);
    std::vector<u8> MainFile() const { return main_.Build(kDataVersion); }
    std::vector<u8> LanguageFile() const { return language_.Build(kDataVersion); }

  private:
    void Add(const std::string& type, const std::string& name, std::vector<u8> bytes);
    void Preview(const std::string& name, const RgbPicture& picture);
    std::string SourcePath(const std::string& relative) const;
    std::string ReadSource(const std::string& relative) const;
    Font& FontByNumber(u32 number);
    void CheckVoiceKey(const std::string& key) const;

    // Each picture added, where it stands, for scene previews.
    struct Placed {
        std::vector<Canvas> frames;
        std::vector<Point> places;
        DataPalette palette;
    };
    void Remember(const std::string& name, Placed placed);

    DataOptions options_;
    std::map<std::string, Placed> placed_;
    std::ostream& log_;
    MemAllocator allocator_{"Data Build"};
    MemAllocator* previousAllocator_;
    PackedFileWriter main_, language_;
    std::map<std::string, std::vector<std::string>> names_;  // by type, both files
    std::vector<VoiceRecord> voices_;
    std::vector<std::string> voiceWhere_;  // "file:line" of each record
    std::unique_ptr<VoiceMaker> voiceMaker_;
    std::map<std::string, std::unique_ptr<Font>> fonts_;
    bool voicesWritten_ = false;
};

// The types that go to "DemoLang.dat"; the rest go to "Demo.dat".
bool IsLanguageType(const std::string& type);
