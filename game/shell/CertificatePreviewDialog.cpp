/*
 * Adds one picture to the usual dialog drawing: the constructor makes the certificate image,
 * DrawFrame paints it between the backdrop and the frame picture, and the destructor deletes it.
 */
#include "game/shell/CertificatePreviewDialog.h"

#include "engine/drawables/DrawableImage.h"
#include "game/shell/CertificateTable.h"

CertificatePreviewDialog::CertificatePreviewDialog(const char* itmName, u32 dialogId, u32 pictureType,
                                                   const char* framePicture, const char* certificatePicture)
    : AlphaDialog(itmName, dialogId, pictureType, framePicture),
      certificate(new DrawableImage(FourCC("BMPC"), certificatePicture)) {
    certificate->SetPaletteSlot(kCertificatePictureSlot);
}

CertificatePreviewDialog::~CertificatePreviewDialog() { delete certificate; }

void CertificatePreviewDialog::DrawFrame(DrawPort* port, const Rect* clip) {
    // The order is the layering: the frame picture comes last and so covers the edges of the
    // certificate.
    backdrop->DrawClipped(port, clip, false);
    certificate->DrawClipped(port, clip, false);
    picture->DrawClipped(port, clip, false);
}
