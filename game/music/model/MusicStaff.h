#pragma once
// The staff of the music activity's Scale and Free-play sub-screens: the bar line, the
// held chord as a column of three notes before it, and three rows of notes after it:
// the request's outline (empty places), the request notes revealed so far and the
// notes the child plays. At the two easiest levels the revealed notes carry their
// letters. The staff's own lines belong to the sub-screen's picture; everything here is
// drawn in screen coordinates.
#include "engine/core/Geometry.h"
#include "engine/core/Types.h"
#include "engine/drawables/Sprite.h"
#include "game/music/tables/StaffTables.h"

// A row of notes; its place i is staff position i + 1.
struct StaffRow {
    i16 count = 0;
    i16 notes[kStaffRowPlaces] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// How a note is drawn: an oval of its colour or, filled, an oval of the fill colour with
// one of its colour 2 pixels inside it. Either may be the note's own colour.
constexpr i16 kOwnNoteColour = -1;
struct NoteLook {
    i16 colour = kOwnNoteColour;
    bool filled = false;
    i16 fill = 0;
};

class MusicStaff : public Sprite {
  public:
    MusicStaff(const Rect& bounds, i16 layer);
    ~MusicStaff() override;

    bool Draw(DrawPort* port, const Rect* area) override;

    void ClearPlayed();
    void RemoveLastPlayed();
    // A tenth note starts the whole staff over first.
    void AddPlayed(i16 note);
    // Clears the outline too.
    void ClearRequest();
    void ClearOutline();
    void AddOutline(i16 note);
    void AddRequestNote(i16 note);
    // kNoChord for none.
    void SetChord(i16 newChord);
    // The request row in the notes' colours (level 0).
    void SetColouredRequest(bool coloured);

    StaffRow played;
    i16 chord = kNoChord;
    StaffRow request;
    StaffRow outline;
    u8 colouredRequest = 0;

  private:
    void Changed() { SetChangeFlags(kSpriteLookChanged); }
    void Clear(StaffRow& row);
    // Appends while the row has room; a value that is no note is not kept.
    void Append(StaffRow& row, i16 note);
    static void DrawNote(DrawPort* port, const Rect* area, i16 note, u32 position, const NoteLook& look);
    static void DrawRow(DrawPort* port, const Rect* area, const StaffRow& row, const NoteLook& look);
    static void DrawBarLine(DrawPort* port, const Rect* area);
    // The request notes' letters, when the player's stored level is 0 or 1.
    void DrawLetters(DrawPort* port, const Rect* area);
};
