// The band room's characters as the screen builds them and asks for their sequences.
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "game/music/MUScreen.h"
#include "game/music/MusicDrawing.h"
#include "game/music/MusicSequences.h"

namespace {

constexpr u32 kAnimation = FourCC("ANMC");
constexpr u16 kSkivLayer = 1601;
constexpr u16 kSkivExtraLayer = 1602;
constexpr u16 kSkivTalkLayer = 1603;
constexpr u32 kSkivStepEvent = kMusicSkivStep;
constexpr u16 kSkivArrives = 0;
constexpr u16 kSkivArrivalSound = 3050;

}  // namespace

void MUScreen::CreateSkiv() {
    skivSprite = new SequenceSprite(kSkivSequences, kAnimation, "Mu_Skiv.amc", nullptr, kSkivLayer);
    UseRemapBlitter(skivSprite);
    stage->AddDrawable(skivSprite, 1);
    skivSprite->doneEvent.type = kSkivStepEvent;
    skivSprite->doneEvent.target = this;
    skivSprite->AddSequenceEvent(kSkivArrives, soundList, kSkivArrivalSound);
    skivSprite->RequestSequence(kSkivArrives);
    skivTalkSprite = new TalkingSprite(kNoSequences, kAnimation, "Mu_SkivB.amc", nullptr, kSkivTalkLayer,
                                       kSkivTalkColumns, kSkivTalkRows, kSkivTalkFrames);
    stage->AddDrawable(skivTalkSprite, 1);
    skivTalkSprite->Hide(true);
    skivExtraSprite = new SequenceSprite(kSkivExtraSequences, kAnimation, "Mu_SkivC.amc", nullptr, kSkivExtraLayer);
    UseRemapBlitter(skivExtraSprite);
    stage->AddDrawable(skivExtraSprite, 1);
    skivExtraSprite->Hide(true);
}

void MUScreen::SetTipSequence(i16 sequence) {
    for (SequenceSprite* tip : {tipSprite, tipShadowSprite}) {
        if (tip) tip->RequestSequence(u16(sequence));
    }
}

void MUScreen::SetBandSequence(i16 sequence) {
    for (SequenceSprite* player : bandSprites) {
        if (player) player->RequestSequence(u16(sequence));
    }
}
