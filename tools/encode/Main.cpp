#include <cstdio>
#include <cstring>

#include "tools/encode/EncodeCommand.h"

namespace {
std::vector<const EncodeCommand*>& Registry() {
    static std::vector<const EncodeCommand*> commands;
    return commands;
}
}  // namespace

EncodeCommand::EncodeCommand(const char* n, const char* u, Run r) : name(n), usage(u), run(r) {
    Registry().push_back(this);
}

const std::vector<const EncodeCommand*>& EncodeCommands() { return Registry(); }

int main(int argc, char** argv) {
    if (argc >= 2) {
        for (const EncodeCommand* c : EncodeCommands()) {
            if (std::strcmp(c->name, argv[1]) == 0) return c->run(std::vector<std::string>(argv + 2, argv + argc));
        }
    }
    std::fprintf(stderr, "usage:\n");
    for (const EncodeCommand* c : EncodeCommands()) std::fprintf(stderr, "  vintrel-encode %s %s\n", c->name, c->usage);
    return 2;
}
