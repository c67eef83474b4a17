#include "tools/lib/SoundEncodeCommand.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "tools/lib/AfcEncoder.h"
#include "tools/lib/AiffWriter.h"
#include "tools/lib/LipsAnalyzer.h"
#include "tools/lib/PcmSound.h"

namespace {

bool Fail(std::string* error, const std::string& why) {
    *error = why;
    return false;
}

bool ParseNumber(const std::string& text, u32* value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool IsStoredRate(u32 rate) { return rate == 11025 || rate == 22050 || rate == 44100; }

bool ParseMarker(const std::string& text, SoundFileMarker* marker) {
    size_t eq = text.rfind('=');
    if (eq == std::string::npos || eq == 0 || eq > 255) return false;
    marker->name = text.substr(0, eq);
    return ParseNumber(text.substr(eq + 1), &marker->frame);
}

bool ReadFileBytes(const std::string& path, std::vector<u8>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFileBytes(const std::string& path, const std::vector<u8>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// Frames named on the command line must lie inside the sound.
bool CheckFrames(const SoundFileExtras& extras, u32 frames, std::string* error) {
    for (const SoundFileMarker& m : extras.markers) {
        if (m.frame > frames) return Fail(error, "marker " + m.name + " lies past the end of the sound");
    }
    if (extras.hasLoop && (extras.loopStart >= extras.loopEnd || extras.loopEnd > frames)) {
        return Fail(error, "the loop must start before it ends, inside the sound");
    }
    return true;
}

bool Encode(SoundOutputKind kind, const SoundEncodeArgs& args, std::vector<u8>* file, std::string* error) {
    std::vector<u8> wav;
    if (!ReadFileBytes(args.input, &wav)) return Fail(error, "cannot read " + args.input);
    PcmSound sound;
    std::string why;
    if (!ReadWav(wav, &sound, &why)) return Fail(error, args.input + ": " + why);
    if (args.rate) sound = ResamplePcm(sound, args.rate);
    if (!IsStoredRate(sound.sampleRate)) return Fail(error, "the rate must be 11025, 22050 or 44100 (use --rate)");
    if (!CheckFrames(args.extras, sound.Frames(), error)) return false;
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
        if (!ReadFileBytes(args.lipsFile, &options.talkTable)) return Fail(error, "cannot read " + args.lipsFile);
    }
    *file = EncodeAfc(sound, options);
    return true;
}

}  // namespace

bool ParseSoundEncodeArgs(SoundOutputKind kind, const std::vector<std::string>& args, SoundEncodeArgs* out,
                          std::string* error) {
    *out = SoundEncodeArgs{};
    std::vector<std::string> files;
    bool afc = kind == SoundOutputKind::kAfc;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](size_t n) { return i + n < args.size(); };
        if (a == "--marker" && value(1)) {
            SoundFileMarker m;
            if (!ParseMarker(args[++i], &m)) return Fail(error, "--marker takes NAME=FRAME");
            out->extras.markers.push_back(m);
        } else if (a == "--loop" && value(2)) {
            out->extras.hasLoop = true;
            if (!ParseNumber(args[i + 1], &out->extras.loopStart) || !ParseNumber(args[i + 2], &out->extras.loopEnd)) {
                return Fail(error, "--loop takes START END frames");
            }
            i += 2;
        } else if (afc && a == "--rate" && value(1)) {
            if (!ParseNumber(args[++i], &out->rate) || !IsStoredRate(out->rate)) {
                return Fail(error, "--rate takes 11025, 22050 or 44100");
            }
        } else if (afc && a == "--lips" && value(1)) {
            const std::string& v = args[++i];
            out->lips = v == "auto" ? SoundEncodeArgs::Lips::kAuto : SoundEncodeArgs::Lips::kFile;
            if (v != "auto") out->lipsFile = v;
        } else if (a.rfind("--", 0) == 0) {
            return Fail(error, "unknown or incomplete option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) return Fail(error, "expected an input and an output file");
    out->input = files[0];
    out->output = files[1];
    return true;
}

int RunSoundEncode(SoundOutputKind kind, const std::vector<std::string>& args) {
    SoundEncodeArgs parsed;
    std::string error;
    std::vector<u8> file;
    if (!ParseSoundEncodeArgs(kind, args, &parsed, &error) || !Encode(kind, parsed, &file, &error)) {
        std::fprintf(stderr, "vintrel-encode: %s\n", error.c_str());
        return 1;
    }
    if (!WriteFileBytes(parsed.output, file)) {
        std::fprintf(stderr, "vintrel-encode: cannot write %s\n", parsed.output.c_str());
        return 1;
    }
    return 0;
}
