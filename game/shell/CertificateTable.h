#pragma once
// What the certificate of each activity is made of: its palette, Telvo's two bonus
// lines, the pictures of the preview and of the printout, and the three texts of its
// own (indexes into the application's strings) that both show.
#include "engine/core/String.h"
#include "engine/core/Types.h"

struct CertificateRow {
    u16 activityId;
    const char* palette;
    const char* firstLine;
    const char* secondLine;
    const char* previewPicture;
    const char* printedPicture;
    u32 textA;
    u32 textB;
    u32 textC;
};

constexpr u32 kCertificateRowCount = 6;
extern const CertificateRow kCertificateRows[kCertificateRowCount];

// The row of the activity; an id of no activity gets the first row, so that nothing
// is left without a picture or a text.
u32 CertificateRowIndex(u16 activityId);
const CertificateRow& CertificateRowOf(u16 activityId);

// The texts every certificate shows.
constexpr u32 kCertificateHeading = 127;
constexpr u32 kCertificateAwardedTo = 134;
constexpr u32 kCertificateClosing = 142;
constexpr u32 kCertificateSigned = 141;
constexpr u32 kCertificateFinePrint = 166;
constexpr u32 kCertificatePrinting = 147;

// The palette slot of the certificate picture, on the preview and on the page.
constexpr u32 kCertificatePictureSlot = 115;

// The current player's name as the player file stores it; empty while nobody plays.
String CurrentPlayerName();
