/*
 * Reads table fields by moving one cursor, current_, forward through the text. ReadBool goes
 * through ReadString, which skips blanks and comments, takes the bytes up to a delimiter and then
 * steps over it. Both skips can set atLineEnd_, but SkipToNextField alone clears it.
 */
#include "engine/core/FieldTextReader.h"

bool FieldTextReader::SkipComment(bool carriageReturnEnds) {
    if (PairAt(current_, '/', '/')) {
        current_ += 2;
        while (!AtEnd()) {
            u8 c = *current_++;
            if (c == '\n' || (carriageReturnEnds && c == lineEnd_)) break;
        }
        return true;
    }
    if (PairAt(current_, '/', '*')) {
        current_ += 2;
        while (!AtEnd() && !PairAt(current_, '*', '/')) ++current_;
        // An unclosed comment swallows the rest of the text.
        current_ = AtEnd() ? end_ : current_ + 2;
        return true;
    }
    return false;
}

void FieldTextReader::SkipToNextField() {
    atLineEnd_ = 0;
    while (!AtEnd()) {
        if (SkipComment(false)) continue;
        u8 c = *current_++;
        if (c == lineEnd_) {
            atLineEnd_ = 1;
            return;
        }
        if (c == separator_) return;
    }
}

i16 FieldTextReader::SkipBlanks() {
    while (!AtEnd()) {
        if (SkipComment(true)) continue;
        u8 c = *current_;
        // The return is left unread, so an empty last field reads as a zero-length string and
        // SkipToNextField then consumes it.
        if (c == lineEnd_) {
            atLineEnd_ = 1;
            return 0;
        }
        // A line feed counts as a blank, so the one in a CR LF pair is passed when the next line's
        // first field is read.
        if (c == separator_ || c > ' ') return 0;
        ++current_;
    }
    return kErrTextEnd;
}

i16 FieldTextReader::ReadString(String* out) {
    out->Assign("", 0);
    if (i16 error = SkipBlanks()) return error;
    if (IsQuote(*current_)) return TextReader::ReadString(out);
    const u8* first = current_;
    while (!AtEnd() && !IsSeparator(*current_)) ++current_;
    if (AtEnd()) return kErrTextEnd;
    out->Assign(reinterpret_cast<const char*>(first), u32(current_ - first));
    SkipToNextField();
    return 0;
}

i16 FieldTextReader::ReadBool(bool* out) {
    *out = false;
    String field;
    // "false" just fits with 5 bytes, and trailing blanks count. Running out of text is reported
    // as a syntax error too.
    if (ReadString(&field) != 0 || field.Length() >= 6) return kErrTextSyntax;
    switch (field.CStr()[0]) {
        case 't':
        case 'T':
            *out = true;
            return 0;
        case 'f':
        case 'F':
            return 0;
        default:
            return kErrTextSyntax;
    }
}
