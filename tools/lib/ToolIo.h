#pragma once
// What the data tools share at their edges: whole-file reads and writes whose errors
// name the file and the system's reason, and the one way every tool refuses its
// command line: a line naming the argument and what is wrong with it, then the
// command's usage line.
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"

constexpr int kToolFailed = 1;   // a file could not be read or written, or holds what cannot be used
constexpr int kToolRefused = 2;  // the command line is wrong

// On failure, error says "cannot read PATH: REASON" (or write).
bool ReadWholeFile(const std::string& path, std::vector<u8>& data, std::string& error);
bool WriteWholeFile(const std::string& path, const std::vector<u8>& data, std::string& error);

// "cannot VERB PATH: REASON", the reason being the system's text for error code `code`.
std::string FileError(std::string_view verb, const std::string& path, int code);

// Prints "TOOL: ARGUMENT: PROBLEM" and "usage: USAGE" on err; returns kToolRefused.
int RefuseArgument(std::ostream& err, std::string_view tool, std::string_view argument, std::string_view problem,
                   std::string_view usage);

// What is wrong with a command line: the argument (as the user wrote it, or the name of
// one that is missing) and the problem; empty when nothing is.
struct ArgumentProblem {
    std::string argument;
    std::string problem;
    explicit operator bool() const { return !argument.empty(); }
};

// A command line split into its plain words and its options, in the order given.
struct OptionSpec {
    std::string_view name;  // "--palette"
    int values = 0;         // how many words follow it
};
struct GivenOption {
    std::string name;
    std::vector<std::string> values;
};
struct CommandLine {
    std::vector<std::string> words;
    std::vector<GivenOption> options;
};

// Splits args into words and the known options; a word starting with "--" is an
// option, and an option's values may not start with "--".
ArgumentProblem SplitCommandLine(const std::vector<std::string>& args, std::initializer_list<OptionSpec> known,
                                 CommandLine& out);
// The first of `names` that `words` lacks, or the first word too many.
ArgumentProblem CheckWords(const std::vector<std::string>& words, std::initializer_list<const char*> names);
// Several usage lines as one, each after the first lined up under the first.
std::string UsageLines(const std::vector<std::string>& lines);
// The refusal line and usage for a problem; returns kToolRefused.
int RefuseArgument(std::ostream& err, std::string_view tool, const ArgumentProblem& problem, std::string_view usage);
