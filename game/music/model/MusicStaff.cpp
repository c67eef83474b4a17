/*
 * Keeps three note rows and one chord, and paints them as ovals whose places come from the staff
 * tables. The rows change through Append and Clear, which flag the sprite's look as changed. Draw
 * then reads that state from back to front: bar line, chord, outline, request, played notes,
 * letters. Notes are drawn under the screen palette, while the bar line and letters select the
 * interface palette and must put the screen palette back before they return.
 */
#include "game/music/model/MusicStaff.h"

#include "engine/core/Application.h"
#include "engine/core/ByteOrder.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/Primitives.h"
#include "engine/drawables/Font.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"

namespace {

constexpr u32 kScreenPaletteSlot = 0;
constexpr u32 kInterfacePaletteSlot = 99;
constexpr u32 kLetterFont = 9;
constexpr u32 kLevelKey = FourCC("DFMU");
constexpr u8 kBarLineColour = 247;
constexpr i16 kBarLineLeft = 143;
constexpr i16 kBarLineRight = 146;
constexpr i16 kBarLineTop = 187;
constexpr i16 kBarLineBottom = 266;
constexpr u8 kLedgerColour = 43;
constexpr u8 kOutlineColour = 247;
constexpr u8 kRequestColour = 2;
constexpr i16 kNoteWidth = 16;
constexpr i16 kNoteHeight = 13;
constexpr i16 kNoteInset = 2;
constexpr u8 kLetterColour = 20;
constexpr u8 kLetterLevel = 32;
constexpr u8 kHighMark = 151;  // drawn before the letter of a high note

// The own-colour marker indexes the note table, so the note must already be a valid index;
// DrawNote checks that before it draws.
u8 ColourOf(i16 colour, i16 note) { return colour == kOwnNoteColour ? kNoteColours[note] : u8(colour); }

// The note's top-left corner at a staff position.
Point NoteCorner(i16 note, u32 position) {
    // The oval is 16 by 13 pixels, so these offsets centre it on the staff point: C2 at position 1
    // gives corner (166 - 8, 210 + 0 - 6) = (158, 204).
    return Point{i16(kStaffX[position] - 8), i16(kStaffY[position] + kNoteOffset[note] - 6)};
}

void FillLedger(DrawPort* port, const Rect* area, Point corner, i16 dy) {
    const Rect r{i16(corner.x - 4), i16(corner.y + dy), i16(corner.x + 19), i16(corner.y + dy + 3)};
    FillImageRect(port, &r, kLedgerColour, area);
}

// The three offsets put the upper ledger line at one height for all three notes: 53 - 6 + 5 for C,
// 65 - 6 - 7 for A and 60 - 6 - 2 for B are all 52 pixels below the position's base. A gets a
// second line through its middle.
void DrawLedgers(DrawPort* port, const Rect* area, i16 note, Point corner) {
    if (note == kNoteA || note == kNoteC) FillLedger(port, area, corner, 5);
    if (note == kNoteA) FillLedger(port, area, corner, -7);
    if (note == kNoteB) FillLedger(port, area, corner, -2);
}

// The level stored in the current player's file, when there is one.
bool StoredLevel(u32* level) {
    App* app = TheApp();
    u8 bytes[4];
    // A missing app, a missing file or a failed read leaves the caller's level untouched.
    if (!app || !app->playerFile || app->playerFile->Get(kLevelKey, bytes, sizeof bytes) != 0) return false;
    *level = LoadLE32(bytes);
    return true;
}

}  // namespace

MusicStaff::MusicStaff(const Rect& r, i16 spriteLayer) : Sprite(spriteLayer) {
    bounds = r;
    ClearPlayed();
    ClearRequest();
}

MusicStaff::~MusicStaff() = default;

void MusicStaff::Clear(StaffRow& row) {
    row = StaffRow{};
    Changed();
}

void MusicStaff::Append(StaffRow& row, i16 note) {
    // A refused note returns before Changed, so the sprite is not marked for a look change.
    if (row.count >= i16(kStaffRowPlaces) || !IsMusicNote(note)) return;
    row.notes[row.count++] = note;
    Changed();
}

void MusicStaff::ClearPlayed() { Clear(played); }

void MusicStaff::RemoveLastPlayed() {
    if (played.count <= 0) return;
    // The freed place goes back to -1, the value of an empty place in a new row.
    played.notes[--played.count] = -1;
    Changed();
}

void MusicStaff::AddPlayed(i16 note) {
    // With nine notes in the row, the next one empties the played, request and outline rows and
    // then becomes the first played note. The chord stays.
    if (played.count >= i16(kStaffRowPlaces)) {
        ClearPlayed();
        ClearRequest();
    }
    Append(played, note);
}

void MusicStaff::ClearRequest() {
    Clear(request);
    ClearOutline();
}

void MusicStaff::ClearOutline() { Clear(outline); }

void MusicStaff::AddOutline(i16 note) { Append(outline, note); }

void MusicStaff::AddRequestNote(i16 note) { Append(request, note); }

void MusicStaff::SetChord(i16 newChord) {
    if (newChord == chord) return;
    chord = newChord;
    Changed();
}

void MusicStaff::SetColouredRequest(bool coloured) {
    if (u8(coloured) == colouredRequest) return;
    colouredRequest = coloured;
    Changed();
}

// The rows share the same positions, so the order decides what shows: a request note covers its
// outline, and a played note covers both.
bool MusicStaff::Draw(DrawPort* port, const Rect* area) {
    DrawBarLine(port, area);
    if (IsMusicChord(chord)) {
        for (i16 note : kChordNotes[chord]) DrawNote(port, area, note, 0, NoteLook{});
    }
    // The fill is painted first and the colour inside it, so an empty place is a ring of colour 2
    // around a centre of colour 247.
    DrawRow(port, area, outline, NoteLook{kOutlineColour, true, kRequestColour});
    if (colouredRequest) {
        // Here the ring takes the note's own colour and the centre is colour 2; the uncoloured
        // form is a single oval of colour 2.
        DrawRow(port, area, request, NoteLook{kRequestColour, true, kOwnNoteColour});
    } else {
        DrawRow(port, area, request, NoteLook{kRequestColour, false, 0});
    }
    DrawRow(port, area, played, NoteLook{});
    DrawLetters(port, area);
    return true;
}

void MusicStaff::DrawBarLine(DrawPort* port, const Rect* area) {
    SelectDisplayPalette(kInterfacePaletteSlot);
    for (i16 x = kBarLineLeft; x <= kBarLineRight; ++x) {
        DrawImageLine(port, Point{x, kBarLineBottom}, Point{x, kBarLineTop}, kBarLineColour, area);
    }
    SelectDisplayPalette(kScreenPaletteSlot);
}

void MusicStaff::DrawRow(DrawPort* port, const Rect* area, const StaffRow& row, const NoteLook& look) {
    // Place 0 goes to position 1, because position 0 is the chord's column.
    for (i16 i = 0; i < row.count && i < i16(kStaffRowPlaces); ++i) DrawNote(port, area, row.notes[i], i + 1, look);
}

void MusicStaff::DrawNote(DrawPort* port, const Rect* area, i16 note, u32 position, const NoteLook& look) {
    if (!IsMusicNote(note)) return;
    const Point corner = NoteCorner(note, position);
    DrawLedgers(port, area, note, corner);
    const Rect r{corner.x, corner.y, i16(corner.x + kNoteWidth), i16(corner.y + kNoteHeight)};
    // The ovals may reach one column past the area's right edge.
    Rect wider;
    // A null area stays null; otherwise a widened copy is used, so that the caller's rectangle is
    // not altered.
    const Rect* ovalClip = nullptr;
    if (area) {
        wider = *area;
        ++wider.right;
        ovalClip = &wider;
    }
    if (!look.filled) {
        DrawImageOval(port, &r, ColourOf(look.colour, note), ovalClip);
        return;
    }
    DrawImageOval(port, &r, ColourOf(look.fill, note), ovalClip);
    // Two pixels off each side leave a 12 by 9 oval within the 16 by 13 one.
    const Rect inside{i16(r.left + kNoteInset), i16(r.top + kNoteInset), i16(r.right - kNoteInset),
                      i16(r.bottom - kNoteInset)};
    DrawImageOval(port, &inside, ColourOf(look.colour, note), ovalClip);
}

void MusicStaff::DrawLetters(DrawPort* port, const Rect* area) {
    u32 level = 0;
    Font* font = gApplication ? gApplication->GetFont(kLetterFont) : nullptr;
    // An unreadable level means no letters, the same as level 2 or above. This returns before the
    // palette is switched, so nothing needs restoring.
    if (request.count <= 0 || !font || !StoredLevel(&level) || level > 1) return;
    SelectDisplayPalette(kInterfacePaletteSlot);
    for (i16 i = 0; i < request.count && i < i16(kStaffRowPlaces); ++i) {
        const i16 note = request.notes[i];
        if (!IsMusicNote(note)) continue;
        const char letter[2] = {NoteLetter(note), 0};
        const i16 width = i16(font->TextWidth(letter, 1));
        // Half the width to the left centres the letter on its note: a 7-pixel letter at position
        // 1 starts at 166 - 3 = 163.
        const i16 x = i16(kStaffX[i + 1] - width / 2);
        const i16 y = i16(kStaffY[i + 1] + kNoteOffset[note] - 6);
        Point pen{x, y};
        font->DrawChar(0, port, &pen, u8(letter[0]), kLetterColour, kLetterLevel, area);
        if (note >= kNoteA2) {
            Point mark{i16(x - width - 1), i16(y - 6)};
            font->DrawChar(0, port, &mark, kHighMark, kLetterColour, kLetterLevel, nullptr);
        }
    }
    SelectDisplayPalette(kScreenPaletteSlot);
}
