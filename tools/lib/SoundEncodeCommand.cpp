/*
 * Converts a WAV file into an AFC or AIFF file as a command line asks. RunSoundEncode has
 * ParseSoundEncodeArgs fill a SoundEncodeArgs, then passes it to Encode, which reads, resamples,
 * checks and encodes the sound in memory. Checks that need only the arguments happen while
 * parsing, and those that need the sound's length or rate wait until it is loaded. The output is
 * written only after encoding has succeeded, so a failure before that leaves an existing output
 * file alone.
 */
#include "tools/lib/SoundEncodeCommand.h"

#include <charconv>
#include <ostream>

#include "tools/lib/AfcEncoder.h"
#include "tools/lib/AiffWriter.h"
#include "tools/lib/LipsAnalyzer.h"
#include "tools/lib/PcmSound.h"

namespace {

// Returns false so that a caller can store the message and leave in one statement.
bool Fail(std::string* error, const std::string& why) {
    *error = why;
    return false;
}

// The whole text must be one unsigned decimal number: 12x, -1, an empty text and 4294967296, which
// overflows 32 bits, are all refused.
bool ParseNumber(const std::string& text, u32* value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool IsStoredRate(u32 rate) { return rate == 11025 || rate == 22050 || rate == 44100; }

bool ParseMarker(const std::string& text, SoundFileMarker* marker) {
    // Splitting at the last equals sign lets a name contain others: a=b=12 is the marker a=b at
    // frame 12. The name may not be empty, and 255 is the longest its one-byte length in the file
    // can express.
    size_t eq = text.rfind('=');
    if (eq == std::string::npos || eq == 0 || eq > 255) return false;
    marker->name = text.substr(0, eq);
    return ParseNumber(text.substr(eq + 1), &marker->frame);
}

// Frames named on the command line must lie inside the sound.
bool CheckFrames(const SoundEncodeArgs& args, u32 frames, std::string* error) {
    const std::string length = " lies past the end of " + args.input + " (" + std::to_string(frames) + " frames)";
    for (const SoundFileMarker& m : args.extras.markers) {
        // A marker may sit exactly at the end: with 1000 frames, 1000 passes and 1001 does not.
        if (m.frame > frames) return Fail(error, "--marker " + m.name + "=" + std::to_string(m.frame) + length);
    }
    // Only the end needs testing, because the parser has already made sure that the start lies
    // before it.
    if (args.extras.hasLoop && args.extras.loopEnd > frames) {
        return Fail(error, "--loop " + std::to_string(args.extras.loopStart) + " " +
                               std::to_string(args.extras.loopEnd) + length);
    }
    return true;
}

bool Encode(SoundOutputKind kind, const SoundEncodeArgs& args, std::vector<u8>* file, std::string* error) {
    std::vector<u8> wav;
    if (!ReadWholeFile(args.input, wav, *error)) return false;
    PcmSound sound;
    std::string why;
    if (!ReadWav(wav, &sound, &why)) return Fail(error, args.input + ": " + why);
    // Must come before the frame check, since markers and loops count frames at the output rate. A
    // rate of 0 keeps the input's own.
    if (args.rate) sound = ResamplePcm(sound, args.rate);
    // Parsing has vetted a rate given with --rate, but not the input's own: a 48000 Hz file
    // without that option is refused here.
    if (!IsStoredRate(sound.sampleRate)) {
        return Fail(error, args.input + ": the rate must be 11025, 22050 or 44100 (use --rate)");
    }
    if (!CheckFrames(args, sound.Frames(), error)) return false;
    if (kind == SoundOutputKind::kAiff) {
        *file = EncodeAiff(sound, args.extras);
        return true;
    }
    AfcEncodeOptions options;
    options.extras = args.extras;
    if (args.lips == SoundEncodeArgs::Lips::kAuto) {
        options.hasTalkTable = true;
        options.talkTable = AnalyzeLips(sound);
    } else if (args.lips == SoundEncodeArgs::Lips::kFile) {
        options.hasTalkTable = true;
        // These bytes go to the encoder as read, with no analysis or conversion.
        if (!ReadWholeFile(args.lipsFile, options.talkTable, *error)) return false;
    }
    *file = EncodeAfc(sound, options);
    return true;
}

}  // namespace

const char* SoundEncodeUsage(SoundOutputKind kind) {
    return kind == SoundOutputKind::kAfc ? "IN.wav OUT.afc [--rate 11025|22050|44100] [--marker NAME=FRAME]... "
                                           "[--loop START END] [--lips auto|FILE]"
                                         : "IN.wav OUT.aif [--marker NAME=FRAME]... [--loop START END]";
}

ArgumentProblem ParseSoundEncodeArgs(SoundOutputKind kind, const std::vector<std::string>& args, SoundEncodeArgs* out) {
    *out = SoundEncodeArgs{};
    CommandLine line;
    ArgumentProblem problem =
        kind == SoundOutputKind::kAfc
            ? SplitCommandLine(args, {{"--marker", 1}, {"--loop", 2}, {"--rate", 1}, {"--lips", 1}}, line)
            : SplitCommandLine(args, {{"--marker", 1}, {"--loop", 2}}, line);
    // Runs before the options are looked at, so a wrong set of file names is reported ahead of a
    // bad option value. The reads of words[0] and words[1] below depend on it.
    if (!problem) problem = CheckWords(line.words, {"IN.wav", kind == SoundOutputKind::kAfc ? "OUT.afc" : "OUT.aif"});
    if (problem) return problem;
    for (const GivenOption& o : line.options) {
        const std::string given = o.name + " " + o.values[0] + (o.values.size() > 1 ? " " + o.values[1] : "");
        if (o.name == "--marker") {
            SoundFileMarker m;
            if (!ParseMarker(o.values[0], &m)) return {given, "takes NAME=FRAME"};
            // Markers accumulate in the order given, and their numbering in the file follows that
            // order.
            out->extras.markers.push_back(m);
        } else if (o.name == "--loop") {
            out->extras.hasLoop = true;
            if (!ParseNumber(o.values[0], &out->extras.loopStart) || !ParseNumber(o.values[1], &out->extras.loopEnd)) {
                return {given, "takes START END frames"};
            }
            // An empty loop such as 100 100 is refused too.
            if (out->extras.loopStart >= out->extras.loopEnd) return {given, "must start before it ends"};
        } else if (o.name == "--rate") {
            // Zero is no stored rate, so an explicit 0 cannot pass for the default meaning of
            // keeping the input's rate.
            if (!ParseNumber(o.values[0], &out->rate) || !IsStoredRate(out->rate)) {
                return {given, "takes 11025, 22050 or 44100"};
            }
        } else {
            const std::string& v = o.values[0];
            // The word auto always selects the analysis, so a file of that name has to be given
            // with a path, such as ./auto.
            out->lips = v == "auto" ? SoundEncodeArgs::Lips::kAuto : SoundEncodeArgs::Lips::kFile;
            if (v != "auto") out->lipsFile = v;
        }
    }
    out->input = line.words[0];
    out->output = line.words[1];
    return {};
}

int RunSoundEncode(SoundOutputKind kind, const std::vector<std::string>& args, std::ostream& err) {
    SoundEncodeArgs parsed;
    if (ArgumentProblem p = ParseSoundEncodeArgs(kind, args, &parsed)) {
        const std::string usage = std::string("vintrel-encode ") + (kind == SoundOutputKind::kAfc ? "afc " : "aiff ") +
                                  SoundEncodeUsage(kind);
        return RefuseArgument(err, "vintrel-encode", p, usage);
    }
    std::string error;
    std::vector<u8> file;
    // The short circuit skips the write when encoding fails, and either step leaves its reason in
    // error.
    if (!Encode(kind, parsed, &file, &error) || !WriteWholeFile(parsed.output, file, error)) {
        err << "vintrel-encode: " << error << "\n";
        return kToolFailed;
    }
    return 0;
}
