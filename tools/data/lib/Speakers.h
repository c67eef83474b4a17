#pragma once
// The characters who speak the demo set's lines, as espeak-ng voices.
#include <string>
#include <string_view>

struct Speaker {
    const char* name;   // as the voice tables write it
    const char* voice;  // an espeak-ng voice name
    int pitch;          // 0 to 99
    int speed;          // words a minute
};

// Null for a name no character has.
const Speaker* FindSpeaker(std::string_view name);
// The names, for messages.
std::string SpeakerNames();
