/*
 * Picks an encoder by the first argument and runs it with the rest. Each command's constructor
 * adds it to one shared list as the program starts, before main searches that list for the name.
 * The command's result becomes the exit code; a missing or unknown name prints every usage line.
 */
#include <cstring>
#include <iostream>

#include "tools/encode/EncodeCommand.h"

namespace {
constexpr const char* kTool = "vintrel-encode";

std::vector<const EncodeCommand*>& Registry() {
    // Made at first use, so it exists whichever file's commands are constructed first.
    static std::vector<const EncodeCommand*> commands;
    return commands;
}

std::string Usage(const char* name, const char* usage) { return std::string(kTool) + " " + name + " " + usage; }

// Every command's usage line, for a command line that names none of them.
std::string AllUsage() {
    std::vector<std::string> lines;
    for (const EncodeCommand* c : EncodeCommands()) lines.push_back(Usage(c->name, c->usage));
    return UsageLines(lines);
}
}  // namespace

EncodeCommand::EncodeCommand(const char* n, const char* u, Run r) : name(n), usage(u), run(r) {
    // Keeps the address, so a command must live as long as the list is used.
    Registry().push_back(this);
}

const std::vector<const EncodeCommand*>& EncodeCommands() { return Registry(); }

int RefuseEncode(const char* name, const char* usage, const ArgumentProblem& problem) {
    return RefuseArgument(std::cerr, kTool, problem, Usage(name, usage));
}

int FailEncode(const std::string& message) {
    std::cerr << kTool << ": " << message << "\n";
    return kToolFailed;
}

int main(int argc, char** argv) {
    if (argc < 2) return RefuseArgument(std::cerr, kTool, "COMMAND", "missing", AllUsage());
    for (const EncodeCommand* c : EncodeCommands()) {
        if (std::strcmp(c->name, argv[1]) == 0) return c->run(std::vector<std::string>(argv + 2, argv + argc));
    }
    return RefuseArgument(std::cerr, kTool, argv[1], "unknown command", AllUsage());
}
