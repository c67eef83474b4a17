#pragma once
// A talking sprite whose voice belongs to a sound channel: once no channel holds the
// sound (it ended and was released, or an effect took its channel), the sound may be
// gone, so the mouth stops before it would read it.
#include "engine/drawables/TalkingSprite.h"

class ChannelTalkingSprite : public TalkingSprite {
  public:
    using TalkingSprite::TalkingSprite;

    void Animate(Stage* stage) override;
};
