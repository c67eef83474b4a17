#pragma once
// A watcher of everything the program looks up by name or number: resources, voice
// keys and play-list ids. The data checks use it to list what a run asked for and
// what it missed. There is none by default, and a lookup then costs one null test.
// Main thread only.
#include "engine/core/Types.h"

class LookupObserver {
  public:
    virtual ~LookupObserver() = default;
    // A resource asked for by type and name (reads, conversions and the probes that
    // only ask whether it is there); result 0 when a library holds it.
    virtual void ResourceLookup(u32 type, const char* name, i16 result) = 0;
    // A key asked of a voice table ("Voice.str" and the like).
    virtual void VoiceKeyLookup(const char* table, const char* key, bool found) = 0;
    // A sound id asked of a play list.
    virtual void SoundIdLookup(const char* list, u16 id, bool found) = 0;
};

// The current observer, or null. The caller keeps it alive while it is set.
void SetLookupObserver(LookupObserver* observer);
LookupObserver* GetLookupObserver();

// The reports, each doing nothing without an observer.
void ReportResourceLookup(u32 type, const char* name, i16 result);
void ReportVoiceKeyLookup(const char* table, const char* key, bool found);
void ReportSoundIdLookup(const char* list, u16 id, bool found);
