#pragma once
// The sentence activity's part of the tour: a new player's scene and introduction,
// the first story built with the mouse, read and printed, help over the robot; and
// after a restart the scene skipped and the story found done.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Random.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/sentence/ABEstablishScreen.h"
#include "game/sentence/ABScreen.h"
#include "game/sentence/ABThumbButton.h"
#include "game/sentence/model/ShapeSentence.h"
#include "game/sentence/model/WordBank.h"
#include "platform/Codes.h"
#include "platform/headless/HeadlessPrinter.h"
#include "tests/sentence/screen/SentenceHands.h"
#include "tests/support/ProgramDriver.h"

class SentenceTourLeg {
  public:
    struct Checks {
        std::function<void(const char*)> frame;        // a golden frame
        std::function<void(const char*)> page;         // the last page's golden sum
        std::function<bool(const std::string&)> said;  // a voice key asked for
    };

    SentenceTourLeg(ProgramDriver& driver, Checks checks)
        : driver_(driver), checks_(std::move(checks)), hands_(driver_, [this] { return Screen(); }) {}

    ABScreen* Screen() const { return dynamic_cast<ABScreen*>(driver_.CurrentScreen()); }
    ABScreen* Loaded() const { return Screen() && Screen()->thumbnailBackground ? Screen() : nullptr; }
    bool InScene() const { return dynamic_cast<ABEstablishScreen*>(driver_.CurrentScreen()) != nullptr; }

    // From the hub's button for a new player, back to the hub's button.
    void FirstVisit(const Point& button) {
        // Its own seed, so that the legs before cannot change its lines and frames.
        gRandomSeed = 49;
        driver_.Click(button.x, button.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return InScene(); }));
        ASSERT_TRUE(driver_.RunUntil([&] { return Loaded() != nullptr; }, 20000)) << "the scene plays to its end";
        ABScreen* s = Screen();
        PlayerDataFile* player = driver_.app()->playerFile;
        ASSERT_TRUE(driver_.RunUntil([&] { return player->Has(FourCC("ABBT")) && Quiet(s); }, 20000));
        for (const char* key : {"ABIntro2", "ABIntro3", "ABIntro4", "ABIntro5", "ABIntro6"})
            EXPECT_TRUE(checks_.said(key)) << key;
        EXPECT_FALSE(player->Has(FourCC("ABFT")));
        Rest(0.5);
        checks_.frame("SentenceThumbnails");
        if (s->Level() != 0) {
            Click(*s->levelSelectors[0]->GetVisibleBounds());
            ASSERT_TRUE(driver_.RunUntil([&] { return s->Level() == 0 && !s->IsBusy(); }, 2000));
        }
        BuildFirstStory(s);
        PrintStory(s);
        HelpOverRobot(s);
        // The hub's arrow is the thumbnails' own.
        Click(*s->storyBackSprite->GetVisibleBounds());
        ASSERT_TRUE(driver_.RunUntil([&] { return s->view == kViewThumbnails && !s->IsBusy(); }, 2000));
    }

    // After the restart: the scene again, skipped by a click, and the story done.
    void AfterRestart(const Point& button) {
        ASSERT_TRUE(driver_.app()->playerFile->Has(FourCC("ABFT")));
        driver_.Click(button.x, button.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return InScene(); }));
        driver_.RunFor(0.5);
        driver_.Click(320, 240);
        ASSERT_TRUE(driver_.RunUntil([&] { return Loaded() != nullptr; }, 50));
        ABScreen* s = Screen();
        EXPECT_EQ(s->Level(), 0u);
        EXPECT_EQ(s->thumbButtons[0]->questionMarkShown, 0) << "slot 0 shows its picture";
        EXPECT_TRUE(s->thumbButtons[1]->IsEnabled()) << "slot 1 is open";
        u8 done[StoryProgress::kEntrySize] = {};
        ASSERT_EQ(driver_.app()->playerFile->Get(StoryProgress::kKey, done, sizeof done), 0);
        for (u8 b : done) EXPECT_EQ(b, 1);
    }

  private:
    static bool Quiet(ABScreen* s) { return s->voiceState == kVoiceNone && !s->IsVoicePlaying() && !s->IsBusy(); }
    void Rest(double seconds) {
        driver_.MoveMouse(320, 400);
        driver_.RunFor(seconds);
    }
    void Click(const Rect& r) {
        const Point p = SentenceHands::CentreOf(r);
        driver_.Click(p.x, p.y);
        driver_.Step();
    }

    // Slot 0's four sentences, dragged word by word once each reveal has settled.
    void BuildFirstStory(ABScreen* s) {
        Click(*s->thumbItems[0]->GetBounds());
        for (u32 k = 0; k < StoryProgress::kSentences; ++k) {
            SCOPED_TRACE(k);
            ASSERT_TRUE(driver_.RunUntil(
                [&] {
                    return s->currentSentence == k && s->wordBank && s->wordBank->IsShown() && s->sentence &&
                           s->sentence->shownCount == s->sentence->slotCount && Quiet(s);
                },
                20000));
            const size_t words = hands_.WordSlots().size();
            const size_t firstHalf = k == 0 ? words / 2 : 0;
            if (firstHalf > 0) {
                hands_.FillSlots(0, firstHalf);
                Rest(0.3);
                checks_.frame("SentenceHalfBuilt");
            }
            hands_.FillSlots(firstHalf, words - firstHalf);
            ASSERT_TRUE(driver_.RunUntil([&] { return s->currentSentence == k + 1 || s->view == kViewStory; }, 20000));
        }
        // The story is read whole and the story view explained once.
        ASSERT_TRUE(driver_.RunUntil(
            [&] { return s->view == kViewStory && driver_.app()->playerFile->Has(FourCC("ABBS")) && Quiet(s); },
            40000));
        EXPECT_TRUE(checks_.said("ABIntro23"));
        Rest(0.5);
        checks_.frame("SentenceStory");
    }

    void PrintStory(ABScreen* s) {
        const auto& documents = driver_.system().Printer().Documents();
        const size_t before = documents.size();
        Click(*s->printSprite->GetVisibleBounds());
        ASSERT_TRUE(s->chooserBackground->IsShown());
        Click(*s->colourSprite->GetVisibleBounds());
        ASSERT_EQ(documents.size(), before + 1);
        EXPECT_TRUE(documents.back().ended);
        ASSERT_EQ(documents.back().pages.size(), 1u);
        checks_.page("SentencePage");
        EXPECT_FALSE(s->chooserBackground->IsShown());
    }

    void HelpOverRobot(ABScreen* s) {
        Click(*s->helpButton->GetBounds());
        ASSERT_TRUE(s->helpMode);
        ASSERT_TRUE(driver_.RunUntil([&] { return !s->IsVoicePlaying(); }, 2000));
        const Point robot = SentenceHands::CentreOf(*s->robot->GetVisibleBounds());
        driver_.MoveMouse(robot.x, robot.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return checks_.said("ABHK2VO"); }, 100));
        driver_.TypeKey(platform::kVkEscape);
        EXPECT_TRUE(driver_.RunUntil([&] { return !s->helpMode; }, 20));
    }

    ProgramDriver& driver_;
    Checks checks_;
    SentenceHands hands_;
};
