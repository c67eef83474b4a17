#pragma once
// Subcommands of vintrel-encode register themselves by name, so each encoder lives
// in its own file next to the command's entry point.
#include <string>
#include <vector>

#include "tools/lib/ToolIo.h"

struct EncodeCommand {
    // Returns the exit code: 0, kToolFailed (a file named on stderr) or kToolRefused.
    using Run = int (*)(const std::vector<std::string>& args);
    EncodeCommand(const char* name, const char* usage, Run run);

    const char* name;
    const char* usage;  // the arguments after the name
    Run run;
};

const std::vector<const EncodeCommand*>& EncodeCommands();

// Prints the problem and "usage: vintrel-encode NAME USAGE" on stderr; returns kToolRefused.
int RefuseEncode(const char* name, const char* usage, const ArgumentProblem& problem);
// Prints "vintrel-encode: MESSAGE" on stderr; returns kToolFailed.
int FailEncode(const std::string& message);
