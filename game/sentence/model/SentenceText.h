#pragma once
// How the sentence activity cuts a sentence: a word is a run of characters outside
// the separator set, and every separator character stands on its own. The sentence
// and the word bank cut alike, so every word of one is a word of the other.
#include "engine/core/String.h"
#include "engine/core/Types.h"

// The entry of the application's string list that holds the separator characters.
constexpr u16 kSeparatorsString = 92;

// Words and slots are drawn whole: no step limit cuts them short.
constexpr u32 kUnlimitedTextSteps = 90000000;

struct TextPiece {
    const char* start = nullptr;
    u32 length = 0;
    bool separator = false;
};

// The piece at *cursor, moving the cursor past it; false at the end of the text.
bool NextTextPiece(const char** cursor, const char* separators, TextPiece* out);

// The separator characters from the application's string list; empty when it has none.
void LoadSeparators(String* out);
