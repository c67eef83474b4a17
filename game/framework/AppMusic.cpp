// The background music: one looping piece at a time, streamed from an .afc sound; a
// new piece waits silent on its channel until the cross-fade, which fades it in and
// the previous piece out over one second.
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "game/framework/Screen.h"

namespace {
constexpr i16 kMusicPriority = 128;
constexpr double kMusicFadeSeconds = 1.0;
constexpr i32 kFadeEndedParam = -3;
}  // namespace

AfcSound* App::PlayMusic(u16 id, u32 type, const char* name, const char* startMarker) {
    if (!soundChannels) return nullptr;
    if (soundChannels->IsSoundPlaying(id)) return musicSound;
    previousMusicId = musicId;
    musicId = id;
    musicSound = nullptr;
    auto* sound = new AfcSound(id, type, name, voiceStreamBytes);
    sound->priority = kMusicPriority;
    sound->doneType = kScreenMusicNotice;
    sound->SetNotifyTarget(this);
    // Without a channel the manager has deleted the sound: the screen has no music.
    if (!soundChannels->AddSound(sound, 1)) return nullptr;
    musicSound = sound;
    if (startMarker) {
        u32 frame = 0;
        if (!sound->FindMarkByName(startMarker, &frame)) frame = 0;
        sound->Rewind(frame);
    }
    sound->looping = 1;
    sound->loopCount = -1;
    return sound;
}

void App::CrossFadeMusic() {
    if (!soundChannels || soundChannels->IsSoundPlaying(musicId)) return;
    SoundChannelManager& sounds = *soundChannels;
    if (musicId != 0) {
        sounds.FadeSound(musicId, sounds.GetSoundVolume(musicId), sounds.GetSoundPan(musicId), kMusicFadeSeconds);
    }
    // The same id twice in a row is one channel: fading it out would silence the new music.
    if (previousMusicId != 0 && previousMusicId != musicId) {
        sounds.FadeSound(previousMusicId, 0, sounds.GetSoundPan(previousMusicId), kMusicFadeSeconds);
    }
}

void App::StopMusic() {
    if (musicId == 0 || !musicSound) return;
    if (soundChannels) soundChannels->FadeSound(musicId, 0, soundChannels->GetSoundPan(musicId), kMusicFadeSeconds);
    musicId = 0;
    musicSound = nullptr;
}

void App::MusicNotice(Event* event) {
    if (!soundChannels || event->ParamI32() != kFadeEndedParam) return;
    // The sound is read only while a channel still holds it.
    auto* sound = static_cast<SoundFkt*>(event->DataPointer());
    if (!sound || !soundChannels->HasSound(sound)) return;
    if (soundChannels->GetSoundVolume(sound->soundId) == 0) soundChannels->ReleaseSound(sound->soundId);
}
