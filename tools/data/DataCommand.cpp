#include "tools/data/DataCommand.h"

#include <algorithm>
#include <chrono>
#include <sstream>

#include "tools/data/lib/DataBuild.h"
#include "tools/data/lib/DataError.h"
#include "tools/data/recipes/Recipes.h"

#ifndef VINTREL_DATA_SOURCE
#define VINTREL_DATA_SOURCE "data"
#endif

namespace {

constexpr const char* kUsage =
    "usage: vintrel-data --out DIR [--voices spoken|silent|auto] [--groups LIST] [--espeak PATH] [--preview DIR]"
    " [--source DIR]\n";

int Usage(std::ostream& err, const std::string& message) {
    err << "vintrel-data: " << message << "\n" << kUsage;
    return 2;
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

bool KnownGroup(const std::string& name) {
    for (const DataGroup& g : DataGroups()) {
        if (name == g.name) return true;
    }
    return false;
}

}  // namespace

int RunDataCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    DataOptions options;
    options.sourceDir = VINTREL_DATA_SOURCE;
    std::string outDir;
    std::vector<std::string> groups;
    for (size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return Usage(err, args[i] + " needs a value");
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        if (option == "--out") {
            outDir = value;
        } else if (option == "--voices") {
            if (!ParseVoiceMode(value, options.voices)) return Usage(err, "--voices takes spoken, silent or auto");
        } else if (option == "--groups") {
            groups = SplitList(value);
            for (const std::string& g : groups) {
                if (!KnownGroup(g)) return Usage(err, "no group " + g);
            }
        } else if (option == "--espeak") {
            options.espeak = value;
        } else if (option == "--preview") {
            options.previewDir = value;
        } else if (option == "--source") {
            options.sourceDir = value;
        } else {
            return Usage(err, "unknown option " + option);
        }
    }
    if (outDir.empty()) return Usage(err, "--out is required");
    using Clock = std::chrono::steady_clock;
    try {
        DataBuild data(options, err);
        for (const DataGroup& g : DataGroups()) {
            if (!groups.empty() && std::find(groups.begin(), groups.end(), g.name) == groups.end()) continue;
            const auto start = Clock::now();
            g.build(data);
            out << "vintrel-data: " << g.name << " " << std::chrono::duration<double>(Clock::now() - start).count()
                << " s\n";
        }
        const auto start = Clock::now();
        data.Finish(outDir);
        out << "vintrel-data: writing " << std::chrono::duration<double>(Clock::now() - start).count() << " s\n";
    } catch (const DataError& e) {
        err << "vintrel-data: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
