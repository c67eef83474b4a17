#pragma once
// The engine's owned text. One buffer serves both as a length-prefixed and as a
// NUL-terminated string: byte 0 holds the length (255 for longer texts; Length() is
// always exact), then the text, then a NUL. Buffers come from gDefaultAllocator, so
// strings live only while that allocator exists. Every change of length takes a buffer
// of the exact new size: the strings are short names and captions.
#include "engine/core/Types.h"

class String {
  public:
    String();
    String(const char* text, u32 length);
    String(const char* cstring);  // NOLINT: converts like the texts it copies
    String(const String& other);
    ~String();

    String& operator=(const String& other);
    String& operator=(const char* cstring);
    void Assign(const char* text, u32 length);

    // Keeps the first min(n, Length()) bytes; new bytes are zero.
    void SetLength(u32 n);
    u32 Length() const { return length_; }

    const char* CStr() const { return buffer_ + 1; }
    // The whole buffer, length byte first.
    const u8* GetPString() const { return reinterpret_cast<const u8*>(buffer_); }

    // Copies the text without a NUL; stores (when asked) and returns its length.
    u32 CopyText(char* dest, u32* lengthOut) const;
    void CopyToCString(char* dest) const;

    void Append(const String& other);
    void Append(const char* text, u32 n);
    void Append(const char* cstring);
    void AppendChar(char c);
    // A position at or past the end appends.
    void Insert(const char* text, u32 n, u32 position);
    // Removes indices first..last inclusive; a last index past the end truncates at first.
    void Erase(u32 first, u32 last);

    void SetNumber(i32 value);

    // Replaces every "^c" from left to right by the text, without searching the inserted
    // text again; returns the number of replacements.
    u32 ReplaceParam(const String& with, char c);
    u32 ReplaceParam(const char* with, char c);

  private:
    static char* NewBuffer(u32 length);
    void TakeBuffer(char* buffer, u32 length);
    // Replaces eraseCount bytes at position by n bytes of text, in a new buffer; the
    // text may lie inside this string.
    void Splice(u32 position, u32 eraseCount, const char* text, u32 n);
    u32 ReplaceParam(const char* with, u32 withLength, char c);

    char* buffer_;
    u32 capacity_;
    u32 length_;
};

// The decimal digits of the value, '-' first when negative, without a NUL; the count
// goes to lengthOut. dest needs room for 11 characters.
void FormatNumber(i32 value, char* dest, u32* lengthOut);

// Copies up to and including the NUL.
void StrCopy(char* dest, const char* src);
// Copies until the source's NUL or n characters, then terminates; dest needs n + 1 bytes.
void StrCopyN(char* dest, const char* src, u32 n);
