#pragma once
// The SDL backend's sound device: one SDL audio output in the primary format whose
// callback runs the software mixer. The callback reads only buffer memory and
// atomics; buffers join and leave the mixer under SDL's audio device lock.
#include <memory>

#include "platform/Audio.h"

namespace platform {

// Null when SDL's audio cannot be started or opened.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice();

}  // namespace platform
