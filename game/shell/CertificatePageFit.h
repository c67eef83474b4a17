#pragma once
// How the certificate's page goes onto the paper: one scale for both directions, as
// large as lets the whole page fit the printable area, and the page centred there.
#include "engine/core/Geometry.h"

struct CertificatePageFit {
    float scale = 1.0f;  // device pixels per page pixel
    Point printable;     // the printable area's size in page pixels at that scale
    Point offset;        // how far the page moves right and down to be centred
};

// The page must have a width and a height; device is the printable area's size in
// device pixels.
CertificatePageFit FitCertificatePage(const Rect& page, Point device);
