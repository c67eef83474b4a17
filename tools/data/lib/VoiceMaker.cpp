/*
 * A voice line becomes sound and a mouth table, which are then encoded together. The constructor
 * settles once whether lines are spoken; in auto mode it tries the program first. A spoken line
 * goes through a text file and a WAV file in a scratch folder of its own, so calls running at once
 * do not share files, and its mouths come from the sound. A silent line gets zero samples and
 * mouths guessed from the caption.
 */
#include "tools/data/lib/VoiceMaker.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "tools/data/lib/DataError.h"
#include "tools/data/lib/Speakers.h"
#include "tools/lib/AfcEncoder.h"
#include "tools/lib/LipsAnalyzer.h"
#include "tools/lib/PackFolder.h"

extern char** environ;

namespace {

constexpr u32 kVoiceRate = 22050;

// Runs the program with exactly these arguments (no shell ever sees them) with its
// output thrown away; its exit status, or -1 when it could not start.
int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which outlive the call; the cast is needed
    // because the spawn interface takes non-const arguments.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    // Waits for the program to end, so its output file is complete when the caller reads it.
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A program ended by a signal has no exit status and counts as -1 too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool IsVowel(char c) { return std::strchr("aeiouyAEIOUY", c) != nullptr; }

// A private scratch folder for one line's files, removed when done.
class ScratchFolder {
  public:
    ScratchFolder() {
        char pattern[] = "/tmp/vintrel-voice-XXXXXX";
        // mkdtemp writes the name it chose over the X's, so `pattern` must be a writable array and
        // is copied to path_ only afterwards.
        if (!mkdtemp(pattern)) throw DataError("cannot make a scratch folder for espeak-ng");
        path_ = pattern;
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    std::string File(const char* name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace

// `mode` is left untouched when the text is not recognised.
bool ParseVoiceMode(const std::string& text, VoiceMode& mode) {
    if (text == "spoken")
        mode = VoiceMode::kSpoken;
    else if (text == "silent")
        mode = VoiceMode::kSilent;
    else if (text == "auto")
        mode = VoiceMode::kAuto;
    else
        return false;
    return true;
}

// Captions of up to 12 characters get the one-second minimum; 25 characters get 2 seconds.
double SilentSeconds(const std::string& caption) { return std::max(1.0, 0.08 * double(caption.size())); }

std::vector<u8> MouthsFromText(const std::string& caption, u32 positions) {
    std::vector<u8> mouths(positions, 0);
    if (caption.empty()) return mouths;
    for (u32 i = 0; i < positions; ++i) {
        // Spreads the caption evenly over the positions: with 5 characters and 12 positions, 0 to
        // 2 read the first character and 3 reads the second. The product is taken as size_t so
        // that it has room, and the index stays below the caption's size.
        const char c = caption[size_t(i) * caption.size() / positions];
        if (IsVowel(c))
            mouths[i] = 0xC6;  // loud and open
        else if (std::isalpha(u8(c)))
            mouths[i] = 0x73;
    }
    return mouths;
}

VoiceMaker::VoiceMaker(VoiceMode mode, std::string espeak, std::ostream& warn)
    : espeak_(std::move(espeak)), spoken_(mode == VoiceMode::kSpoken) {
    // Only auto mode tests the program. In spoken mode a missing one shows up as a DataError from
    // the first line made.
    if (mode == VoiceMode::kAuto) {
        spoken_ = Available();
        if (!spoken_) warn << "vintrel-data: warning: " << espeak_ << " does not run; the voice lines are silent\n";
    }
}

bool VoiceMaker::Available() const { return RunProgram({espeak_, "--version"}) == 0; }

PcmSound VoiceMaker::Speak(const std::string& speakerName, const std::string& text) const {
    const Speaker* speaker = FindSpeaker(speakerName);
    if (!speaker) throw DataError("no speaker " + speakerName + " (there are " + SpeakerNames() + ")");
    // Declared before the files are written, so its destructor clears the folder on every later
    // throw as well as on return.
    ScratchFolder scratch;
    // The text goes through a file, never the command line: a line starting with '-'
    // would otherwise read as an option.
    const std::string textFile = scratch.File("line.txt"), wavFile = scratch.File("line.wav");
    std::string error;
    if (!WriteWholeFile(textFile, std::vector<u8>(text.begin(), text.end()), error)) throw DataError(error);
    const int status = RunProgram({espeak_, "-v", speaker->voice, "-p", std::to_string(speaker->pitch), "-s",
                                   std::to_string(speaker->speed), "-b", "2", "-w", wavFile, "-f", textFile});
    if (status != 0) throw DataError(espeak_ + " failed (status " + std::to_string(status) + ") on: " + text);
    std::vector<u8> bytes;
    PcmSound sound;
    if (!ReadWholeFile(wavFile, bytes, error) || !ReadWav(bytes, &sound, &error)) throw DataError(error);
    // The WAV file may come at another rate; the caller gets kVoiceRate in either case.
    return sound.sampleRate == kVoiceRate ? sound : ResamplePcm(sound, kVoiceRate);
}

std::vector<u8> VoiceMaker::Make(const std::string& speaker, const std::string& caption,
                                 const std::string& spokenText) const {
    AfcEncodeOptions options;
    options.hasTalkTable = true;
    PcmSound sound;
    if (spoken_) {
        // The caption is what gets spoken unless the line has a text of its own for the voice.
        sound = Speak(speaker, spokenText.empty() ? caption : spokenText);
        options.talkTable = AnalyzeLips(sound);
    } else {
        sound.sampleRate = kVoiceRate;
        sound.samples.assign(size_t(std::lround(SilentSeconds(caption) * kVoiceRate)), 0);
        // Rounded up so that the table covers the last part of the sound: 20 characters last 1.6
        // s, which at twelve a second is 19.2, so 20 positions.
        options.talkTable = MouthsFromText(caption, u32(std::ceil(SilentSeconds(caption) * kLipsPerSecond)));
    }
    return EncodeAfc(sound, options);
}
