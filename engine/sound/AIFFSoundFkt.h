#pragma once
// Plain AIFF sounds (".aif"): short instrument and drum samples, stored big-endian
// (8-bit samples signed) and delivered as the little-endian (8-bit unsigned) PCM the
// channel plays.
#include "engine/sound/MarkedSoundFkt.h"

class AIFFSoundFkt : public MarkedSoundFkt {
  public:
    AIFFSoundFkt(u16 soundId, u32 type, const char* name, u32 bufferBytes);

    // The stored samples, converted in place after they are copied.
    bool Read(void* dest, u32* bytes, i16* markCount, SoundMark* marks) override;
    i16 ReadHeader() override;
};
