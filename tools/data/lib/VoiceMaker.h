#pragma once
// The sounds of voice lines: spoken by espeak-ng in the speaker's voice, or silent
// for as long as a reader needs for the caption, and either way coded as ".afc" with
// a table of mouth positions, so talking figures move their mouths.
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "tools/lib/PcmSound.h"

enum class VoiceMode { kSpoken, kSilent, kAuto };

// "spoken", "silent" or "auto"; false for anything else.
bool ParseVoiceMode(const std::string& text, VoiceMode& mode);

// The length of a silent line: what the program waits for a caption without sound.
double SilentSeconds(const std::string& caption);
// Mouth positions for a silent line, twelve a second, read from the caption's letters:
// vowels open, other letters half open, spaces and punctuation closed.
std::vector<u8> MouthsFromText(const std::string& caption, u32 positions);

class VoiceMaker {
  public:
    // espeak: the program to run (a bare name is looked up in PATH). In auto mode a
    // missing espeak-ng turns every line silent, with a warning on `warn`.
    VoiceMaker(VoiceMode mode, std::string espeak, std::ostream& warn);

    bool Spoken() const { return spoken_; }
    // The ".afc" bytes of a line. Throws DataError when espeak-ng fails.
    // Safe to call from several threads at once.
    std::vector<u8> Make(const std::string& speaker, const std::string& caption, const std::string& spokenText) const;
    // The sound espeak-ng makes of a text, at 22050 Hz.
    PcmSound Speak(const std::string& speaker, const std::string& text) const;

  private:
    bool Available() const;

    std::string espeak_;
    bool spoken_;
};
