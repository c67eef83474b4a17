#pragma once
// The keyboard's fixture files: AIFF note samples made by the tools' encoder (square
// waves that never touch zero, a louder one per note, so silence and notes are told
// apart in the mixed output), the chord samples and jam loops, and a key map with the
// digits 1 to 9 and 0 on the notes A to C2, q w e r t y on the six chords and the space
// bar on the chord stop.
#include <string>
#include <vector>

#include "game/music/model/MusicInstruments.h"
#include "game/music/model/MusicKeyboard.h"
#include "tests/music/MusicWorld.h"
#include "tools/lib/AiffWriter.h"

// Note samples sound 1.5 s: longer than the longest minimum sounding time.
constexpr u32 kNoteFrames = 33075;
// Looping samples sound 0.5 s; their sustain loop is the middle 0.3 s.
constexpr u32 kLoopFrames = 11025;

inline i16 NoteAmplitude(i16 note) { return i16(1000 * (note + 1)); }

inline PcmSound SquareTone(u32 frames, i16 amplitude) {
    PcmSound pcm;
    pcm.samples.resize(frames);
    for (u32 i = 0; i < frames; ++i) pcm.samples[i] = (i / 25) % 2 ? amplitude : i16(-amplitude);
    return pcm;
}

inline std::vector<u8> SampleFile(u32 frames, i16 amplitude, bool sustainLoop,
                                  std::vector<SoundFileMarker> markers = {}) {
    SoundFileExtras extras;
    extras.markers = std::move(markers);
    if (sustainLoop) {
        extras.hasLoop = true;
        extras.loopStart = frames / 5;
        extras.loopEnd = frames * 4 / 5;
    }
    return EncodeAiff(SquareTone(frames, amplitude), extras);
}

// The ten notes of an instrument; a looping instrument's samples are short with a loop.
inline void StoreInstrument(MusicWorld& world, i16 instrument, u32 frames = 0) {
    const bool loops = FindInstrument(instrument)->loops;
    if (frames == 0) frames = loops ? kLoopFrames : kNoteFrames;
    for (i16 n = 0; n < kNoteCount; ++n) {
        world.Store("SOUN", InstrumentSampleName(instrument, n).CStr(), SampleFile(frames, NoteAmplitude(n), loops));
    }
}

inline void StoreChordSounds(MusicWorld& world) {
    const char* chords[] = {"MU_CMaj.aif", "MU_FMaj.aif", "MU_GMaj.aif", "MU_AMin.aif", "MU_DMin.aif", "MU_EMin.aif"};
    const char* jams[] = {"MU_Jam1C.aif", "MU_Jam1F.aif", "MU_Jam1G.aif",
                          "MU_Jam1A.aif", "MU_Jam1D.aif", "MU_Jam1E.aif"};
    for (i16 c = 0; c < kChordCount; ++c) {
        world.Store("SOUN", chords[c], SampleFile(kLoopFrames, 3000, false));
        world.Store("SOUN", jams[c], SampleFile(kLoopFrames, 2000, false));
    }
}

constexpr u8 kChordKeys[kChordCount] = {'q', 'w', 'e', 'r', 't', 'y'};

// The top-row digit of a note: '1' for A ... '9' for B2, '0' for C2.
inline u8 NoteKey(i16 note) { return u8(note == kNoteC2 ? '0' : '1' + note); }

inline void StoreMusicKeys(MusicWorld& world) {
    std::string text;
    auto entry = [&](u32 command, u8 key) { text += std::to_string(command) + ", '" + char(key) + "', 0, 0, 0, "; };
    for (i16 n = 0; n < kNoteCount; ++n) entry(kNoteKeyCommand + n, NoteKey(n));
    for (i16 c = 0; c < kChordCount; ++c) entry(kChordKeyCommand + c, kChordKeys[c]);
    entry(kStopChordCommand, ' ');
    text += "0";
    world.Store("KEYS", "MU_Keys.txt", std::vector<u8>(text.begin(), text.end()));
}
