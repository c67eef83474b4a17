#pragma once
// The certificate screen on the test set: an App that lets a test look in while a
// modal dialog runs, the screen entered for an activity, and its printer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/App.h"
#include "game/shell/CertificateScreen.h"
#include "tests/data/EditedTestSet.h"
#include "tests/shell/ShellTestSupport.h"

class Dialog;

// Runs the test's look once, at the first pass of the next modal loop.
class ModalHookApp : public App {
  public:
    void RunOnce() override;
    std::function<void()> onModal;
};

class CertificateRun {
  public:
    // An empty folder is the test set itself; the adjustment changes the driver's
    // options last.
    explicit CertificateRun(bool is565 = true, const char* player = "Ana", const std::string& dataFolder = "",
                            const std::function<void(ProgramDriverOptions&)>& adjust = {});

    // A new certificate screen for the activity, entered and faded in.
    CertificateScreen* Enter(u16 activityId);
    // Sends an event of the type with the param to the current screen.
    bool Send(u32 type, i32 param = 0);
    void SetCaptions(bool on);
    // The preview's dialog, found on the stage while it runs.
    Dialog* OpenDialog() const;
    // Presses the certificate button; the look runs inside the preview, which the key
    // then answers.
    void PressCertificate(std::uint32_t answer, const std::function<void()>& look = {});

    ModalHookApp& app() const { return *static_cast<ModalHookApp*>(driver.app()); }
    platform::HeadlessPrinter& printer() { return driver.system().Printer(); }
    CertificateScreen* screen() const { return dynamic_cast<CertificateScreen*>(driver.CurrentScreen()); }

    LookupLog log;
    ProgramDriver driver;
};
