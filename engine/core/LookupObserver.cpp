/*
 * Keeps one process-wide observer pointer and relays lookup reports to it.
 */
#include "engine/core/LookupObserver.h"

namespace {
// Not owned: clear it before the observer is destroyed, or the next report calls through a
// dangling pointer.
LookupObserver* gLookupObserver = nullptr;
}

void SetLookupObserver(LookupObserver* observer) { gLookupObserver = observer; }

LookupObserver* GetLookupObserver() { return gLookupObserver; }

void ReportResourceLookup(u32 type, const char* name, i16 result) {
    // A null name becomes "", so observers can read it as a string.
    if (gLookupObserver) gLookupObserver->ResourceLookup(type, name ? name : "", result);
}

void ReportVoiceKeyLookup(const char* table, const char* key, bool found) {
    if (gLookupObserver) gLookupObserver->VoiceKeyLookup(table ? table : "", key ? key : "", found);
}

void ReportSoundIdLookup(const char* list, u16 id, bool found) {
    if (gLookupObserver) gLookupObserver->SoundIdLookup(list ? list : "", id, found);
}
