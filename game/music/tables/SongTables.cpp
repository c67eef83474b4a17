/*
 * Turns slots and entries into numbers through bounds-checked tables, then writes those numbers
 * into fixed name templates. The name builders differ in template, digit position and in whether
 * they use the request number or the song number.
 */
#include "game/music/tables/SongTables.h"

namespace {

u32 Lookup(const u8 (&table)[kSongEntryCount], u32 index) { return index < kSongEntryCount ? table[index] : 0; }

}  // namespace

u32 SlotEntry(u32 slot) { return Lookup(kSongSlotOrder, slot); }

u32 RequestNumber(u32 entry) { return Lookup(kRequestNumbers, entry); }

u32 SongNumber(u32 entry) { return Lookup(kSongNumbers, entry); }

std::string NumberedName(const char* stored, u32 at, u32 number) {
    std::string name(stored);
    // Both digits must fit, or the template is returned unchanged. Higher digits are dropped: 7
    // gives "07" and 137 gives "37".
    if (at + 1 < name.size()) {
        name[at] = char('0' + number / 10 % 10);
        name[at + 1] = char('0' + number % 10);
    }
    return name;
}

std::string RequestRecordingName(u32 entry) { return NumberedName("MU_Request00.afc", 10, RequestNumber(entry)); }

std::string SolvedRecordingName(u32 entry) { return NumberedName("MU_Request00a.afc", 10, RequestNumber(entry)); }

// Position 5 leaves the first of the three zeros alone, so request number 12 gives "SGMU012.afc".
std::string SungTrackName(u32 entry) { return NumberedName("SGMU000.afc", 5, RequestNumber(entry)); }

std::string SongTitleKey(u32 entry) { return NumberedName("SGMU100", 5, SongNumber(entry)); }

std::string SongSheetName(u32 entry) { return NumberedName("MU_Song00.bmc", 7, SongNumber(entry)); }

std::string SongSecondSheetName(u32 entry) { return NumberedName("MU_Song00b.bmc", 7, SongNumber(entry)); }

u32 RequestRecordId(u32 entry) { return SongNumber(entry); }

u32 SpokenRequestNumber(u32 entry, u32 recordId) {
    for (u32 i = 0; i < kSongEntryCount; ++i) {
        // The tables differ in places: record id 26 matches entry 21, whose song number is 31.
        if (kRequestNumbers[i] == recordId) return kSongNumbers[i];
    }
    return SongNumber(entry);
}

std::string SpokenRequestBase(u32 entry, u32 recordId, bool longForm) {
    return NumberedName(longForm ? "MURSSL00" : "MURSSS00", 6, SpokenRequestNumber(entry, recordId));
}

std::string NoteNameKey(i16 note, u32 difficulty) {
    // Checked first, since NoteLetter would make a character outside A to G from a value that is
    // no note.
    if (!IsMusicNote(note)) return {};
    if (difficulty == 0) return std::string("MUSpeak") + NoteLetter(note);
    std::string key = std::string("MUSing") + NoteLetter(note);
    // The high B is "MUSingB2" here, while at difficulty 0 it shares "MUSpeakB" with the low B.
    if (note >= kNoteA2) key += '2';
    return key;
}
