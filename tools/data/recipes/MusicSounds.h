#pragma once
// The sounds of the music group: the seventeen instruments' notes, the chords and the
// band's jams (AIFF), the room's music and clicks, and per song entry the request
// recordings, the sung track and the spoken request; the sung note names.
#include <vector>

#include "tools/data/recipes/MusicSongs.h"

class DataBuild;

void AddInstruments(DataBuild& data);
void AddChordsAndJams(DataBuild& data);
void AddEffects(DataBuild& data);
void AddRequests(DataBuild& data, const std::vector<SongRecord>& songs);
// "MUSingA" to "MUSingG" and "MUSingA2" to "MUSingC2": a vowel-like tone at the note.
void AddSungNotes(DataBuild& data);
