/*
 * Turns comma-separated text into typed values with one cursor, current_, that the reads share. A
 * field read skips blanks and comments, parses its token and lets SkipToNextField pass the rest of
 * the field, so calls must follow the order of the fields. The integer reads meet in
 * ReadExpression: the narrow ones add a range check to ReadInt32 or ReadUInt32, and points and
 * rectangles are built from ReadInt16. Rectangles also depend on gPreviousRect, which outlives the
 * reader.
 */
#include "engine/core/TextReader.h"

#include "engine/core/CallerBuffer.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"

// ReadRect changes this only after a whole rectangle has been read. Readers share it, so a
// relative rectangle depends on which one was read last, even from another text.
Rect gPreviousRect;

namespace {

bool IsDigit(u8 c) { return c >= '0' && c <= '9'; }

bool IsOperator(u8 c) {
    switch (c) {
        case '+':
        case '-':
        case '*':
        case '/':
        case '%':
        case '&':
        case '|':
        case '^':
            return true;
        default:
            return false;
    }
}

// Wrapping 32-bit arithmetic, so that no text can trap: INT_MIN / -1 gives INT_MIN
// and INT_MIN % -1 gives 0.
u32 Apply(u8 op, u32 value, u32 operand) {
    // Only division and remainder need the signed views; the other operators give the same bits
    // either way.
    i32 a = i32(value);
    i32 b = i32(operand);
    switch (op) {
        case '+':
            return value + operand;
        case '-':
            return value - operand;
        case '*':
            return value * operand;
        // ReadExpression never passes an operand of 0, so neither division checks for it.
        case '/':
            return b == -1 ? 0u - value : u32(a / b);
        case '%':
            return b == -1 ? 0u : u32(a % b);
        case '&':
            return value & operand;
        case '|':
            return value | operand;
        default:
            return value ^ operand;
    }
}

}  // namespace

// A null text forces the length to 0, so start_, end_ and current_ are equal and AtEnd holds at
// once.
TextReader::TextReader(const u8* text, u32 length)
    : start_(text), end_(text + (text ? length : 0)), current_(text), length_(text ? length : 0) {}

TextReader::TextReader(u32 type, const char* name) : TextReader(nullptr, 0) {
    void* data = nullptr;
    u32 size = 0;
    if (GetAppResource(type, name, &data) != 0 || GetResourceInfo(data, nullptr, nullptr, 0, &size) != 0) return;
    resource_ = data;
    start_ = current_ = static_cast<const u8*>(data);
    end_ = start_ + size;
    length_ = size;
}

TextReader::~TextReader() { ReleaseResource(resource_); }

// Quotes mean nothing here: a comma inside a string would count as a separator, so the string
// reads step over the closing quote before they call this.
void TextReader::SkipToNextField() {
    while (!AtEnd()) {
        if (PairAt(current_, '/', '/')) {
            while (!AtEnd() && *current_ != '\n') ++current_;
            continue;
        }
        if (IsSeparator(*current_++)) return;
    }
}

// Any byte up to 0x20 is blank, line ends and NUL included, so the line end at which a comment
// stops is skipped on the next turn.
i16 TextReader::SkipBlanks() {
    while (!AtEnd()) {
        if (PairAt(current_, '/', '/')) {
            while (!AtEnd() && *current_ != '\n' && *current_ != '\r') ++current_;
            continue;
        }
        if (*current_ > ' ') return 0;
        ++current_;
    }
    return kErrTextEnd;
}

i16 TextReader::ReadQuotedString(const u8** text, u32* length) {
    *text = nullptr;
    *length = 0;
    if (i16 error = SkipBlanks()) return error;
    u8 quote = *current_;
    // Either quote may open, but only the same one closes: "it's" is one string of four
    // characters. There are no escapes.
    if (!IsQuote(quote)) return kErrTextSyntax;
    const u8* body = current_ + 1;
    const u8* close = body;
    while (close < end_ && *close != quote) ++close;
    // The cursor still stands on the opening quote here, since it moves only after a complete
    // string.
    if (close >= end_) return kErrTextEnd;
    *text = body;
    *length = u32(close - body);
    current_ = close + 1;
    return 0;
}

void TextReader::JoinAdjacentStrings(String* out) {
    for (;;) {
        // Looking for another string may cross blanks and comments. Going back to the mark leaves
        // the cursor just after the last string joined, also when the next one has no closing
        // quote.
        const u8* mark = current_;
        if (SkipBlanks() != 0 || !IsQuote(*current_)) {
            current_ = mark;
            return;
        }
        const u8* text;
        u32 length;
        if (ReadQuotedString(&text, &length) != 0) {
            current_ = mark;
            return;
        }
        out->Append(reinterpret_cast<const char*>(text), length);
    }
}

i16 TextReader::ReadString(String* out) {
    out->Assign("", 0);
    const u8* text;
    u32 length;
    i16 result = ReadQuotedString(&text, &length);
    if (result == 0) {
        out->Assign(reinterpret_cast<const char*>(text), length);
        JoinAdjacentStrings(out);
    }
    // Runs after a failure too, so one bad string does not put the following fields out of step.
    SkipToNextField();
    return result;
}

i16 TextReader::ReadCString(char* out, u32 outSize) {
    String text;
    i16 result = ReadString(&text);
    CopyToCallerBuffer(out, outSize, text.CStr(), text.Length());
    return result;
}

i16 TextReader::ReadChar(char* out) {
    *out = 0;
    if (i16 error = SkipBlanks()) return error;
    if (*current_ != '\'') return kErrTextSyntax;
    i16 result = 0;
    const u8* p = current_ + 1;
    // Tested before the length check, because '' needs one byte after the opening quote where 'c'
    // needs two.
    if (p < end_ && *p == '\'') {
        current_ = p + 1;  // '' is the character 0
    } else if (end_ - p < 2) {
        result = kErrTextEnd;
    } else if (p[1] != '\'') {
        result = kErrTextSyntax;
    } else {
        *out = char(*p);
        current_ = p + 2;
    }
    SkipToNextField();
    return result;
}

i16 TextReader::ReadFourCC(u32* out) {
    *out = 0;
    i16 result = SkipBlanks();
    if (result == 0) {
        // Five bytes must follow the opening quote: four characters and the closing quote. 'ABCD'
        // gives 0x41424344.
        const u8* p = current_ + 1;
        if (*current_ != '\'') {
            result = kErrTextSyntax;
        } else if (end_ - p < 5) {
            result = kErrTextEnd;
        } else if (p[4] != '\'') {
            result = kErrTextSyntax;
        } else {
            *out = (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
            current_ = p + 5;
        }
    }
    SkipToNextField();
    return result;
}

i16 TextReader::ReadPoint(Point* out) {
    *out = Point{};
    i16 result = SkipBlanks();
    if (result == 0 && *current_ != '{') result = kErrTextSyntax;
    if (result != 0) {
        SkipToNextField();
        return result;
    }
    ++current_;
    Point p;
    if (i16 error = ReadInt16(&p.x)) return error;
    // The closing brace is not checked on its own. In {10,20}, the 20 stops at the brace, and the
    // move to the next field passes both the brace and the comma.
    if (i16 error = ReadInt16(&p.y)) return error;
    *out = p;
    return 0;
}

i16 TextReader::ReadRect(Rect* out) {
    *out = Rect{};
    if (i16 error = SkipBlanks()) return error;
    if (*current_ != '{') return kErrTextSyntax;
    ++current_;
    // A second brace marks the relative form.
    if (SkipBlanks() == 0 && *current_ == '{') {
        ++current_;
        i16 dx, dy;
        if (i16 error = ReadInt16(&dx)) return error;
        if (i16 error = ReadInt16(&dy)) return error;
        Rect& r = gPreviousRect;
        // All four sides move, so the size is kept: after {10,20,110,70}, {{5,-3}} gives
        // {15,17,115,67}.
        r = Rect{i16(r.left + dx), i16(r.top + dy), i16(r.right + dx), i16(r.bottom + dy)};
        *out = r;
        return 0;
    }
    Rect r;
    i16* fields[] = {&r.left, &r.top, &r.right, &r.bottom};
    for (i16* field : fields) {
        if (i16 error = ReadInt16(field)) return error;
    }
    *out = gPreviousRect = r;
    return 0;
}

// Gives 0 when no digit stands here, and wraps at 32 bits without an error.
u32 TextReader::ReadDigits() {
    u32 value = 0;
    while (!AtEnd() && IsDigit(*current_)) value = value * 10u + u32(*current_++ - '0');
    return value;
}

// Starting from 0 with a pending '+' makes the first number an ordinary operand: 2+3*4 runs 0+2,
// 2+3, 5*4 and gives 20. An empty field gives 0 with success, and the end of the text ends the
// number like a comma.
i16 TextReader::ReadExpression(u32* out) {
    u32 value = 0;
    u8 op = '+';
    i16 result = 0;
    for (;;) {
        if (SkipBlanks() != 0) break;
        // A number of 0 is not applied, which keeps zero divisors away from Apply.
        if (u32 number = ReadDigits()) value = Apply(op, value, number);
        if (SkipBlanks() != 0) break;
        u8 c = *current_;
        if (IsOperator(c)) {
            op = c;
            ++current_;
            continue;
        }
        // The brace is accepted for the last number of a point or rectangle; SkipToNextField then
        // passes it.
        if (!IsSeparator(c) && c != '}') result = kErrTextSyntax;
        break;
    }
    if (result == 0) *out = value;
    SkipToNextField();
    return result;
}

i16 TextReader::ReadUInt32(u32* out) {
    *out = 0;
    if (i16 error = SkipBlanks()) return error;
    return ReadExpression(out);
}

i16 TextReader::ReadInt32(i32* out) {
    *out = 0;
    if (i16 error = SkipBlanks()) return error;
    // The leading minus negates the result of the whole expression, not just its first number:
    // -2+3 gives -5.
    bool negative = *current_ == '-';
    if (negative && ++current_ >= end_) return kErrTextEnd;
    u32 value = 0;
    if (i16 error = ReadExpression(&value)) return error;
    *out = i32(negative ? 0u - value : value);
    return 0;
}

i16 TextReader::ReadSigned(i32* out, i32 low, i32 high) {
    i16 result = ReadInt32(out);
    // ReadInt32 sets *out before anything can fail, so the narrow reads can convert it whatever
    // the result: it is 0 after any error.
    if (result == 0 && (*out < low || *out > high)) {
        *out = 0;
        result = kErrTextRange;
    }
    return result;
}

i16 TextReader::ReadUnsigned(u32* out, u32 high) {
    i16 result = ReadUInt32(out);
    if (result == 0 && *out > high) {
        *out = 0;
        result = kErrTextRange;
    }
    return result;
}

i16 TextReader::ReadInt8(i8* out) {
    i32 v;
    i16 result = ReadSigned(&v, -128, 127);
    *out = i8(v);
    return result;
}

i16 TextReader::ReadInt16(i16* out) {
    i32 v;
    i16 result = ReadSigned(&v, -32768, 32767);
    *out = i16(v);
    return result;
}

i16 TextReader::ReadUInt8(u8* out) {
    u32 v;
    i16 result = ReadUnsigned(&v, 255);
    *out = u8(v);
    return result;
}

i16 TextReader::ReadUInt16(u16* out) {
    u32 v;
    i16 result = ReadUnsigned(&v, 65535);
    *out = u16(v);
    return result;
}

i16 TextReader::ReadBool(bool* out) {
    u32 v;
    i16 result = ReadUInt32(&v);
    *out = result == 0 && v != 0;
    return result;
}
