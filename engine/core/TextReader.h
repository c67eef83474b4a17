#pragma once
// The tokenizer of the engine's text resources: comma-separated fields, "//"
// comments, quoted strings (adjacent ones joined), characters, four-character codes,
// points, rectangles (absolute or relative to the previous one) and integer
// expressions evaluated left to right without precedence. Each read takes one field
// and leaves the reader just past that field's comma. The text is not NUL-terminated
// and is never read at or past its end.
#include "engine/core/Geometry.h"
#include "engine/core/String.h"
#include "engine/core/Types.h"

constexpr i16 kErrTextEnd = -10700;     // no token where one was expected
constexpr i16 kErrTextSyntax = -10701;  // a missing quote or brace, an unexpected byte
constexpr i16 kErrTextRange = -10702;   // a value outside the reader's range

// The last rectangle any reader produced; the relative form {{dx,dy}} moves it.
extern Rect gPreviousRect;

class TextReader {
  public:
    // Reads the caller's buffer, which is neither copied nor freed.
    TextReader(const u8* text, u32 length);
    // Reads the resource of that type and name from the application's resource
    // manager and releases it when destroyed; a missing resource reads as empty text.
    TextReader(u32 type, const char* name);
    virtual ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Moves just past the next separator outside a comment, or to the end.
    virtual void SkipToNextField();
    virtual bool IsSeparator(u8 c) const { return c == separator_; }
    // Moves to the next token: 0, or kErrTextEnd at the end.
    virtual i16 SkipBlanks();

    u32 GetPosition() const { return u32(current_ - start_); }
    void SetPosition(u32 offset) { current_ = offset < length_ ? start_ + offset : end_; }

    // One quoted string in place: text points into the reader's text. Does not move on
    // to the next field.
    i16 ReadQuotedString(const u8** text, u32* length);
    // One or more adjacent quoted strings, joined. The result is that of the first.
    i16 ReadString(String* out);
    // The same into the caller's buffer of outSize bytes, cut to fit and NUL-terminated.
    i16 ReadCString(char* out, u32 outSize);
    // 'c', or '' for 0. Without the opening quote it stays in the field.
    i16 ReadChar(char* out);
    // 'ABCD', the first character in the most significant byte.
    i16 ReadFourCC(u32* out);
    i16 ReadPoint(Point* out);
    // {left,top,right,bottom}, or {{dx,dy}} for gPreviousRect moved. Without the opening
    // brace it stays in the field.
    i16 ReadRect(Rect* out);
    i16 ReadInt32(i32* out);
    i16 ReadUInt32(u32* out);
    i16 ReadInt8(i8* out);
    i16 ReadUInt8(u8* out);
    i16 ReadInt16(i16* out);
    i16 ReadUInt16(u16* out);
    i16 ReadBool(bool* out);

  protected:
    bool AtEnd() const { return current_ >= end_; }
    // True when the two bytes at p are a and b (both inside the text).
    bool PairAt(const u8* p, u8 a, u8 b) const { return end_ - p >= 2 && p[0] == a && p[1] == b; }
    static bool IsQuote(u8 c) { return c == '"' || c == '\''; }

    const u8* start_;
    const u8* end_;
    const u8* current_;
    u32 length_;
    u8 separator_ = ',';
    void* resource_ = nullptr;

  private:
    // The expression at the reader; stores the value only on success, then moves on.
    i16 ReadExpression(u32* out);
    u32 ReadDigits();
    i16 ReadSigned(i32* out, i32 low, i32 high);
    i16 ReadUnsigned(u32* out, u32 high);
    // Appends the quoted strings that follow the first one.
    void JoinAdjacentStrings(String* out);
};
