// Who says what in the demo set: each character a voice of its own, so a listener
// tells them apart without looking.
#include "tools/data/lib/Speakers.h"

namespace {

constexpr Speaker kSpeakers[] = {
    {"telvo", "en-us+m3", 50, 160},     // the mentor: warm, unhurried
    {"bolbo", "en+m7", 25, 150},        // deep and slow
    {"skiv", "en+f4", 80, 185},         // quick and high
    {"k2vo", "en+klatt2", 40, 150},     // a machine's voice
    {"nyee", "en-us+f2", 70, 170},      // bright
    {"announcer", "en+m1", 45, 175},    // clear and even
    {"narrator", "en-gb+f3", 55, 155},  // a storyteller
};

}  // namespace

const Speaker* FindSpeaker(std::string_view name) {
    for (const Speaker& s : kSpeakers) {
        if (name == s.name) return &s;
    }
    return nullptr;
}

std::string SpeakerNames() {
    std::string names;
    for (const Speaker& s : kSpeakers) names += (names.empty() ? "" : ", ") + std::string(s.name);
    return names;
}
