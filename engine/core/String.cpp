/*
 * Keeps text in one allocator buffer with a length byte in front and a NUL behind. A change of
 * length builds a complete new buffer with NewBuffer, copies from the old one, and only then calls
 * TakeBuffer, which frees the old. That order lets the source text lie inside the string being
 * changed. Append, Insert and Erase reduce to Splice, while SetLength and ReplaceParam fill their
 * own buffers.
 */
#include "engine/core/String.h"

#include <cstring>

#include "engine/core/BlockUtils.h"
#include "engine/core/MemAllocator.h"

namespace {
constexpr u32 kMaxLengthByte = 255;
constexpr u32 kMaxNumberChars = 11;  // "-2147483648"
}  // namespace

char* String::NewBuffer(u32 length) {
    void* block = nullptr;
    gDefaultAllocator->Allocate(length + 2, &block);
    char* buffer = static_cast<char*>(block);
    buffer[0] = char(u8(length < kMaxLengthByte ? length : kMaxLengthByte));
    buffer[length + 1] = 0;
    return buffer;
}

void String::TakeBuffer(char* buffer, u32 length) {
    // The old buffer is freed here, so callers must have finished copying from it.
    MemFree(buffer_);
    buffer_ = buffer;
    length_ = length;
    capacity_ = length + 2;
}

String::String() : buffer_(NewBuffer(0)), capacity_(2), length_(0) {}

String::String(const char* text, u32 length) : buffer_(NewBuffer(length)), capacity_(length + 2), length_(length) {
    BlockMove(buffer_ + 1, text, length);
}

String::String(const char* cstring) : String(cstring, u32(std::strlen(cstring))) {}

String::String(const String& other) : String(other.CStr(), other.length_) {}

String::~String() { MemFree(buffer_); }

String& String::operator=(const String& other) {
    Assign(other.CStr(), other.length_);
    return *this;
}

String& String::operator=(const char* cstring) {
    Assign(cstring, u32(std::strlen(cstring)));
    return *this;
}

void String::Assign(const char* text, u32 length) {
    if (length == length_)
        BlockMove(buffer_ + 1, text, length);
    else
        Splice(0, length_, text, length);
}

void String::Splice(u32 position, u32 eraseCount, const char* text, u32 n) {
    // position + eraseCount must not exceed length_, or the subtraction wraps. In "abcdef",
    // replacing 3 bytes at 2 by one byte leaves a tail of 1 and a new length of 4.
    const u32 tail = length_ - position - eraseCount;
    const u32 newLength = position + n + tail;
    char* buffer = NewBuffer(newLength);
    BlockMove(buffer + 1, buffer_ + 1, position);
    BlockMove(buffer + 1 + position, text, n);
    BlockMove(buffer + 1 + position + n, buffer_ + 1 + position + eraseCount, tail);
    TakeBuffer(buffer, newLength);
}

void String::SetLength(u32 n) {
    if (n == length_) return;
    char* buffer = NewBuffer(n);
    const u32 kept = n < length_ ? n : length_;
    BlockMove(buffer + 1, buffer_ + 1, kept);
    // When shrinking, kept equals n and the fill is empty; growing from 3 to 5 zeroes 2 bytes.
    BlockFill(buffer + 1 + kept, 0, n - kept);
    TakeBuffer(buffer, n);
}

u32 String::CopyText(char* dest, u32* lengthOut) const {
    BlockMove(dest, CStr(), length_);
    if (lengthOut) *lengthOut = length_;
    return length_;
}

void String::CopyToCString(char* dest) const {
    BlockMove(dest, CStr(), length_);
    dest[length_] = 0;
}

void String::Append(const String& other) { Append(other.CStr(), other.length_); }

void String::Append(const char* text, u32 n) { Splice(length_, 0, text, n); }

void String::Append(const char* cstring) { Append(cstring, u32(std::strlen(cstring))); }

void String::AppendChar(char c) { Append(&c, 1); }

void String::Insert(const char* text, u32 n, u32 position) {
    if (n == 0) return;
    Splice(position < length_ ? position : length_, 0, text, n);
}

void String::Erase(u32 first, u32 last) {
    if (last < first || first >= length_) return;
    // One past the last removed index: Erase(1, 3) on five characters gives 4 and removes three.
    // Testing last against length_ first keeps last + 1 from overflowing.
    const u32 end = last < length_ ? last + 1 : length_;
    Splice(first, end - first, nullptr, 0);
}

void String::SetNumber(i32 value) {
    char digits[kMaxNumberChars];
    u32 n = 0;
    FormatNumber(value, digits, &n);
    Assign(digits, n);
}

u32 String::ReplaceParam(const String& with, char c) { return ReplaceParam(with.CStr(), with.length_, c); }

u32 String::ReplaceParam(const char* with, char c) { return ReplaceParam(with, u32(std::strlen(with)), c); }

u32 String::ReplaceParam(const char* with, u32 withLength, char c) {
    const char* text = CStr();
    auto isPlaceholder = [&](u32 i) { return i + 1 < length_ && text[i] == '^' && text[i + 1] == c; };
    u32 count = 0;
    for (u32 i = 0; i < length_; ++i) {
        // The pair is stepped over whole, as in the copying loop below, so both find the same
        // pairs: "^^^" with '^' holds one and keeps its last character.
        if (isPlaceholder(i)) ++count, ++i;
    }
    if (count == 0) return 0;

    // Built into a new buffer from the old text, so inserted text is never searched
    // and `with` may be this string itself.
    const u32 newLength = length_ - 2 * count + withLength * count;
    // With "a^0b^0" and a replacement of 3 characters, the length is 6 - 4 + 6 = 8, exactly what
    // the loop writes.
    char* buffer = NewBuffer(newLength);
    char* out = buffer + 1;
    for (u32 i = 0; i < length_;) {
        if (isPlaceholder(i)) {
            BlockMove(out, with, withLength);
            out += withLength;
            i += 2;
        } else {
            *out++ = text[i++];
        }
    }
    TakeBuffer(buffer, newLength);
    return count;
}

void FormatNumber(i32 value, char* dest, u32* lengthOut) {
    // Through the unsigned magnitude, so the smallest value has a positive counterpart.
    u32 magnitude = value < 0 ? 0u - u32(value) : u32(value);
    char reversed[10];
    u32 digits = 0;
    // Digits come out lowest first; the body runs at least once, so 0 gives "0".
    do {
        reversed[digits++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    u32 n = 0;
    if (value < 0) dest[n++] = '-';
    while (digits) dest[n++] = reversed[--digits];
    *lengthOut = n;
}

void StrCopy(char* dest, const char* src) {
    while ((*dest++ = *src++) != 0) {
    }
}

void StrCopyN(char* dest, const char* src, u32 n) {
    u32 i = 0;
    for (; i < n && src[i] != 0; ++i) dest[i] = src[i];
    // i is at most n, so a source of n or more characters puts the NUL in dest[n].
    dest[i] = 0;
}
