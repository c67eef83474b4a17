/*
 * Fits by the tighter direction: a 400 by 300 page on a 1200 by 600 device gives 3 and 2, so the
 * scale is 2, the printable area 600 by 300 and the offset 100, 0.
 */
#include "game/shell/CertificatePageFit.h"

CertificatePageFit FitCertificatePage(const Rect& page, Point device) {
    const i16 w = i16(page.right - page.left);
    const i16 h = i16(page.bottom - page.top);
    const float sx = float(device.x) / float(w);
    const float sy = float(device.y) / float(h);
    CertificatePageFit fit;
    fit.scale = sx > sy ? sy : sx;
    // Truncated as the printer gives its page rectangle at a scale.
    fit.printable = Point{i16(double(device.x) / double(fit.scale)), i16(double(device.y) / double(fit.scale))};
    fit.offset = Point{i16((fit.printable.x - w) / 2), i16((fit.printable.y - h) / 2)};
    return fit;
}
