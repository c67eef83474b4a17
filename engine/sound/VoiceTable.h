#pragma once
// The program's spoken lines by key: a 'VOC#' string list whose strings come in
// threes (key, base name of the sound file, caption text), sorted by key in the text
// order of CompareText without tie-break, so a key is found by binary search. A table
// sorted any other way loses keys silently; the packer's voices command sorts it.
// Main thread only.
#include <memory>
#include <string>

#include "engine/core/String.h"
#include "engine/core/Types.h"

class StringList;

class VoiceTable {
  public:
    explicit VoiceTable(const char* name);  // loaded at once
    virtual ~VoiceTable();

    VoiceTable(const VoiceTable&) = delete;
    VoiceTable& operator=(const VoiceTable&) = delete;

    // Null when the key is not in the table; the text lives as long as the table.
    const char* GetText(const char* key);
    const char* GetFileName(const char* key);
    // The key of the first record, in table order, whose caption is `text` (exactly,
    // or through the character classes apart from letter case); null when none.
    const char* FindKeyByText(const char* text, u8 caseSensitive);

    // The sound file of a base name: base + ".afc".
    static String MakeAfcFileName(const char* base);

    u32 RecordCount();

  private:
    static constexpr u16 kKey = 0;
    static constexpr u16 kFileName = 1;
    static constexpr u16 kText = 2;

    // String `field` of the record; an unreadable one reads as empty text.
    const char* Field(u32 record, u16 field);
    // The record of the key, or -1; reported to the lookup observer.
    i32 Find(const char* key);
    i32 Search(const char* key);

    std::string name_;
    std::unique_ptr<StringList> strings_;
};
