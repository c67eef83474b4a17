#pragma once
// Where the music staff puts its notes, in screen coordinates, and the colour of each
// note. Staff position 0 is the chord column before the bar line; positions 1 to 9 are
// the places of a row.
#include "engine/core/Types.h"
#include "game/music/tables/SongTables.h"

constexpr u32 kStaffPositions = 10;
constexpr u32 kStaffRowPlaces = 9;

// Chord indexes.
enum MusicChord : i16 {
    kChordC = 0,
    kChordF = 1,
    kChordG = 2,
    kChordAm = 3,
    kChordDm = 4,
    kChordEm = 5,
};
constexpr i16 kChordCount = 6;
constexpr i16 kNoChord = -1;

inline bool IsMusicChord(i32 chord) { return chord >= 0 && chord < kChordCount; }

constexpr i16 kStaffX[kStaffPositions] = {129, 166, 192, 218, 244, 270, 296, 322, 348, 374};
constexpr i16 kStaffY[kStaffPositions] = {214, 210, 208, 207, 207, 208, 210, 212, 216, 221};
// How far below the top note C2 each note sits, by note index.
constexpr i16 kNoteOffset[kNoteCount] = {65, 60, 53, 46, 39, 31, 22, 15, 7, 0};
// Palette index of each note, A to C2.
constexpr u8 kNoteColours[kNoteCount] = {172, 175, 178, 181, 184, 229, 190, 193, 196, 171};
// The three notes of each chord.
constexpr i16 kChordNotes[kChordCount][3] = {
    {kNoteC, kNoteE, kNoteG},    // C
    {kNoteF, kNoteA2, kNoteC2},  // F
    {kNoteD, kNoteG, kNoteB2},   // G
    {kNoteA, kNoteC, kNoteE},    // Am
    {kNoteD, kNoteF, kNoteA2},   // Dm
    {kNoteE, kNoteG, kNoteB2},   // Em
};
