/*
 * Starts the program on the test set with an App that can call back into a test, and gives the
 * tests short ways to enter the certificate screen, send it events and answer its preview.
 * Pressing the button runs the preview's modal loop inside the call, so a test cannot act on the
 * dialog afterwards. The look is therefore stored first; the loop's first pass runs it and types
 * the answering key, which lets the call return.
 */
#include "tests/shell/CertificateTestSupport.h"

#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/drawables/Dialog.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/PrefsFile.h"
#include "tests/data/DataSetFixture.h"

namespace {

ProgramDriverOptions HookOptions(bool is565, const std::string& dataFolder,
                                 const std::function<void(ProgramDriverOptions&)>& adjust) {
    ProgramDriverOptions options = TestSetOptions(is565);
    if (!dataFolder.empty()) options.dataFolder = dataFolder;
    if (adjust) adjust(options);
    // Set after the adjustment, which therefore cannot replace it: app() casts to ModalHookApp
    // without a check.
    options.makeApp = [] { return new ModalHookApp; };
    return options;
}

constexpr u16 kModalLayer = 31999;

}  // namespace

void ModalHookApp::RunOnce() {
    if (modalDepth > 0 && onModal) {
        const std::function<void()> look = std::move(onModal);
        // Cleared before the call, so the look runs once and may itself set a hook for a later
        // pass.
        onModal = nullptr;
        look();
    }
    App::RunOnce();
}

CertificateRun::CertificateRun(bool is565, const char* player, const std::string& dataFolder,
                               const std::function<void(ProgramDriverOptions&)>& adjust)
    : driver(HookOptions(is565, dataFolder, adjust)) {
    // EXPECT, since gtest's ASSERT macros return and cannot be used in a constructor.
    EXPECT_EQ(driver.StartAndSettle(), 0);
    driver.MakePlayerCurrent(player);
}

CertificateScreen* CertificateRun::Enter(u16 activityId) {
    driver.app()->ReplaceScreen(new CertificateScreen(activityId), 1);
    driver.Step(2);
    return screen();
}

bool CertificateRun::Send(u32 type, i32 param) {
    Event event;
    event.target = driver.CurrentScreen();
    event.type = type;
    event.SetParam(param);
    // Handled directly, not queued, so the effects are there on return.
    return driver.CurrentScreen()->HandleEvent(&event);
}

void CertificateRun::SetCaptions(bool on) {
    const u8 value = on ? 1 : 0;
    driver.app()->options->Put(FourCC("SUBT"), &value, 1);
}

Dialog* CertificateRun::OpenDialog() const {
    Stage* stage = driver.CurrentScreen()->stage;
    // The member list is a ring that ends at its head node. Null means no modal dialog is up.
    for (auto* n = stage->members.First(); n != stage->members.Head(); n = n->next) {
        auto* sprite = dynamic_cast<DrawableSprite*>(n->item.sprite);
        if (sprite && sprite->layer == kModalLayer) {
            if (auto* dialog = dynamic_cast<Dialog*>(sprite->GetContent())) return dialog;
        }
    }
    return nullptr;
}

void CertificateRun::PressCertificate(std::uint32_t answer, const std::function<void()>& look) {
    // Captured by value, because the hook stays set beyond this call if no modal loop runs.
    app().onModal = [this, answer, look] {
        if (look) look();
        driver.TypeKey(answer);
    };
    Send(kCertificateButtonPressed);
}
