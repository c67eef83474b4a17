/*
 * Turns tab-separated text into a sorted voice table. ParseVoiceLines fills the records,
 * SortVoiceRecords orders them by key and rejects equal ones, and BuildVoiceTable flattens them in
 * the order it is given, so sorting has to come before building. The sort needs a VoiceSortTable,
 * taken either from the built-in tables or from a data block. Comparison goes through the global
 * gCharClassTable, so code that changes it does so inside a CurrentClassTable scope.
 */
#include "tools/lib/VoiceTableBuilder.h"

#include <algorithm>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/TextCompare.h"
#include "tools/lib/TextTables.h"

namespace {

constexpr u32 kSortBlockBytes = 512;

// Puts the class table that was current back at the end of a scope; given a table,
// makes that one current meanwhile.
class CurrentClassTable {
  public:
    CurrentClassTable() : previous_(gCharClassTable) {}
    // Delegating first records the old table before the switch; the other order would save the new
    // one.
    explicit CurrentClassTable(const u16* table) : CurrentClassTable() { SetCharClassTable(table); }
    ~CurrentClassTable() { SetCharClassTable(previous_); }
    CurrentClassTable(const CurrentClassTable&) = delete;
    CurrentClassTable& operator=(const CurrentClassTable&) = delete;

  private:
    const u16* previous_;
};

// The final false asks for no tie-break, so keys with different bytes can still compare equal.
int CompareKeys(const std::string& a, const std::string& b) {
    return CompareText(reinterpret_cast<const u8*>(a.data()), u32(a.size()), reinterpret_cast<const u8*>(b.data()),
                       u32(b.size()), false);
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t tab = line.find('\t');
        // Without a tab, npos makes this the whole rest of the line. Empty fields are kept:
        // "a\t\tb" gives "a", "" and "b".
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return fields;
        line.remove_prefix(tab + 1);
    }
}

bool IsBlank(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

bool ParseVoiceLines(std::string_view text, std::vector<VoiceRecord>& records, std::string& error) {
    records.clear();
    size_t number = 0;
    while (!text.empty()) {
        ++number;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Skipped lines have already been counted, so messages match the line numbers of the text.
        // A line of nothing but tabs is also skipped here, not reported as an empty key.
        if (IsBlank(line)) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        const std::vector<std::string_view> fields = SplitTabs(line);
        if (fields.size() != 3) {
            error = where + "a record is three fields separated by tabs (key, file, caption)";
            return false;
        }
        VoiceRecord record;
        // Same order as the columns: key, file, caption.
        std::string* outs[] = {&record.key, &record.fileName, &record.caption};
        for (size_t i = 0; i < 3; ++i) {
            std::string problem;
            if (!ParseTextLine(fields[i], *outs[i], problem)) {
                error = where + problem;
                return false;
            }
        }
        if (record.key.empty()) {
            error = where + "an empty key";
            return false;
        }
        records.push_back(std::move(record));
    }
    return true;
}

VoiceSortTable BuiltInVoiceSortTable(u16 languageVersion) {
    const CurrentClassTable restore;
    SelectCharClassTable(languageVersion);
    VoiceSortTable table;
    // Copied while the language's table is current; restore puts the previous one back on return.
    std::memcpy(table.classes, gCharClassTable, sizeof table.classes);
    return table;
}

bool ReadVoiceSortTable(const std::vector<u8>& block, VoiceSortTable& table, std::string& error) {
    // Bytes after the first 512 are ignored.
    if (block.size() < kSortBlockBytes) {
        error = "a sorting table holds 256 class words (512 bytes), this one " + std::to_string(block.size());
        return false;
    }
    for (u32 i = 0; i < 256; ++i) table.classes[i] = LoadLE16(&block[2 * i]);
    return true;
}

bool SortVoiceRecords(std::vector<VoiceRecord>& records, const VoiceSortTable& table, std::string& error) {
    // Has to last through both the sort and the check below, as CompareKeys takes no table of its
    // own.
    CurrentClassTable current(table.classes);
    std::stable_sort(records.begin(), records.end(),
                     [](const VoiceRecord& a, const VoiceRecord& b) { return CompareKeys(a.key, b.key) < 0; });
    // Sorting puts equal keys side by side, so comparing neighbours finds every clash. On failure
    // the records stay sorted.
    for (size_t i = 1; i < records.size(); ++i) {
        if (CompareKeys(records[i - 1].key, records[i].key) == 0) {
            error = "the keys \"" + records[i - 1].key + "\" and \"" + records[i].key +
                    "\" compare equal: only one of them could be found";
            return false;
        }
    }
    return true;
}

// Record i takes strings 3i to 3i+2, so the key of record 2 is string 6.
std::vector<u8> BuildVoiceTable(const std::vector<VoiceRecord>& records) {
    std::vector<std::string> strings;
    strings.reserve(records.size() * 3);
    for (const VoiceRecord& r : records) {
        strings.push_back(r.key);
        strings.push_back(r.fileName);
        strings.push_back(r.caption);
    }
    return BuildStringList(strings);
}
