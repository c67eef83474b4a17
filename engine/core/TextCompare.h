#pragma once
// How texts are matched and sorted: through a 256-entry character-class table that
// folds case and accents and expands ligatures. A class word holds the primary letter
// in its high byte, a secondary order in bits 4-7, the lower-case bit 0x08 and an
// accent number in bits 0-2; 0xDF00 marks a ligature.
#include "engine/core/Types.h"

constexpr u16 kClassLigature = 0xDF00;
constexpr u16 kClassLowerCase = 0x0008;

// The current table; built-in table 1 at start.
extern const u16* gCharClassTable;

const u16* BuiltInCharClassTable1();
// The table for language code 6.
const u16* BuiltInCharClassTable2();

// The table must stay alive while it is current (a loaded "SORT" block is used in place).
void SetCharClassTable(const u16* table);
// A stored "SORT" table: 256 little-endian class words. They are decoded into one
// process-wide copy, which becomes current; false, with nothing changed, when the
// block holds fewer than 512 bytes.
bool LoadCharClassTable(const u8* data, u32 size);
// Table 2 for language code 6, table 1 for any other.
void SelectCharClassTable(u16 languageCode);

// Byte for byte; case matters.
bool StrEqual(const char* a, const char* b);
// Equal class words apart from the lower-case bit; accents still count.
bool StrEqualNoCase(const char* a, const char* b);
// The same for length-prefixed texts.
bool PStrEqualNoCase(const u8* a, const u8* b);

// -1, 0 or 1, ignoring case and accents; with tieBreak the first differing pair of
// class words orders otherwise equal texts (upper case, then accented, then lower case).
int CompareText(const u8* a, u32 aLength, const u8* b, u32 bLength, bool tieBreak);
// Same length and CompareText without tie-break gives 0.
bool TextEqual(const u8* a, u32 aLength, const u8* b, u32 bLength);
