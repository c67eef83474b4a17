/*
 * Cuts text into words and single separators by moving a cursor along it; pieces point into the
 * caller's text, so that text must outlive them.
 */
#include "game/sentence/model/SentenceText.h"

#include "engine/core/Application.h"
#include "engine/core/StringList.h"
#include "game/sentence/model/ShapeFont.h"

// With space and comma as separators, "Hi, you" gives "Hi", ",", " " and "you".
bool NextTextPiece(const char** cursor, const char* separators, TextPiece* out) {
    const char* p = *cursor;
    if (!p || !*p) return false;
    out->start = p;
    out->separator = IsCharInSet(*p, separators);
    if (out->separator) {
        ++p;
    } else {
        while (*p && !IsCharInSet(*p, separators)) ++p;
    }
    out->length = u32(p - out->start);
    *cursor = p;
    return true;
}

void LoadSeparators(String* out) {
    *out = "";
    if (gApplication && gApplication->strings) gApplication->strings->GetString(kSeparatorsString, out);
}
