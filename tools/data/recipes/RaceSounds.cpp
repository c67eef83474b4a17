// The race's effects, its play list and its music: the intro tune, the crowd's murmur
// that loops through a race and its cheer at the finish.
#include <string>

#include "tools/data/lib/DataBuild.h"
#include "tools/data/lib/Synth.h"
#include "tools/data/recipes/RaceMaps.h"

// In a tune, each pair is a pitch in hertz and a length in seconds; a pitch of 0 is a rest.
void BuildRaceSounds(DataBuild& data) {
    data.AddText("SND#", "RA_Sounds.txt");
    data.AddSound("RA_Go.afc", SynthTune({{523.25, 0.1}, {783.99, 0.2}}));
    data.AddSound("RA_LevelChosen.afc", SynthTune({{659.25, 0.12}}));
    // Two short notes with rests between them, then a longer one an octave up, 0.8 seconds in all.
    data.AddSound("RA_RaceStart.afc", SynthTune({{392.0, 0.15}, {0, 0.1}, {392.0, 0.15}, {0, 0.1}, {784.0, 0.3}}));
    data.AddSound("RA_HeadMoves.afc", SynthClick("RA_HeadMoves.afc", 0.15));
    data.AddSound("RA_FlagUp.afc", SynthTune({{440.0, 0.08}, {554.37, 0.08}, {659.25, 0.12}}));
    // The notes of the rising flag in reverse order, again with the last one held longest.
    data.AddSound("RA_FlagDown.afc", SynthTune({{659.25, 0.08}, {554.37, 0.08}, {440.0, 0.12}}));
    data.AddSound("RA_PlayerWins.afc", SynthTune({{523.25, 0.12}, {659.25, 0.12}, {783.99, 0.12}, {1046.5, 0.3}}));
    data.AddSound("RA_ComputerWins.afc", SynthTune({{392.0, 0.2}, {329.63, 0.2}, {261.63, 0.3}}));
    data.AddSound("RA_NextRace.afc", SynthClick("RA_NextRace.afc"));
    data.AddSound("RA_PreviousRace.afc", SynthClick("RA_PreviousRace.afc"));
    const double tabs[] = {523.25, 587.33, 659.25, 698.46};
    // The pitch rises with the tab, and names count from 1: entry 0, 523.25, becomes Tab1.
    for (u32 i = 0; i < 4; ++i) data.AddSound("RA_Tab" + std::to_string(i + 1) + ".afc", SynthTune({{tabs[i], 0.1}}));
    data.AddSound(
        "RA_IntroMusic.afc",
        SynthTune({{392.0, 0.25}, {523.25, 0.25}, {659.25, 0.25}, {783.99, 0.5}, {659.25, 0.25}, {783.99, 0.75}}));
    PcmSound murmur = SynthClick("RA_CrowdIdle.afc", 0.6);
    // The second half is made from a different text than the first, then joined on before the
    // sound is added.
    Append(murmur, SynthClick("RA_CrowdIdle.afc 2", 0.6));
    // Only the murmur passes true here, being the one that loops.
    data.AddSound("RA_CrowdIdle.afc", murmur, true);
    PcmSound cheer = SynthClick("RA_CrowdCheer.afc", 0.4);
    Append(cheer, SynthTune({{880.0, 0.2}, {1046.5, 0.4}}));
    data.AddSound("RA_CrowdCheer.afc", cheer);
}
