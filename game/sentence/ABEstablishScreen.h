#pragma once
// The scene before the sentence activity on first visits: a wide picture pans in with
// a wall before it moving twice as fast, the robot moves about with robot noises, and
// the first introduction line is spoken. It pops with 0 once both the pan and the line
// are over, or at once on a click or a key.
#include "game/framework/SkippableScreen.h"

class DrawableSprite;
class SequenceSprite;

class ABEstablishScreen : public SkippableScreen {
  public:
    // The scene's own events.
    enum : u32 {
        kSceneOver = 704,
        kPanStep = 705,
        kRobotDone = 801,
    };
    // How far the pictures start left of their places on a fast machine.
    static constexpr i16 kBackgroundStart = -120;
    static constexpr i16 kWallStart = -240;

    explicit ABEstablishScreen(u8 firstVisits);
    ~ABEstablishScreen() override;

    bool HandleEvent(Event* event) override;
    u16 GetScreenId() override;
    void Enter() override;
    void Leave() override;

    u8 firstVisits;
    DrawableSprite* background = nullptr;
    DrawableSprite* wall = nullptr;
    SequenceSprite* robot = nullptr;
    u8 voiceDone = 0;

  private:
    void AddPictures(bool fast);
    void AddRobot(bool fast);
    bool PanOver() const;
    void PanStep();
    void RobotRunEnded();
    void LineEnded();
};
