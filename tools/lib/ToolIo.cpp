/*
 * Moves whole files between disk and byte vectors, and checks command lines for the tools. File
 * functions return false with a message built by FileError. The command-line functions instead
 * return an ArgumentProblem, empty when all is well, which a caller can pass to RefuseArgument to
 * print it and get the exit code. SplitCommandLine comes first, since CheckWords works on plain
 * words already separated from the options.
 */
#include "tools/lib/ToolIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

std::string FileError(std::string_view verb, const std::string& path, int code) {
    return "cannot " + std::string(verb) + " " + path + ": " + std::strerror(code);
}

bool ReadWholeFile(const std::string& path, std::vector<u8>& data, std::string& error) {
    // Cleared so that a nonzero errno below comes from this call; if none was set, EIO stands in
    // as the reason.
    errno = 0;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = FileError("read", path, errno);
        return false;
    }
    data.clear();
    u8 chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) data.insert(data.end(), chunk, chunk + got);
    if (std::ferror(file.get())) {
        // A folder opens on this system and fails on its first read.
        error = FileError("read", path, errno ? errno : EIO);
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const std::vector<u8>& data, std::string& error) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = FileError("write", path, errno);
        return false;
    }
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // Saved before fclose, which may overwrite errno.
    const int writeError = errno;
    // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close.
    // FilePtr would discard that result, hence the plain pointer.
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    error = FileError("write", path, !written && writeError ? writeError : errno ? errno : EIO);
    return false;
}

int RefuseArgument(std::ostream& err, std::string_view tool, std::string_view argument, std::string_view problem,
                   std::string_view usage) {
    err << tool << ": " << argument << ": " << problem << "\n"
        << "usage: " << usage << "\n";
    return kToolRefused;
}

int RefuseArgument(std::ostream& err, std::string_view tool, const ArgumentProblem& problem, std::string_view usage) {
    return RefuseArgument(err, tool, problem.argument, problem.problem, usage);
}

ArgumentProblem SplitCommandLine(const std::vector<std::string>& args, std::initializer_list<OptionSpec> known,
                                 CommandLine& out) {
    // After a failure, out still holds whatever was split before the offending word.
    out = CommandLine{};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (!word.starts_with("--")) {
            out.words.push_back(word);
            continue;
        }
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& k : known) {
            if (k.name == word) spec = &k;
        }
        if (!spec) return {word, "unknown option"};
        GivenOption given{word, {}};
        for (int v = 0; v < spec->values; ++v) {
            // With values == 2, "--size 3 --x" stops here at the second value and reports "needs 2
            // values".
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                return {word,
                        spec->values == 1 ? "needs a value" : "needs " + std::to_string(spec->values) + " values"};
            }
            // Advancing i here keeps the outer loop from taking the value as a plain word.
            given.values.push_back(args[++i]);
        }
        out.options.push_back(std::move(given));
    }
    return {};
}

ArgumentProblem CheckWords(const std::vector<std::string>& words, std::initializer_list<const char*> names) {
    if (words.size() > names.size()) return {words[names.size()], "one argument too many"};
    // Words fill the names in order, so with one word and three names the missing one is names[1].
    if (words.size() < names.size()) return {names.begin()[words.size()], "missing"};
    return {};
}

std::string UsageLines(const std::vector<std::string>& lines) {
    std::string all;
    // Seven spaces match the width of "usage: ", which RefuseArgument prints before the first
    // line.
    for (const std::string& line : lines) all += (all.empty() ? "" : "\n       ") + line;
    return all;
}
