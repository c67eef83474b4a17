/*
 * Keeps the instruments in one fixed table and answers questions about them by number, with a
 * fallback for a number outside the table instead of a bad index.
 */
#include "game/music/model/MusicInstruments.h"

namespace {

constexpr double kShortNote = 0.1;
constexpr double kRingingNote = 1.0;

// The position in the table is the instrument number, which the keyboard saves in the player's
// file and sends to the recorder, so reordering rows changes what saved data plays.
constexpr InstrumentInfo kInstruments[kInstrumentCount] = {
    {"MU_Bass^0.aif", false, kShortNote},         {"MU_Violin^0.aif", true, kShortNote},
    {"MU_Bird^0.aif", false, kRingingNote},       {"MU_Clarinet^0.aif", true, kShortNote},
    {"MU_Percussion^0.aif", false, kRingingNote}, {"MU_Flute^0.aif", true, kShortNote},
    {"MU_Guitar^0.aif", false, kShortNote},       {"MU_Harp^0.aif", false, kShortNote},
    {"MU_Marimba^0.aif", false, kShortNote},      {"MU_Organ^0.aif", true, kShortNote},
    {"MU_Piano^0.aif", false, kShortNote},        {"MU_Sax^0.aif", true, kShortNote},
    {"MU_SteelDrum^0.aif", false, kRingingNote},  {"MU_Toot^0.aif", false, kShortNote},
    {"MU_Trumpet^0.aif", true, kShortNote},       {"MU_Vibe^0.aif", false, kShortNote},
    {"MU_Voice^0.aif", false, kShortNote},
};

}  // namespace

const InstrumentInfo* FindInstrument(i16 number) {
    return number >= 0 && number < kInstrumentCount ? &kInstruments[number] : nullptr;
}

String InstrumentSampleName(i16 number, i16 note) {
    const InstrumentInfo* info = FindInstrument(number);
    if (!info) return String();
    String name(info->nameTemplate);
    String digits;
    digits.SetNumber(note);
    // Harp with note 7 turns "MU_Harp^0.aif" into "MU_Harp7.aif".
    name.ReplaceParam(digits, '0');
    return name;
}

double MinimumSoundingTime(i16 number) {
    const InstrumentInfo* info = FindInstrument(number);
    return info ? info->minimumSeconds : kShortNote;
}

// 15 gives 16, while 16 and the keyboard's initial -1 both give 0.
i16 NextInstrument(i16 number) { return number >= 0 && number < kInstrumentCount - 1 ? i16(number + 1) : 0; }
