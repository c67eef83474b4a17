/*
 * Checks the sound channels before each animation step and stops the talking once none holds the
 * source.
 */
#include "game/music/ChannelTalkingSprite.h"

#include "engine/core/Application.h"
#include "engine/sound/SoundChannelManager.h"

void ChannelTalkingSprite::Animate(Stage* stage) {
    const SoundChannelManager* channels = gApplication ? gApplication->soundChannels : nullptr;
    if (talking && talkSource && channels && !channels->HasSound(talkSource)) {
        // Cleared first, so StopTalking cannot reach the sound through it.
        talkSource = nullptr;
        StopTalking();
    }
    TalkingSprite::Animate(stage);
}
