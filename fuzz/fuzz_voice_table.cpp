// Voice tables ("VOC#") with arbitrary bytes: looking up each record's key, its file
// and its caption, and keys that are not there, stays inside the table, however it
// is sorted.
#include <cstdint>

#include "engine/core/StringList.h"
#include "engine/sound/VoiceTable.h"
#include "fuzz/FuzzResourceInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    FuzzInputSource source(data, u32(size));
    VoiceTable table("Fuzz.voc");
    StringList strings(FourCC("VOC#"), "Fuzz.voc");
    const u32 records = table.RecordCount();
    for (u32 r = 0; r < records && r < 2048; ++r) {
        const char* key = nullptr;
        const char* caption = nullptr;
        if (strings.GetStringPtr(u16(3 * r), &key) != 0) continue;
        TouchText(table.GetText(key));
        const char* file = table.GetFileName(key);
        TouchText(file);
        TouchText(VoiceTable::MakeAfcFileName(file ? file : key).CStr());
        if (strings.GetStringPtr(u16(3 * r + 2), &caption) == 0) {
            TouchText(table.FindKeyByText(caption, 0));
            TouchText(table.FindKeyByText(caption, 1));
        }
    }
    TouchText(table.GetText(""));
    TouchText(table.FindKeyByText("\xFF\xFE", 0));
    return 0;
}
