#pragma once
// The scene that opens the music activity on a first visit: the band room's outside
// with eight characters, its own music and the first line. Any key or click the base
// does not take, or the line's end, pops it with the result 0; the music screen then
// loads.
#include "game/framework/SkippableScreen.h"

class Sprite;
class SequenceSprite;

// The characters' run-end events.
enum MusicSceneEvent : u32 {
    kSceneSkivRunEnd = 100,
    kSceneGrundaRunEnd = 101,
    kSceneOstavelRunEnd = 102,
    kSceneTenticalRunEnd = 103,
    kSceneK2VORunEnd = 104,
    kSceneWimbrelRunEnd = 105,
    kSceneHammerRunEnd = 106,
    kScenePockettRunEnd = 107,
};

class MUEstablishScreen : public SkippableScreen {
  public:
    ~MUEstablishScreen() override;
    bool HandleEvent(Event* event) override;
    u16 GetScreenId() override;
    void Enter() override;
    void Leave() override;

    Sprite* backdropSprite = nullptr;
    SequenceSprite* ostavelSprite = nullptr;
    SequenceSprite* skivEstSprite = nullptr;
    SequenceSprite* grundaSprite = nullptr;
    SequenceSprite* tenticalSprite = nullptr;
    SequenceSprite* k2voSprite = nullptr;
    SequenceSprite* wimbrelSprite = nullptr;
    SequenceSprite* hammerSprite = nullptr;
    SequenceSprite* pockettSprite = nullptr;

  private:
    void AddCharacters();
    SequenceSprite* AddCharacter(const u16* table, const char* animation, u16 layer, u32 runEnd);
    // A character's run ended: its next sequence, by its table of chances.
    void StepCharacter(u32 type);
    void StepSkiv();
    void StepGrunda();
    void StepOstavel();
    void StepTentical();
    void StepK2VO();
    void StepHammer();
    void StepPockett();
};
