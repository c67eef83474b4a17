#pragma once
// The certificate as the child sees it before printing: the shared backdrop, the
// activity's certificate picture, and the dialog's frame picture over it.
#include "game/framework/AlphaDialog.h"

class CertificatePreviewDialog : public AlphaDialog {
  public:
    // The frame picture is the dialog's own; the certificate picture draws in the
    // certificate's palette slot.
    CertificatePreviewDialog(const char* itmName, u32 dialogId, u32 pictureType, const char* framePicture,
                             const char* certificatePicture);
    ~CertificatePreviewDialog() override;

    // The backdrop, the certificate, then the frame.
    void DrawFrame(DrawPort* port, const Rect* clip) override;

    DrawableImage* certificate = nullptr;  // owned
};
