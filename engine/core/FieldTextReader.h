#pragma once
// The text reader for line-oriented tables: a field also ends at a carriage return,
// strings may be unquoted, "/* */" comments are allowed, and after each read the
// caller can see whether the line ended.
#include "engine/core/TextReader.h"

class FieldTextReader : public TextReader {
  public:
    FieldTextReader(const u8* text, u32 length) : TextReader(text, length) {}

    void SkipToNextField() override;
    bool IsSeparator(u8 c) const override { return c == separator_ || c == lineEnd_; }
    i16 SkipBlanks() override;

    // A quoted string as TextReader reads it, or the unquoted field: every byte from
    // the first non-blank up to the next ',' or carriage return, trailing blanks
    // included. kErrTextEnd when the field runs to the end of the text.
    i16 ReadString(String* out);
    // A field shorter than 6 bytes starting with t/T (true) or f/F (false).
    i16 ReadBool(bool* out);

    // Set when the last field or blank skip passed or stopped at a line end.
    bool AtLineEnd() const { return atLineEnd_ != 0; }

  private:
    // Moves past a "//" comment (ended by a line feed, or also by a carriage return)
    // or a "/* */" comment at the reader; false when none starts here.
    bool SkipComment(bool carriageReturnEnds);

    u8 lineEnd_ = '\r';
    u8 atLineEnd_ = 0;
};
