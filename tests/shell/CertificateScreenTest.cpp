// The certificate screen on the test set: Telvo's two bonus lines, the gestures, the
// preview and its answers, and the way back to the hub.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/String.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/Dialog.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/TalkingSprite.h"
#include "game/framework/AppStrings.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/PrefsRecord.h"
#include "game/framework/TextBox.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/CertificatePreviewDialog.h"
#include "game/shell/CertificateTable.h"
#include "tests/shell/CertificateTestSupport.h"

namespace {

// A marker in place of a null keeps the text lists at full length, so a comparison shows which
// item is missing or is no Caption.
std::string TextOf(Dialog* dialog, u32 item) {
    auto* caption = dynamic_cast<Caption*>(dialog->GetItem(item));
    return caption ? caption->Text().CStr() : "<no caption>";
}

std::string AppText(u32 index) { return AppString(index).CStr(); }

// One run serves all the rows, so its log and its printer's documents add up from row to row,
// while the screen is made anew for each.
TEST(CertificateScreenTest, EveryRowSaysItsTwoLinesInTurnAndEscapeSkipsEach) {
    CertificateRun run;
    for (u32 k = 0; k < kCertificateRowCount; ++k) {
        const CertificateRow& row = kCertificateRows[k];
        SCOPED_TRACE(row.firstLine);
        CertificateScreen* screen = run.Enter(row.activityId);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->bonusLineState, 0u);
        // The pause of sequence 1 comes first.
        EXPECT_EQ(screen->mentorBody->GetPlayingSequence(), 1);
        ASSERT_TRUE(run.driver.RunUntil([&] { return screen->bonusLineState != 0; }));
        // Row k owns two states, 2k+1 for its first line and 2k+2 for its second, with 0 for
        // silence. Row 0 uses 1 and 2; row 4 uses 9 and 10, the pair the tests below wait for on
        // the puzzle screen.
        EXPECT_EQ(screen->bonusLineState, 2 * k + 1);
        EXPECT_TRUE(run.log.Asked(row.firstLine));
        EXPECT_TRUE(screen->mentorTalking->talking);
        // Escape ends a line as its end would; the second begins at once.
        run.driver.TypeKey(platform::kVkEscape);
        run.driver.Step(2);
        EXPECT_EQ(screen->bonusLineState, 2 * k + 2);
        EXPECT_TRUE(run.log.Asked(row.secondLine));
        run.driver.TypeKey(platform::kVkEscape);
        run.driver.Step(2);
        EXPECT_EQ(screen->bonusLineState, 0u);
        EXPECT_FALSE(screen->mentorTalking->talking);
        // Another param changes nothing.
        EXPECT_TRUE(run.Send(kScreenVoiceEnded, 5));
        EXPECT_EQ(screen->bonusLineState, 0u);
        // The row's texts over its preview picture; the page from its printed picture.
        std::vector<std::string> texts;
        // The look runs while the preview is up, inside this call, so the texts are gathered by
        // the time it returns. The Return typed afterwards closes the preview by printing.
        run.PressCertificate(platform::kVkReturn, [&] {
            Dialog* dialog = run.OpenDialog();
            // A failed ASSERT leaves just this lambda. The answering key is still typed, and the
            // empty list then fails the comparison below.
            ASSERT_NE(dialog, nullptr);
            for (u32 item : {4, 7, 8}) texts.push_back(TextOf(dialog, item));
        });
        EXPECT_EQ(texts, (std::vector<std::string>{AppText(row.textA), AppText(row.textB), AppText(row.textC)}));
        EXPECT_TRUE(run.log.Asked(row.previewPicture));
        EXPECT_TRUE(run.log.Asked(row.palette));
        EXPECT_TRUE(run.log.Asked(row.printedPicture));
        // The count covers the whole run: one document after row 0, two after row 1. A row that
        // printed twice or not at all would show here.
        EXPECT_EQ(run.printer().Documents().size(), k + 1);
    }
}

TEST(CertificateScreenTest, LinesFollowOneAnotherAndTelvoGesturesEveryTwoSeconds) {
    for (bool captions : {true, false}) {
        SCOPED_TRACE(captions);
        CertificateRun run;
        // The option is stored before the screen is entered, so it already holds when the first
        // line starts.
        run.SetCaptions(captions);
        CertificateScreen* screen = run.Enter(kScreenPuzzle);
        ASSERT_TRUE(run.driver.RunUntil([&] { return screen->bonusLineState == 9; }));
        EXPECT_EQ(screen->voiceCaption != nullptr, captions);
        if (captions) {
            // Green, beside Telvo.
            TextBox* caption = screen->voiceCaption;
            EXPECT_EQ(caption->frameColour, 92u);
            // The expected place comes from a second box built with the same text and font against
            // the mentor's bounds, so no coordinates are written down here.
            TextBox beside(caption->text.CStr(), kVoiceCaptionFont, *screen->mentorBody->GetBounds(), 0);
            EXPECT_EQ(*caption->GetBounds(), *beside.GetBounds());
        }
        // The first gesture comes a second into the line.
        EXPECT_NE(screen->mentorBody->GetWantedSequence(), 3);
        // A tenth of a second over the one-second delay. The gesture may by then be playing or
        // still be just the wanted sequence, so either is accepted.
        run.driver.RunFor(1.1);
        EXPECT_TRUE(screen->mentorBody->GetPlayingSequence() == 3 || screen->mentorBody->GetWantedSequence() == 3);
        ASSERT_TRUE(run.driver.RunUntil([&] { return screen->bonusLineState == 10; }));
        // The talking overlay shows the talk table's mouths, more than one of them.
        EXPECT_TRUE(screen->mentorTalking->talking);
        std::set<u32> mouths;
        // At most 30 looks, three passes apart, ending early if the line does. Two different
        // frames within 9 to 19 are enough to show that the mouth moves.
        for (int i = 0; i < 30 && screen->mentorTalking->talking; ++i) {
            const u32 frame = screen->mentorTalking->GetFrame();
            EXPECT_TRUE(frame >= 9 && frame <= 19) << frame;
            mouths.insert(frame);
            run.driver.Step(3);
        }
        EXPECT_GT(mouths.size(), 1u);
        ASSERT_TRUE(run.driver.RunUntil([&] { return screen->bonusLineState == 0; }));
        EXPECT_FALSE(screen->IsVoicePlaying() && screen->voiceCaption);
        // Silent now, he goes on gesturing.
        run.driver.RunUntil([&] { return screen->mentorBody->GetPlayingSequence() == 2; });
        ASSERT_TRUE(run.driver.RunUntil([&] { return screen->mentorBody->GetPlayingSequence() == 3; }, 400));
    }
}

TEST(CertificateScreenTest, TheGestureTimerWaitsWhileThePreviewRuns) {
    CertificateRun run;
    CertificateScreen* screen = run.Enter(kScreenPuzzle);
    ASSERT_TRUE(run.driver.RunUntil([&] { return screen->bonusLineState == 9; }));
    // A gesture counts from the moment it is wanted, even if another sequence is still playing.
    const auto gesturing = [&] {
        return screen->mentorBody->GetPlayingSequence() == 3 || screen->mentorBody->GetWantedSequence() == 3;
    };
    // Five seconds pass under the preview; the first gesture is still a second away.
    run.PressCertificate(platform::kVkEscape, [&] { run.driver.system().Advance(5000); });
    // Half a second is short of the one-second delay. Had the preview's five seconds counted, 5.5
    // s would have gone by and the gesture would already show.
    run.driver.RunFor(0.5);
    EXPECT_FALSE(gesturing());
    EXPECT_TRUE(run.driver.RunUntil(gesturing, 100));
}

TEST(CertificateScreenTest, TheButtonStopsTheLineEndsTheGlowAndShowsTheRowsCertificate) {
    CertificateRun run(true, "aNa");
    CertificateScreen* screen = run.Enter(kScreenPuzzle);
    ASSERT_TRUE(run.driver.RunUntil([&] { return screen->bonusLineState == 10; }));
    std::vector<std::string> texts;
    std::string certificate;
    // Starts as true, so the check below fails if the look is not run at all; the empty
    // certificate string works the same way.
    bool talkingInPreview = true;
    run.PressCertificate(platform::kVkEscape, [&] {
        Dialog* dialog = run.OpenDialog();
        ASSERT_NE(dialog, nullptr);
        for (u32 item = 3; item <= 9; ++item) texts.push_back(TextOf(dialog, item));
        if (dynamic_cast<CertificatePreviewDialog*>(dialog)) certificate = "found";
        talkingInPreview = screen->IsVoicePlaying() || screen->mentorTalking->talking;
        // The picture is taken inside the look, because the dialog is gone again once
        // PressCertificate returns.
        CheckShellGolden(run.driver, "certificate_preview", true);
    });
    // The list starts at item 3, so the player's name, with its letter case kept, is item 6. Items
    // 4, 7 and 8 are the row's own texts, here 132, 139 and 144; the first test checks those three
    // for each row.
    EXPECT_EQ(texts, (std::vector<std::string>{AppText(127), AppText(132), AppText(134), "aNa", AppText(139),
                                               AppText(144), AppText(142)}));
    EXPECT_EQ(certificate, "found");
    EXPECT_TRUE(run.log.Asked("UI_TN_Certificate_Screen.bmc"));
    EXPECT_FALSE(talkingInPreview);
    EXPECT_FALSE(screen->certificateGlow->IsShown());
    EXPECT_TRUE(screen->interfaceGlow->IsShown());
    // Escape printed nothing; the bonus line state stays as it was.
    EXPECT_EQ(run.printer().DevicesCreated(), 0);
    EXPECT_EQ(screen->bonusLineState, 10u);
    // The preview opens again, and its first item prints.
    bool opened = false;
    // The hook is spent by the first preview, so this press sets a new one. The flag stays false
    // if no dialog comes up.
    run.PressCertificate(platform::kVkReturn, [&] { opened = run.OpenDialog() != nullptr; });
    EXPECT_TRUE(opened);
    EXPECT_EQ(run.printer().DevicesCreated(), 1);
    EXPECT_FALSE(screen->certificateGlow->IsShown());
    EXPECT_TRUE(screen->interfaceGlow->IsShown());
}

TEST(CertificateScreenTest, BackGoesToTheHubWithoutSceneOrLineAndIgnoresASecondPress) {
    CertificateRun run;
    CertificateScreen* screen = run.Enter(kScreenPuzzle);
    // Both records are stored with length 0: what counts is that the key exists, and the byte
    // merely gives Put an address.
    const u8 none = 0;
    // A player who has been to the hub, with the first-time key put back.
    run.driver.app()->playerFile->Put(FourCC("ZOBT"), &none, 0);
    run.driver.app()->playerFile->Put(FourCC("ASFT"), &none, 0);
    EXPECT_TRUE(run.Send(kScreenBackPressed));
    EXPECT_EQ(screen->inputEnabled, 0);
    // The first press has already chosen the next screen. The second is still reported as handled,
    // but the pointer must stay the same, which shows that no other hub was made in its place.
    Screen* pending = run.driver.app()->nextScreen;
    EXPECT_TRUE(run.Send(kScreenBackPressed));
    EXPECT_EQ(run.driver.app()->nextScreen, pending);
    auto* hub = dynamic_cast<ActivitySelectScreen*>(pending);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->fromScreenId, kScreenHub);
    EXPECT_EQ(hub->skipIntro, 1);
    run.driver.Step(3);
    // An ASSERT, because the hub's fields are read next and mean something only once it has been
    // entered.
    ASSERT_EQ(run.driver.CurrentScreen(), pending);
    EXPECT_EQ(hub->scene, nullptr);
    EXPECT_EQ(hub->powerUp, nullptr);
    EXPECT_EQ(hub->lineState, kHubNoLine);
    // With no buffer and length 0, Get asks just whether the key exists. The hub has removed the
    // key put back above, although it showed no scene and said no line.
    EXPECT_EQ(run.driver.app()->playerFile->Get(FourCC("ASFT"), nullptr, 0), kErrRecordMissing);
    // Time for a delayed line to start, so that the silence checked next is not simply a check
    // made too early.
    run.driver.RunFor(1.5);
    EXPECT_FALSE(hub->IsVoicePlaying());
    // A fixed mouse position keeps the golden picture independent of where the pointer was before.
    run.driver.MoveMouse(320, 470);
    run.driver.Step(2);
    CheckShellGolden(run.driver, "certificate_back", true);
}

TEST(CertificateScreenTest, OnlyItsOwnEventsAreTaken) {
    CertificateRun run;
    run.Enter(kScreenMusic);
    // An unknown type is answered with false, unlike Back and the voice end, which return true
    // even when they change nothing.
    EXPECT_FALSE(run.Send(4242));
    Point anywhere{1, 1};
    EXPECT_TRUE(run.screen()->Contains(&anywhere));
}

}  // namespace
