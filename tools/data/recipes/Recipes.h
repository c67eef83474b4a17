#pragma once
// The groups of the demo set, each a recipe of its own; groups run in this order, and
// a resource two groups need is made by the earlier one.
#include <string>
#include <vector>

class DataBuild;

struct DataGroup {
    const char* name;
    void (*build)(DataBuild&);
};

// Every group, in building order.
const std::vector<DataGroup>& DataGroups();

void BuildToolsGroup(DataBuild& data);
void BuildFrameworkGroup(DataBuild& data);
void BuildShellGroup(DataBuild& data);
void BuildMusicGroup(DataBuild& data);
void BuildSentenceGroup(DataBuild& data);
void BuildPuzzleGroup(DataBuild& data);
void BuildCaveGroup(DataBuild& data);
void BuildRhythmGroup(DataBuild& data);
