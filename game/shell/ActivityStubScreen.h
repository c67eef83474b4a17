#pragma once
// What an activity shows until its own screen exists: a caption naming it, the arrow
// cursor, the back, help and certificate buttons. The back button fades out and
// returns to the hub with the activity's id.
#include <string>

#include "game/framework/Screen.h"

class ActivityStubScreen : public Screen {
  public:
    ActivityStubScreen(const char* name, u16 screenId);

    u16 GetScreenId() override;
    void Enter() override;
    bool HandleEvent(Event* event) override;

  private:
    std::string name_;
    u16 screenId_;
};
