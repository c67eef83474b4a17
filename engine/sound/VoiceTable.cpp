/*
 * Finds spoken lines in a flat string list where record r holds strings 3r to 3r + 2. GetText and
 * GetFileName go through Find, which runs the binary search, reports hit or miss, and returns a
 * record for Field to read. FindKeyByText works the other way: it scans the captions from the
 * first record and reports nothing.
 */
#include "engine/sound/VoiceTable.h"

#include <cstring>

#include "engine/core/LookupObserver.h"
#include "engine/core/StringList.h"
#include "engine/core/TextCompare.h"

VoiceTable::VoiceTable(const char* name)
    : name_(name ? name : ""), strings_(std::make_unique<StringList>(FourCC("VOC#"), name)) {}

VoiceTable::~VoiceTable() = default;

// Strings are numbered by 16 bits; a trailing incomplete record does not count.
u32 VoiceTable::RecordCount() {
    const u32 count = strings_->Count();
    // At the cap, 65535 / 3 gives 21845 records; the last string is 21844 * 3 + 2 = 65534, which
    // still fits the u16 index in Field.
    return (count < 0xFFFF ? count : 0xFFFF) / 3;
}

const char* VoiceTable::Field(u32 record, u16 field) {
    const char* text = nullptr;
    // Search takes the length of this result unchecked, so it must not be null.
    if (strings_->GetStringPtr(u16(record * 3 + field), &text) != 0 || !text) return "";
    return text;
}

i32 VoiceTable::Find(const char* key) {
    const i32 record = Search(key);
    if (key) ReportVoiceKeyLookup(name_.c_str(), key, record >= 0);
    return record;
}

i32 VoiceTable::Search(const char* key) {
    if (!key) return -1;
    const u8* wanted = reinterpret_cast<const u8*>(key);
    const u32 wantedLength = u32(std::strlen(key));
    u32 low = 0, n = RecordCount();
    while (n > 0) {
        const u32 half = n / 2;
        const char* probe = Field(low + half, kKey);
        const int order =
            CompareText(wanted, wantedLength, reinterpret_cast<const u8*>(probe), u32(std::strlen(probe)), false);
        if (order == 0) return i32(low + half);
        if (order > 0) {
            // The probe sorts before the key, so it drops out with everything below it: low 0, n 5
            // probes record 2 and leaves low 3, n 2.
            low += half + 1;
            n -= half + 1;
        } else {
            n = half;
        }
    }
    return -1;
}

const char* VoiceTable::GetText(const char* key) {
    const i32 record = Find(key);
    return record < 0 ? nullptr : Field(u32(record), kText);
}

const char* VoiceTable::GetFileName(const char* key) {
    const i32 record = Find(key);
    return record < 0 ? nullptr : Field(u32(record), kFileName);
}

const char* VoiceTable::FindKeyByText(const char* text, u8 caseSensitive) {
    if (!text) return nullptr;
    const u32 count = RecordCount();
    for (u32 record = 0; record < count; ++record) {
        const char* caption = Field(record, kText);
        if (caseSensitive ? StrEqual(caption, text) : StrEqualNoCase(caption, text)) return Field(record, kKey);
    }
    return nullptr;
}

String VoiceTable::MakeAfcFileName(const char* base) {
    String name(base ? base : "");
    name.Append(".afc");
    return name;
}
