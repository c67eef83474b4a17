#pragma once
// Subcommands of vintrel-encode register themselves by name, so each encoder lives
// in its own file next to the command's entry point.
#include <string>
#include <vector>

struct EncodeCommand {
    using Run = int (*)(const std::vector<std::string>& args);
    EncodeCommand(const char* name, const char* usage, Run run);

    const char* name;
    const char* usage;
    Run run;
};

const std::vector<const EncodeCommand*>& EncodeCommands();
