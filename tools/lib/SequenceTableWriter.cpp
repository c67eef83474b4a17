/*
 * Turns brace-written sequence records into words and stores them as a big-endian table.
 * ParseSequenceRecords drives a RecordScanner over the text, collects one record's words at a time
 * and checks them before splitting them into fixed words and transitions. BuildSequenceTable then
 * writes the records with their end words and does no checking itself, so it relies on the parser
 * having kept the end word out of the places where it would end something early.
 */
#include "tools/lib/SequenceTableWriter.h"

#include <cctype>
#include <charconv>

#include "engine/core/ByteOrder.h"

namespace {
constexpr u16 kEndWord = 0xFFFF;
constexpr u16 kAnyWord = 0xFFFE;

class RecordScanner {
  public:
    explicit RecordScanner(std::string_view text) : text_(text) {}

    // Moves to the next token past blanks, commas between records and comments;
    // false at the end.
    bool NextToken(bool commasToo) {
        // The comment branch stops at the newline without consuming it, so the next pass counts
        // the line.
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
            } else if (std::isspace(static_cast<unsigned char>(c)) || (commasToo && c == ',')) {
                ++at_;
            } else if (text_.substr(at_, 2) == "//") {
                while (at_ < text_.size() && text_[at_] != '\n') ++at_;
            } else {
                return true;
            }
        }
        return false;
    }
    // Leaves a character that does not match in place. Commas are not skipped here, which keeps
    // them significant inside a record.
    bool Take(char c) {
        if (!NextToken(false) || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool Word(u16& out) {
        if (!NextToken(false)) return false;
        const bool negative = text_[at_] == '-';
        size_t from = at_ + (negative ? 1 : 0);
        int base = 10;
        if (text_.substr(from, 2) == "0x" || text_.substr(from, 2) == "0X") {
            from += 2;
            base = 16;
        }
        i64 value = 0;
        const char* first = text_.data() + from;
        auto [end, ec] = std::from_chars(first, text_.data() + text_.size(), value, base);
        // A number must end cleanly: 12ab is refused rather than read as 12.
        if (ec != std::errc() || end == first || (end < text_.data() + text_.size() && std::isalnum(*end)))
            return false;
        at_ = size_t(end - text_.data());
        if (negative) value = -value;
        // Negative words are stored in two's complement, so -1 becomes 0xFFFF and -2 becomes
        // 0xFFFE, and the checks on reserved words catch both spellings.
        if (value < -32768 || value > 65535) return false;
        out = u16(value);
        return true;
    }
    size_t Line() const { return line_; }

  private:
    std::string_view text_;
    size_t at_ = 0;
    size_t line_ = 1;
};

bool Fail(std::string& error, size_t record, size_t line, const std::string& why) {
    error = "record " + std::to_string(record) + " (line " + std::to_string(line) + "): " + why;
    return false;
}

// After a comma another word must follow, so a trailing comma is refused, as are empty braces.
bool ReadRecordWords(RecordScanner& in, std::vector<u16>& words) {
    if (!in.Take('{')) return false;
    for (;;) {
        u16 w = 0;
        if (!in.Word(w)) return false;
        words.push_back(w);
        if (in.Take('}')) return true;
        if (!in.Take(',')) return false;
    }
}
}  // namespace

std::vector<u8> BuildSequenceTable(const std::vector<SequenceRecordSpec>& records) {
    ByteWriter out;
    for (const SequenceRecordSpec& r : records) {
        for (u16 w : r.fixed) out.BE16(w);
        for (const auto& t : r.transitions) {
            for (u16 w : t) out.BE16(w);
        }
        // Follows the transitions directly, since no count is stored. A record with one transition
        // takes 7 + 3 + 1 words, or 22 bytes.
        out.BE16(kEndWord);
    }
    out.BE16(kEndWord);
    return out.Data();
}

bool ParseSequenceRecords(std::string_view text, std::vector<SequenceRecordSpec>& records, std::string& error) {
    records.clear();
    RecordScanner in(text);
    while (in.NextToken(true)) {
        const size_t number = records.size() + 1;
        // Taken before the words are read, so a message names the line where the record opens even
        // if the fault is further down.
        const size_t line = in.Line();
        std::vector<u16> words;
        if (!ReadRecordWords(in, words)) return Fail(error, number, line, "expected {word, word, ...}");
        // The test for fewer than seven comes first because the unsigned subtraction would wrap.
        // Ten words pass as one transition; nine leave an incomplete triple.
        if (words.size() < 7 || (words.size() - 7) % 3 != 0) {
            return Fail(error, number, line, "needs id, first, last, delay, mode, next, exit and whole triples");
        }
        if (words[0] == kEndWord || words[0] == kAnyWord)
            return Fail(error, number, line, "0xFFFF and 0xFFFE are no ids");
        SequenceRecordSpec r;
        for (size_t i = 0; i < 7; ++i) r.fixed[i] = words[i];
        for (size_t i = 7; i < words.size(); i += 3) {
            if (words[i] == kEndWord) return Fail(error, number, line, "a transition target of 0xFFFF ends the record");
            r.transitions.push_back({words[i], words[i + 1], words[i + 2]});
        }
        records.push_back(r);
    }
    return true;
}
