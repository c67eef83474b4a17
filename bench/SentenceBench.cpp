// One stage frame of the sentence puzzle while a word taken from the bank is dragged
// back and forth over the bank: the screen's move (the slot under the pointer sought
// and highlighted) and the stage's redraw of the word over the bank, on the test data
// set, as a share of a stage frame's 83 ms (goal under 2 %).
#include <benchmark/benchmark.h>

#include "bench/FrameShare.h"
#include "engine/core/ByteOrder.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/sentence/ABScreen.h"
#include "game/sentence/model/ShapeSentence.h"
#include "game/sentence/model/WordBank.h"
#include "tests/support/ProgramDriver.h"

namespace {

Point Middle(const Rect& r) { return Point{i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)}; }

class SentenceDragScene {
  public:
    SentenceDragScene() : driver_(Options()) {
        if (driver_.StartAndSettle() != 0) return;
        // A returning player who has solved a sentence before: no introduction waits.
        driver_.MakePlayerCurrent("Bench");
        PlayerDataFile* player = driver_.app()->playerFile;
        for (u32 flag : {FourCC("ABBT"), FourCC("ABBP")}) player->Put(flag, nullptr, 0);
        const u32 level = 0;
        player->Put(FourCC("DFWK"), &level, sizeof level);
        driver_.ReplaceScreenWith(kScreenSentence);
        if (!driver_.RunUntil([this] { return Screen() && Screen()->thumbItems[0] && Quiet(); }, 20000)) return;
        const Point thumbnail = Middle(*Screen()->thumbItems[0]->GetBounds());
        driver_.Click(thumbnail.x, thumbnail.y);
        if (!driver_.RunUntil([this] { return BankShown() && Quiet(); }, 20000)) return;
        const Rect bank = *Screen()->wordBank->GetBounds();
        const Point word = Middle(Screen()->wordBank->words[0].rect);
        driver_.MoveMouse(word.x, word.y);
        driver_.Step();
        driver_.system().PressButton(word.x, word.y);
        driver_.Step();
        from_ = Point{i16(bank.left + 40), i16(bank.top + 10)};
        to_ = Point{i16(bank.right - 40), i16(bank.bottom - 10)};
    }

    bool Dragging() const { return Screen() && Screen()->dragging && Screen()->dragged; }

    void Frame() {
        forward_ = !forward_;
        Point at = forward_ ? to_ : from_;
        Screen()->MouseMoved(&at);
        driver_.system().ClearCopyLog();
    }

  private:
    static ProgramDriverOptions Options() {
        ProgramDriverOptions options;
        options.dataFolder = VINTREL_BENCH_DATA_SET;
        return options;
    }
    ABScreen* Screen() const { return dynamic_cast<ABScreen*>(driver_.CurrentScreen()); }
    bool Quiet() const { return !Screen()->IsVoicePlaying() && !Screen()->IsBusy(); }
    bool BankShown() const {
        const ABScreen* s = Screen();
        return s && s->wordBank && s->wordBank->IsShown() && s->sentence &&
               s->sentence->shownCount == s->sentence->slotCount;
    }

    ProgramDriver driver_;
    Point from_{0, 0};
    Point to_{0, 0};
    bool forward_ = false;
};

void BM_StageFrame_Sentence(benchmark::State& state) {
    SentenceDragScene scene;
    if (!scene.Dragging()) {
        state.SkipWithError("no word is dragged: is the test data set built?");
        return;
    }
    for (auto _ : state) scene.Frame();
    ReportFrameShare(state);
}
BENCHMARK(BM_StageFrame_Sentence)->Unit(benchmark::kMicrosecond);

}  // namespace
