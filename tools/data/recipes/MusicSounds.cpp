/*
 * Synthesises the sounds of the music group. The pitched notes, chords and band figures start in
 * Tone, which turns a ToneSpec into samples, and MixInto lays such sounds over one another.
 * AddRequests walks the song entries and makes the recordings, markers, mouth positions and spoken
 * request of each from one record, so that they agree in time. The public functions share no state
 * apart from the DataBuild they add to.
 */
#include "tools/data/recipes/MusicSounds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "game/music/tables/SongTables.h"
#include "game/music/tables/StaffTables.h"
#include "tools/data/lib/DataBuild.h"
#include "tools/data/lib/Synth.h"
#include "tools/data/lib/VoiceMaker.h"
#include "tools/lib/AiffWriter.h"
#include "tools/lib/LipsAnalyzer.h"

namespace {

// The sound of an instrument's note: a timbre of its own (harmonic weights and decay).
struct Timbre {
    // Becomes part of the file name, and also selects the special handling of Percussion and Bird
    // in InstrumentNote.
    const char* name;
    // Set only on timbres with a decay of 0: a fading note would jump in loudness each time the
    // loop returned.
    bool loops;
    // Only the proportions count, since Tone divides by the sum. That sum must not be 0, and the
    // all-zero Percussion row is turned aside before it gets to Tone.
    double harmonics[4];
    double decay;  // per second; 0 holds
};

constexpr Timbre kInstruments[17] = {
    {"Bass", false, {1, 0.5, 0.2, 0}, 2.0},      {"Violin", true, {1, 0.6, 0.4, 0.3}, 0},
    {"Bird", false, {1, 0, 0, 0}, 1.0},          {"Clarinet", true, {1, 0, 0.5, 0}, 0},
    {"Percussion", false, {0, 0, 0, 0}, 6.0},    {"Flute", true, {1, 0.2, 0, 0}, 0},
    {"Guitar", false, {1, 0.6, 0.3, 0.2}, 2.5},  {"Harp", false, {1, 0.3, 0.1, 0}, 1.8},
    {"Marimba", false, {1, 0, 0.4, 0}, 5.0},     {"Organ", true, {1, 0.8, 0.6, 0.4}, 0},
    {"Piano", false, {1, 0.4, 0.2, 0.1}, 2.2},   {"Sax", true, {1, 0.7, 0.5, 0.2}, 0},
    {"SteelDrum", false, {1, 0, 0.3, 0.2}, 1.5}, {"Toot", false, {1, 0.5, 0, 0}, 3.0},
    {"Trumpet", true, {1, 0.9, 0.7, 0.5}, 0},    {"Vibe", false, {1, 0, 0.2, 0}, 1.2},
    {"Voice", false, {1, 0.3, 0.1, 0}, 1.0},
};
// Short enough that a note sample loads whole into its 100000-byte buffer.
constexpr double kNoteSeconds = 1.2;

// A tone of up to four harmonics with a short attack and release, fading by `decay`
// per second (0 holds), and a vibrato of `vibrato` (a fraction of the pitch) at 6 Hz.
struct ToneSpec {
    // The order of the fields matters: Harmonics and AddSungNotes fill them by position.
    double frequency = 440.0;
    double seconds = 1.0;
    double harmonics[4] = {1, 0, 0, 0};
    double decay = 0;
    double volume = 0.4;
    double vibrato = 0;
    double attack = 0.01;
};

PcmSound Tone(const ToneSpec& spec) {
    PcmSound s;
    double total = 0, phase = 0;
    for (double h : spec.harmonics) total += h;
    for (u32 i = 0; i < u32(spec.seconds * kSynthRate); ++i) {
        const double t = double(i) / kSynthRate;
        // The phase is summed up step by step instead of being computed from t, so that the
        // vibrato bends the pitch without breaks in the wave.
        phase += 2 * M_PI * spec.frequency * (1.0 + spec.vibrato * std::sin(2 * M_PI * 6 * t)) / kSynthRate;
        double v = 0;
        for (int k = 0; k < 4; ++k) v += spec.harmonics[k] * std::sin((k + 1) * phase);
        // The attack rises from 0, the release falls over the last 0.02 s so that the end does not
        // click, and the decay works in between: at 2.0 per second a note is down to about 0.14
        // after one second.
        const double envelope =
            std::min(1.0, t / spec.attack) * std::min(1.0, (spec.seconds - t) / 0.02) * std::exp(-spec.decay * t);
        // Dividing by the sum of the weights keeps the wave within -1 to 1, so the volume sets the
        // highest peak: 0.45 gives at most 14745, well inside an i16.
        s.samples.push_back(i16(std::lround(32767 * spec.volume * v / total * envelope)));
    }
    return s;
}

// Fills a ToneSpec from a table row. The weights are copied afterwards because an array member
// cannot be initialised from another array, and vibrato and attack keep their defaults.
ToneSpec Harmonics(double frequency, double seconds, const double (&harmonics)[4], double decay, double volume) {
    ToneSpec spec{frequency, seconds, {}, decay, volume};
    std::copy(std::begin(harmonics), std::end(harmonics), spec.harmonics);
    return spec;
}

PcmSound InstrumentNote(const Timbre& timbre, i16 note) {
    const std::string name = timbre.name;
    // Percussion has no pitch: the note only changes the name handed to SynthClick.
    if (name == "Percussion") return SynthClick("MU_Percussion" + std::to_string(note), kNoteSeconds);
    ToneSpec spec = Harmonics(NoteFrequency(note), kNoteSeconds, timbre.harmonics, timbre.decay, 0.45);
    if (name == "Bird") spec.vibrato = 0.03;  // a warbling whistle
    return Tone(spec);
}

// A sustain loop over whole periods of the note, from a quarter of the sound.
SoundFileExtras SustainLoop(const PcmSound& sound, double frequency) {
    SoundFileExtras extras;
    extras.hasLoop = true;
    const double period = kSynthRate / frequency;
    extras.loopStart = u32(sound.Frames() / 4);
    // Rounded down to whole periods so that the wave meets itself at the loop point. Middle C,
    // about 261.6 Hz, fits 156.97 times into half of a 1.2 s note, so 156 periods are used. The
    // loop thus ends by three quarters of the sound, before the release.
    const u32 periods = u32((sound.Frames() / 2) / period);
    // Rounded once over the full length, since a period is rarely a whole number of frames and
    // rounding each one would add up to a drift.
    extras.loopEnd = extras.loopStart + u32(std::lround(periods * period));
    return extras;
}

// Adds b into a from frame `at`, a growing to hold it.
void MixInto(PcmSound& a, const PcmSound& b, size_t at, int divisor = 1) {
    if (a.samples.size() < at + b.samples.size()) a.samples.resize(at + b.samples.size(), 0);
    for (size_t i = 0; i < b.samples.size(); ++i) {
        // The sum is formed as an int and limited before it is narrowed, so loud passages flatten
        // instead of wrapping round. The divisor quiets b alone.
        a.samples[at + i] = i16(std::clamp(a.samples[at + i] + b.samples[i] / divisor, -32767, 32767));
    }
}

PcmSound Chord(i16 chord, double seconds) {
    PcmSound sum;
    const double organ[4] = {1, 0.4, 0.2, 0};
    // The notes all start at frame 0 and are equally long, so the chord lasts exactly `seconds`.
    // At a volume of 0.25 each, three notes stay below 0.75 of full scale.
    for (i16 note : kChordNotes[chord]) MixInto(sum, Tone(Harmonics(NoteFrequency(note), seconds, organ, 0, 0.25)), 0);
    return sum;
}

// A looping band figure over the chord: its root plucked on the beat, the chord held
// and a tick on every half beat.
PcmSound Jam(i16 chord) {
    constexpr double kBeat = 0.5;
    PcmSound jam = Chord(chord, 8 * kBeat);
    const size_t length = jam.samples.size();
    const double pluck[4] = {1, 0.5, 0.2, 0};
    // Sixteen half beats of 0.25 s fill the 4 s. Even ones pluck the root an octave down, odd ones
    // tick: half 3 is a tick at 0.75 s.
    for (int half = 0; half < 16; ++half) {
        const PcmSound hit = half % 2 ? SynthClick("MU_JamTick", 0.05)
                                      : Tone(Harmonics(NoteFrequency(kChordNotes[chord][0]) / 2, 0.3, pluck, 4.0, 0.3));
        MixInto(jam, hit, size_t(half * kBeat / 2 * kSynthRate), 2);
    }
    // Holds the figure to exactly eight beats whatever was mixed in, because the loop end is taken
    // from its length and a longer tail would upset the beat.
    jam.samples.resize(length);
    return jam;
}

std::string Marker(size_t n) { return "#" + std::to_string(n); }

// The Skiv's spoken note letters, each spoken once for all the requests.

using SpokenLetters = std::map<char, PcmSound>;

void AddSpokenRequest(DataBuild& data, u32 entry, const SongRecord& song, SpokenLetters& letterSounds) {
    const std::string base = SpokenRequestBase(entry, RequestRecordId(entry), true);
    // Entries that lead to the same base share one recording, so only the first of them makes it.
    if (data.Has("VOIC", base + ".afc")) return;
    PcmSound spoken;
    std::vector<SoundFileMarker> markers;
    std::string letters;
    // The long length limits how many notes are spoken, but cannot run past the notes the record
    // holds.
    const size_t count = std::min<size_t>(song.longLength, song.notes.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string letter(1, NoteLetter(song.notes[i]));
        // Kept by letter, so a high A reuses the word spoken for the low one.
        if (data.Voices().Spoken() && !letterSounds.count(letter[0])) {
            letterSounds[letter[0]] = data.Voices().Speak("skiv", letter);
        }
        PcmSound word = data.Voices().Spoken() ? letterSounds[letter[0]] : PcmSound{};
        // A word shorter than 0.7 s is padded with silence, and a longer one gets the room it
        // needs instead of being cut. Without speech the word is empty, and the segment is 0.7 s
        // of silence that still keeps the markers apart.
        const size_t segment = std::max(word.samples.size(), size_t(kSpokenNoteSeconds * kSynthRate));
        // Taken before the word is appended, when the length so far is the frame where the word
        // starts.
        markers.push_back({Marker(i + 1), spoken.Frames()});
        word.samples.resize(segment, 0);
        Append(spoken, word);
        letters += letter + " ";
    }
    // Real speech is analysed for its mouths. Silence has nothing to analyse, so they come from
    // the letters at 12 per second: three letters last 2.1 s and get 26 positions.
    const std::vector<u8> mouths =
        data.Voices().Spoken() ? AnalyzeLips(spoken)
                               : MouthsFromText(letters, u32(std::ceil(double(spoken.Frames()) / kSynthRate * 12)));
    data.AddVoiceSound(base, spoken, mouths, markers);
}

// The request recordings, the sung tracks, the title lines and the spoken requests of

// every entry.

}  // namespace

void AddInstruments(DataBuild& data) {
    for (const Timbre& timbre : kInstruments) {
        for (i16 note = 0; note < kNoteCount; ++note) {
            const PcmSound sound = InstrumentNote(timbre, note);
            // Instruments that fade out by themselves are written without a loop.
            const SoundFileExtras extras = timbre.loops ? SustainLoop(sound, NoteFrequency(note)) : SoundFileExtras{};
            data.AddRaw("SOUN", std::string("MU_") + timbre.name + std::to_string(note) + ".aif",
                        EncodeAiff(sound, extras));
        }
    }
}

void AddChordsAndJams(DataBuild& data) {
    const char* chords[kChordCount] = {"CMaj", "FMaj", "GMaj", "AMin", "DMin", "EMin"};
    const char* jams[kChordCount] = {"C", "F", "G", "A", "D", "E"};
    for (i16 c = 0; c < kChordCount; ++c) {
        const PcmSound chord = Chord(c, 1.5);
        // A quarter of the root's frequency makes the loop a multiple of four root periods. In a
        // major chord the third then completes about five periods and the fifth about six, so all
        // the notes nearly meet at the seam.
        data.AddRaw("SOUN", std::string("MU_") + chords[c] + ".aif",
                    EncodeAiff(chord, SustainLoop(chord, NoteFrequency(kChordNotes[c][0]) / 4)));
        const PcmSound jam = Jam(c);
        SoundFileExtras loop;
        loop.hasLoop = true;
        // The loop reaches the end of the sound, so the figure repeats with its full eight beats.
        loop.loopEnd = jam.Frames();
        data.AddRaw("SOUN", std::string("MU_Jam1") + jams[c] + ".aif", EncodeAiff(jam, loop));
    }
}

void AddEffects(DataBuild& data) {
    data.AddSound("MU_Exterior.afc",
                  SynthTune({{392.0, 0.3}, {523.25, 0.3}, {659.25, 0.3}, {523.25, 0.3}, {440.0, 0.6}, {0, 0.2}}));
    PcmSound hum = SynthTone(110.0, 3.0, 0.05);
    data.AddSound("CA_SoundOnly.afc", hum, true);
    const char* clicks[] = {"MU_InstSelect", "MU_Button", "MU_CrossFade", "MU_Glide", "MU_Thumb", "MU_Eraser"};
    for (const char* name : clicks) data.AddSound(std::string(name) + ".afc", SynthClick(name));
    data.AddSound("MU_SkivArrive.afc", SynthTune({{523.25, 0.08}, {783.99, 0.12}}));
    data.AddSound("MU_TipSwish.afc", SynthTune({{880.0, 0.05}, {1046.5, 0.05}, {1318.5, 0.08}}));
    data.AddSound("MU_TipBounce.afc", SynthTune({{329.63, 0.06}, {261.63, 0.1}}));
    for (i16 level = 0; level < 4; ++level) {
        // Each level sounds a third higher than the one before: notes 2, 4, 6 and 8 are C, E, G
        // and B.
        data.AddSound("MU_Level" + std::to_string(level) + ".afc", SynthTone(NoteFrequency(i16(2 + 2 * level)), 0.15));
    }
    data.AddText("SND#", "MU_Sounds.txt");
}

void AddRequests(DataBuild& data, const std::vector<SongRecord>& songs) {
    constexpr double kStep = kRequestNoteSeconds;
    const double lead[4] = {1, 0.3, 0.1, 0};
    // Lives outside the loop so that a letter spoken for one entry serves the later ones.
    SpokenLetters letterSounds;
    for (u32 entry = 0; entry < kSongEntryCount; ++entry) {
        const SongRecord& song = FindSong(songs, SongNumber(entry));
        PcmSound tune;
        std::vector<SoundFileMarker> markers;
        std::vector<u8> mouths;
        for (size_t i = 0; i < song.notes.size(); ++i) {
            // Computed from i each time, so rounding does not build up: the third note starts at
            // 0.4 + 2 * 0.6 = 1.6 s. The marker and the note use the same frame.
            const size_t at = size_t(std::lround((kRequestLeadIn + i * kStep) * kSynthRate));
            markers.push_back({Marker(i + 1), u32(at)});
            // The note fills 0.54 s of its 0.6 s step, so repeated notes are heard apart.
            MixInto(tune, Tone(Harmonics(NoteFrequency(song.notes[i]), kStep * 0.9, lead, 1.0, 0.4)), at);
        }
        // Two clicks per note, starting with the lead-in, mixed at an eighth of their strength to
        // stay behind the tune.
        for (double t = 0; t < kRequestLeadIn + song.notes.size() * kStep; t += kStep / 2) {
            MixInto(tune, SynthClick("MU_RequestBeat", 0.03), size_t(t * kSynthRate), 8);
        }
        data.AddSound(RequestRecordingName(entry), tune, false, markers);
        // The same tune as the request, but without the markers.
        data.AddSound(SolvedRecordingName(entry), tune);
        const u32 positions = u32(std::ceil(double(tune.Frames()) / kSynthRate * 12));
        for (u32 p = 0; p < positions; ++p) {
            // Time counted from the first note, so it is negative during the lead-in and the mouth
            // stays shut: position 4 gives about -0.07 s and position 5 about 0.02 s, where it
            // opens.
            const double t = p / 12.0 - kRequestLeadIn;
            // The mouth is open for the first 0.42 s of a step and shut for the rest, so that each
            // note shows as a movement of its own.
            const bool singing = t >= 0 && t < song.notes.size() * kStep && std::fmod(t, kStep) < kStep * 0.7;
            mouths.push_back(singing ? 4 : 0);
        }
        PcmSound silence = SynthSilence(double(tune.Frames()) / kSynthRate);
        // The track itself is silent and as long as the tune, so it brings only the mouths. The
        // last four characters are cut off because AddVoiceSound is given a name without its
        // extension.
        data.AddVoiceSound(SungTrackName(entry).substr(0, SungTrackName(entry).size() - 4), silence, mouths);
        AddSpokenRequest(data, entry, song, letterSounds);
    }
}

void AddSungNotes(DataBuild& data) {
    for (i16 note = 0; note < kNoteCount; ++note) {
        // A vowel: the note with a few soft harmonics, a slow onset and a little vibrato.
        ToneSpec spec{NoteFrequency(note), 0.6, {1, 0.5, 0.3, 0}, 0, 0.3, 0.004, 0.05};
        // Eight mouth positions cover the 0.6 s of the note: at 12 per second it needs 7.2,
        // rounded up.
        data.AddMadeVoice(NoteNameKey(note, 1), std::string(1, NoteLetter(note)), Tone(spec),
                          MouthsFromText("aaaaaaa", 8));
    }
}
