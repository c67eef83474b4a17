/*
 * Parses the arguments into DataOptions, an output folder and a group list, then either writes the
 * fixture set by itself or builds groups of data. Every chosen group adds to one shared DataBuild,
 * and its Finish call comes last and is given the output folder. Problems with the arguments end
 * the run before any building starts. Timings go to out, error messages to err.
 */
#include "tools/data/DataCommand.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "tools/data/lib/DataBuild.h"
#include "tools/data/lib/DataError.h"
#include "tools/data/lib/FixtureSet.h"
#include "tools/data/recipes/Recipes.h"
#include "tools/lib/ToolIo.h"

#ifndef VINTREL_DATA_SOURCE
// A relative fallback for builds that define no path, so it resolves against the working
// directory.
#define VINTREL_DATA_SOURCE "data"
#endif
#ifndef VINTREL_FIXTURE_FONTS
#define VINTREL_FIXTURE_FONTS "tests/framework/data"
#endif

namespace {

constexpr const char* kTool = "vintrel-data";
// The framework's fixture set reuses names the demo set's groups make ("Strings.str"
// and the like) and keeps its own entry order, so it is written alone.
constexpr const char* kFixtureGroup = "fixture";
constexpr const char* kUsage =
    "vintrel-data --out DIR [--voices spoken|silent|auto] [--groups LIST] [--espeak PATH] [--preview DIR]"
    " [--source DIR]";

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    // Empty items are dropped, so "a,,b" gives a and b. A text with no names gives an empty list,
    // which RunDataCommand takes as every group.
    for (std::string item; std::getline(in, item, ',');) {
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

bool KnownGroup(const std::string& name) {
    if (name == kFixtureGroup) return true;
    for (const DataGroup& g : DataGroups()) {
        if (name == g.name) return true;
    }
    return false;
}

ArgumentProblem ReadOptions(const CommandLine& line, DataOptions& options, std::string& outDir,
                            std::vector<std::string>& groups) {
    for (const GivenOption& o : line.options) {
        // Reading the first value relies on the table in RunDataCommand, which declares one value
        // for each option.
        const std::string& value = o.values[0];
        if (o.name == "--out") {
            outDir = value;
        } else if (o.name == "--voices") {
            if (!ParseVoiceMode(value, options.voices)) return {o.name + " " + value, "takes spoken, silent or auto"};
        } else if (o.name == "--groups") {
            groups = SplitList(value);
            for (const std::string& g : groups) {
                if (!KnownGroup(g)) return {o.name + " " + value, "names no group " + g};
            }
            // Counts entries, not distinct names, so "fixture,fixture" is refused as well.
            const bool fixture = std::find(groups.begin(), groups.end(), kFixtureGroup) != groups.end();
            if (fixture && groups.size() > 1) return {o.name + " " + value, "takes fixture only alone"};
        } else if (o.name == "--espeak") {
            options.espeak = value;
        } else if (o.name == "--preview") {
            options.previewDir = value;
        } else {
            // This branch is --source, the one name left in the table. An option added there
            // without a branch here would overwrite sourceDir.
            options.sourceDir = value;
        }
    }
    // Tested after the loop because options may come in any order. An empty value counts as
    // missing too.
    if (outDir.empty()) return {"--out", "missing"};
    return {};
}

int WriteFixtureSet(const std::string& outDir, std::ostream& out, std::ostream& err) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::string error;
    // Failure comes back as false with the reason in error, not as a DataError like the build path
    // below.
    if (!MakeStandardFixture(VINTREL_FIXTURE_FONTS).Write(outDir, error)) {
        err << kTool << ": " << error << "\n";
        return kToolFailed;
    }
    out << kTool << ": " << kFixtureGroup << " " << std::chrono::duration<double>(Clock::now() - start).count()
        << " s\n";
    return 0;
}

}  // namespace

int RunDataCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    DataOptions options;
    options.sourceDir = VINTREL_DATA_SOURCE;
    std::string outDir;
    std::vector<std::string> groups;
    CommandLine line;
    // Each later check runs only while no problem is set, so the user sees the first one.
    ArgumentProblem problem = SplitCommandLine(
        args, {{"--out", 1}, {"--voices", 1}, {"--groups", 1}, {"--espeak", 1}, {"--preview", 1}, {"--source", 1}},
        line);
    if (!problem) problem = CheckWords(line.words, {});
    if (!problem) problem = ReadOptions(line, options, outDir, groups);
    if (problem) return RefuseArgument(err, kTool, problem, kUsage);
    // ReadOptions has already refused fixture beside other names, so a list of one is the only
    // case to catch.
    if (groups.size() == 1 && groups[0] == kFixtureGroup) return WriteFixtureSet(outDir, out, err);
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    try {
        const auto begun = Clock::now();
        // Built inside the try block so that a DataError from its constructor is reported like one
        // from a group.
        DataBuild data(options, err);
        for (const DataGroup& g : DataGroups()) {
            // The order is that of DataGroups(), not of the list, and a name given twice is still
            // built once.
            if (!groups.empty() && std::find(groups.begin(), groups.end(), g.name) == groups.end()) continue;
            const auto start = Clock::now();
            g.build(data);
            out << kTool << ": " << g.name << " " << since(start) << " s\n";
        }
        const auto start = Clock::now();
        // A DataError in any group skips this call.
        data.Finish(outDir);
        out << kTool << ": writing " << since(start) << " s\n";
        // The whole set has a goal: the silent one under 10 s, the spoken one (whose
        // voices wait on espeak-ng) under 60 s on 8 cores.
        if (groups.empty()) {
            // Asks the build, because options.voices may be auto, which does not tell which goal
            // applies.
            const bool spoken = data.Voices().Spoken();
            out << kTool << ": the " << (spoken ? "spoken" : "silent") << " set " << since(begun) << " s (goal under "
                << (spoken ? "60 s on 8 cores" : "10 s") << ", " << std::thread::hardware_concurrency()
                << " cores here)\n";
        }
    } catch (const DataError& e) {
        err << kTool << ": " << e.what() << "\n";
        return kToolFailed;
    }
    return 0;
}
