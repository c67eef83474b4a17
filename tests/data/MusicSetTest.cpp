// The music group's data beyond what its needs list asks: the request file as the
// screen reads it, the request recordings and spoken requests in step with their
// records, the tuning of the samples and chords, and the staff lines of the Scale
// picture.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/KeyMap.h"
#include "engine/core/ResourceBlock.h"
#include "engine/display/ResourceImage.h"
#include "engine/drawables/SequenceTable.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/SoundFileFormat.h"
#include "game/music/tables/RandomRequest.h"
#include "game/music/tables/SongTables.h"
#include "game/music/tables/StaffTables.h"
#include "tests/data/DataSetFixture.h"
#include "tools/lib/AfcFileDecoder.h"

namespace {

constexpr double kRate = 22050;
// The twelfth root of two, the step between neighbouring semitones.
constexpr double kSemitone = 1.0594630943592953;
// A3 to C5.
constexpr double kPitches[kNoteCount] = {220.00, 246.94, 261.63, 293.66, 329.63,
                                         349.23, 392.00, 440.00, 493.88, 523.25};

class MusicSetTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        Serve(TestSetFolder());
    }
    // The stored bytes of a resource; empty when it does not load.
    std::vector<u8> Bytes(u32 type, const std::string& name) {
        void* block = nullptr;
        if (app_->resources->GetResource(type, name.c_str(), &block) != 0) return {};
        u32 size = 0;
        GetResourceInfo(block, nullptr, nullptr, 0, &size);
        // The bytes are copied before the block is released, so the result stays valid afterwards.
        std::vector<u8> bytes(static_cast<const u8*>(block), static_cast<const u8*>(block) + size);
        ReleaseResource(block);
        return bytes;
    }
    SoundFileInfo Info(const std::vector<u8>& bytes, SoundFileKind kind) {
        MemorySoundInput input(bytes.data(), u32(bytes.size()));
        SoundFileInfo info;
        EXPECT_EQ(ReadSoundFile(input, kind, &info), 0);
        return info;
    }
    // The samples of an AIFF resource (16-bit big-endian mono).
    std::vector<double> AiffSamples(const std::string& name, SoundFileInfo* info = nullptr) {
        const std::vector<u8> bytes = Bytes(FourCC("SOUN"), name);
        EXPECT_FALSE(bytes.empty()) << name;
        if (bytes.empty()) return {};
        const SoundFileInfo header = Info(bytes, SoundFileKind::kAiff);
        if (info) *info = header;
        std::vector<double> samples;
        // Ends at the header's frame count or at the end of the bytes, whichever comes first, so a
        // header that promises too much cannot read past the data.
        for (u32 i = 0; i < header.frames && header.dataOffset + 2 * i + 1 < bytes.size(); ++i) {
            const u8* at = bytes.data() + header.dataOffset + 2 * i;
            // The pair is joined high byte first and then read as signed: 0xFF 0xFE gives 0xFFFE,
            // which is -2.
            samples.push_back(double(i16(u16(at[0] << 8 | at[1]))));
        }
        return samples;
    }
};

// The fundamental near `expected` of samples [from, from + count): the lag of the best
// autocorrelation within a fifth of the expected period, refined between neighbours.
double Pitch(const std::vector<double>& s, size_t from, size_t count, double expected) {
    // For 220 Hz the period is about 100 samples and the lags run from 66 to 150. Half and double
    // the period, 50 and 200, lie outside, so the search cannot settle an octave off.
    const int low = int(kRate / (expected * 1.5)), high = int(kRate / (expected / 1.5));
    // Dividing by the energy keeps the score at 1 or below whatever the loudness, so long lags,
    // which have fewer pairs near the end of the sound, compare fairly with short ones. Silence
    // scores 0.
    auto score = [&](int lag) {
        double sum = 0, energy = 0;
        for (size_t i = from; i < from + count && i + lag < s.size(); ++i) {
            sum += s[i] * s[i + lag];
            energy += s[i] * s[i] + s[i + lag] * s[i + lag];
        }
        return energy > 0 ? 2 * sum / energy : 0;
    };
    int best = low;
    for (int lag = low; lag <= high; ++lag) {
        if (score(lag) > score(best)) best = lag;
    }
    // Fits a parabola through the best lag and its neighbours to find the peak between whole
    // samples. Scores of 0.8, 1.0 and 0.9 give 0.5 * -0.1 / -0.3, a shift of about 0.17 towards
    // the higher neighbour; a flat line gives none.
    const double a = score(best - 1), b = score(best), c = score(best + 1);
    const double shift = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
    return kRate / (best + shift);
}

// The power of one frequency over the samples (Goertzel).
double Power(const std::vector<double>& s, double frequency) {
    const double k = 2 * std::cos(2 * M_PI * frequency / kRate);
    double a = 0, b = 0;
    for (double x : s) {
        const double next = x + k * a - b;
        b = a;
        a = next;
    }
    // The value is not divided by the number of samples, so powers can only be compared over the
    // same sound.
    return a * a + b * b - k * a * b;
}

TEST_F(MusicSetTest, EveryEntryFindsItsRequestWithLengthsInRange) {
    for (u32 entry = 0; entry < kSongEntryCount; ++entry) {
        for (u32 level = 0; level < 4; ++level) {
            RandomRequest request;
            ASSERT_TRUE(ReadRequest(entry, level, request)) << "entry " << entry;
            EXPECT_EQ(request.id, SongNumber(entry));
            EXPECT_LE(request.shortLength, request.longLength);
            EXPECT_LE(request.longLength, 9u);
            EXPECT_GT(request.noteCount, 0u) << "entry " << entry << " level " << level;
            // Levels 0 and 1 ask for the short form of a request, levels 2 and 3 for the long one.
            EXPECT_EQ(request.noteCount, level >= 2 ? request.longLength : request.shortLength);
        }
    }
}

// The entries whose request and song numbers differ play and speak record s.
TEST_F(MusicSetTest, RecordingsAndSpokenRequestsFollowTheSongsRecord) {
    for (u32 entry : {21u, 22u, 26u, 27u, 28u, 29u}) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        RandomRequest request;
        // Level 3 gives the long form, whose notes the recording's markers and the spoken words
        // are held against.
        ASSERT_TRUE(ReadRequest(entry, 3, request));
        const std::vector<u8> recording = Bytes(FourCC("SOUN"), RequestRecordingName(entry));
        ASSERT_FALSE(recording.empty());
        PcmSound pcm;
        ASSERT_EQ(DecodeAfcFile(recording, &pcm), 0);
        const std::vector<double> samples(pcm.samples.begin(), pcm.samples.end());
        const SoundFileInfo info = Info(recording, SoundFileKind::kAifc);
        // Stops on a mismatch, because the loop below uses the marker's index to read the
        // request's notes.
        ASSERT_EQ(info.markers.size(), request.noteCount) << "one marker a note";
        for (size_t i = 0; i < info.markers.size(); ++i) {
            const double expected = kPitches[request.notes[i]];
            // Each note is heard for a quarter of a second from its marker, 5512 samples.
            const double heard = Pitch(samples, info.markers[i].position, size_t(0.25 * kRate), expected);
            // The logarithm makes the limit equal in both directions: less than a semitone off,
            // which for 220 Hz means between about 207.7 and 233.1 Hz.
            EXPECT_LT(std::abs(std::log(heard / expected)), std::log(kSemitone)) << "note " << i;
        }
        const std::string spoken = SpokenRequestBase(entry, request.id, true) + ".afc";
        const std::vector<u8> voice = Bytes(FourCC("VOIC"), spoken);
        ASSERT_FALSE(voice.empty()) << spoken;
        const SoundFileInfo words = Info(voice, SoundFileKind::kAifc);
        EXPECT_TRUE(words.hasTalkTable);
        ASSERT_EQ(words.markers.size(), request.longLength) << spoken;
        for (size_t i = 1; i < words.markers.size(); ++i) {
            // Words must start at least 0.6 seconds apart, 13230 samples.
            EXPECT_GE(words.markers[i].position - words.markers[i - 1].position, u32(0.6 * kRate)) << spoken;
        }
    }
}

TEST_F(MusicSetTest, InstrumentsAreInTuneAndChordsHoldTheirNotes) {
    // Bird and Percussion are left out here because they are not checked for pitch; the longer
    // list below has them.
    const char* pitched[] = {"Bass",  "Violin", "Clarinet",  "Flute", "Guitar",  "Harp", "Marimba", "Organ",
                             "Piano", "Sax",    "SteelDrum", "Toot",  "Trumpet", "Vibe", "Voice"};
    for (const char* instrument : pitched) {
        for (i16 note : {kNoteA, kNoteC2}) {
            const std::string name = std::string("MU_") + instrument + std::to_string(note) + ".aif";
            const std::vector<double> s = AiffSamples(name);
            // Half a second makes sure that the stretch measured next, from 0.05 to 0.25 seconds,
            // lies inside the sample. It starts late to pass over the attack.
            ASSERT_GT(s.size(), size_t(0.5 * kRate)) << name;
            const double heard = Pitch(s, size_t(0.05 * kRate), size_t(0.2 * kRate), kPitches[note]);
            // One percent is about a sixth of a semitone, much stricter than the limit for the
            // recordings.
            EXPECT_NEAR(heard / kPitches[note], 1.0, 0.01) << name;
        }
    }
    // Samples load whole into their stream buffers.
    const char* all[] = {"Bass",  "Violin", "Bird", "Clarinet",  "Percussion", "Flute",   "Guitar", "Harp", "Marimba",
                         "Organ", "Piano",  "Sax",  "SteelDrum", "Toot",       "Trumpet", "Vibe",   "Voice"};
    for (const char* instrument : all) {
        for (i16 note = 0; note < kNoteCount; ++note) {
            const std::string name = std::string("MU_") + instrument + std::to_string(note) + ".aif";
            EXPECT_LE(Bytes(FourCC("SOUN"), name).size(), 100000u) << name;
        }
    }
    for (const char* jam : {"C", "F", "G", "A", "D", "E"}) {
        const std::vector<u8> bytes = Bytes(FourCC("SOUN"), std::string("MU_Jam1") + jam + ".aif");
        EXPECT_FALSE(bytes.empty());
        EXPECT_LE(bytes.size(), 600000u) << jam;
        // A loop start id of 0 stands for no loop.
        EXPECT_NE(Info(bytes, SoundFileKind::kAiff).loopStartId, 0) << "the jam loops";
    }
    for (const char* longOnes : {"Bird", "Percussion", "SteelDrum"}) {
        SoundFileInfo info;
        AiffSamples(std::string("MU_") + longOnes + "0.aif", &info);
        EXPECT_GE(info.frames, u32(kRate)) << longOnes << " lasts a second";
    }
    const char* chords[kChordCount] = {"CMaj", "FMaj", "GMaj", "AMin", "DMin", "EMin"};
    for (i16 c = 0; c < kChordCount; ++c) {
        SoundFileInfo info;
        const std::vector<double> s = AiffSamples(std::string("MU_") + chords[c] + ".aif", &info);
        EXPECT_NE(info.loopStartId, 0) << chords[c] << " sustains";
        // Both start at values that the first note of their kind replaces.
        double weakestIn = 1e300, strongestOut = 0;
        for (i16 n = 0; n < kNoteCount; ++n) {
            const bool in =
                std::find(std::begin(kChordNotes[c]), std::end(kChordNotes[c]), n) != std::end(kChordNotes[c]);
            const double p = Power(s, kPitches[n]);
            if (in)
                weakestIn = std::min(weakestIn, p);
            else
                strongestOut = std::max(strongestOut, p);
        }
        // The quietest note of the chord must have more than twice the power of the loudest note
        // outside it, about 1.4 times the amplitude. Both are measured over the same samples, so
        // the sound's length cancels out.
        EXPECT_GT(weakestIn, 2 * strongestOut) << chords[c];
    }
}

TEST_F(MusicSetTest, ScaleLinesPassThroughTheNoteCentres) {
    ResourceImage scale(FourCC("BMPC"), "MU_Screen_Scale.bmc");
    ASSERT_GT(scale.width, 0);
    for (i16 note : {kNoteE, kNoteG, kNoteB2}) {
        for (u32 position = 1; position < kStaffPositions; ++position) {
            // The staff tables hold screen coordinates, while GetPixel counts from the picture's
            // own corner, so the corner is taken off.
            const Point centre{i16(kStaffX[position] - scale.rect.left),
                               i16(kStaffY[position] + kNoteOffset[note] - scale.rect.top)};
            u8 index = 0;
            scale.GetPixel(&centre, &index);
            EXPECT_EQ(index, 247) << "note " << note << " at position " << position;
        }
    }
}

// Notes go on the digits, whose key-down character is the same on the top row and the
// keypad; chords on their letters in either case.
TEST_F(MusicSetTest, KeysGiveTheNoteAndChordCommands) {
    KeyMap keys(FourCC("KEYS"), "MU_Keys.txt");
    const char* digits = "1234567890";
    for (u16 n = 0; n < 10; ++n) {
        // The commands follow the order of the digits: "1" gives 10 and "0", the last, gives 19.
        EXPECT_EQ(keys.Lookup(u16(digits[n]), 0), 10 + n) << digits[n];
        EXPECT_EQ(keys.Lookup(u16(digits[n]), 0xFF), 10 + n) << digits[n] << " with any modifier";
    }
    // The letters stand in the order of the chord table, C, F, G, A, D, E, and give the commands
    // 20 to 25.
    const char* chords = "CFGADE";
    for (u16 c = 0; c < 6; ++c) {
        EXPECT_EQ(keys.Lookup(u16(chords[c]), 0), 20 + c) << chords[c];
        EXPECT_EQ(keys.Lookup(u16(chords[c] + ('a' - 'A')), 0), 20 + c) << chords[c];
    }
    EXPECT_EQ(keys.Lookup(' ', 0), 32);
    // B is no chord key, and a key without a command gives 0.
    EXPECT_EQ(keys.Lookup('B', 0), 0);
}

TEST_F(MusicSetTest, PellorSequencesStayInsideTheirAnimation) {
    std::vector<u8> table = Bytes(FourCC("ASEQ"), "MU_PellorA.seq");
    const std::vector<u8> animation = Bytes(FourCC("ANMC"), "MU_PellorA.amc");
    ASSERT_FALSE(table.empty());
    ASSERT_GE(animation.size(), 4u);
    const u32 frames = LoadLE32(animation.data());
    std::vector<u16> words(table.size() / 2);
    // The table is stored as big-endian words, which have to be turned into the machine's order
    // before SequenceTable can read them.
    for (size_t i = 0; i < words.size(); ++i) words[i] = LoadBE16(table.data() + 2 * i);
    const SequenceTable sequences(words.data(), u32(words.size()));
    for (u16 id = 0; id < 4; ++id) {
        const u16* record = sequences.Find(id);
        ASSERT_NE(record, nullptr) << "sequence " << id;
        // Frames are numbered from 0, so each must be below the count held in the animation's
        // first four bytes.
        for (u32 word : {kSeqFirst, kSeqLast, kSeqExit}) EXPECT_LT(record[word], frames) << "sequence " << id;
    }
}

}  // namespace
