/*
 * Plays numbered sequences of an animation's frames from a table of 16-bit words, either loaded
 * and owned or supplied by the caller. RequestSequence only records the wanted id; Animate
 * compares it with the playing one on each call and, when they differ, lets StepTransition switch
 * at a frame the table permits, possibly through an intermediate sequence. PlaySequence skips that
 * wait. Cues tied to a sequence play their sounds when its start frame is shown.
 */
#include "engine/drawables/SequenceSprite.h"

#include <algorithm>

#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"
#include "engine/sound/SoundPlayList.h"

namespace {
// Table words are signed 16-bit values where the sprite takes 32 bits.
u32 Widen(u16 word) { return u32(i32(i16(word))); }
i32 ModeOf(const u16* record) { return i32(i16(record[kSeqMode])); }
bool IsLoop(i32 mode) { return mode == kPlayLoop || mode == kPlayBackwardLoop; }
}  // namespace

SequenceSprite::SequenceSprite(u32 tableType, const char* tableName, AnimationBase* anim, bool owned,
                               const Point* position, i16 spriteLayer)
    : AnimSprite(anim, owned, position, spriteLayer) {
    LoadTable(tableType, tableName);
}

SequenceSprite::SequenceSprite(u32 tableType, const char* tableName, u32 animType, const char* animName,
                               const Point* position, i16 spriteLayer)
    : AnimSprite(animType, animName, position, spriteLayer) {
    LoadTable(tableType, tableName);
}

SequenceSprite::SequenceSprite(const u16* words, AnimationBase* anim, bool owned, const Point* position,
                               i16 spriteLayer)
    : AnimSprite(anim, owned, position, spriteLayer), table(words) {}

SequenceSprite::SequenceSprite(const u16* words, u32 animType, const char* animName, const Point* position,
                               i16 spriteLayer)
    : AnimSprite(animType, animName, position, spriteLayer), table(words) {}

SequenceSprite::~SequenceSprite() {
    // A table passed in as words is not released here, so the caller must keep it alive as long as
    // the sprite.
    if (ownsTable) ReleaseResource(const_cast<u16*>(table));
}

void SequenceSprite::LoadTable(u32 type, const char* name) {
    void* block = nullptr;
    u32 bytes = 0;
    if (GetAppResource(type, name, &block) != 0 || !block) return;
    if (GetResourceInfo(block, nullptr, nullptr, 0, &bytes) != 0) {
        ReleaseResource(block);
        return;
    }
    SwapSequenceWords(block, bytes);
    table = static_cast<const u16*>(block);
    tableWords = bytes / 2;
    // Set only after everything succeeded: the early returns leave the destructor nothing to
    // release.
    ownsTable = 1;
}

const u16* SequenceSprite::FindSequence(u16 id) { return Table().Find(id); }

void SequenceSprite::GetSequenceInfo(u16 id, u16 out[6]) {
    const u16* record = FindSequence(id);
    for (u32 i = 0; i < 6; ++i) out[i] = record ? record[kSeqFirst + i] : 0;
}

u16 SequenceSprite::GetPlayingSequence() { return playingSequence; }

u16 SequenceSprite::GetWantedSequence() { return wantedSequence; }

void SequenceSprite::RequestSequence(u16 id) { wantedSequence = id; }

void SequenceSprite::PlayRecord(const u16* record) {
    if (record) Play(Widen(record[kSeqFirst]), Widen(record[kSeqLast]), Widen(record[kSeqDelay]), ModeOf(record));
}

void SequenceSprite::PlaySequence(u16 id) {
    // Equal ids mean no switch is pending, so the sequence starts at once. An id missing from the
    // table still becomes both, but Play is not called.
    wantedSequence = playingSequence = id;
    PlayRecord(FindSequence(id));
}

u32 SequenceSprite::GetStartFrame(u16 id) {
    const u16* record = FindSequence(id);
    if (!record) return 0;
    const u32 first = Widen(record[kSeqFirst]);
    const u32 last = Widen(record[kSeqLast]);
    // Backward modes begin at the higher frame: frames 3 to 9 start at 9 backward and at 3
    // forward.
    return ModeOf(record) < 0 && ModeOf(record) >= kPlayBackwardBackAndForth ? std::max(first, last)
                                                                             : std::min(first, last);
}

void SequenceSprite::AddSequenceEvent(u16 id, SoundPlayList* target, u16 soundId) {
    AddCue(sequenceEvents, sequenceEventCount, SequenceEvent{id, GetStartFrame(id), target, soundId});
}

void SequenceSprite::RemoveSequenceEvent(u16 id, SoundPlayList* target, u16 soundId) {
    RemoveCue(sequenceEvents, sequenceEventCount, SequenceEvent{id, 0, target, soundId});
}

void SequenceSprite::FireFrameEvents(u32 shown) {
    if (sequenceEventCount != 0) {
        for (auto* n = sequenceEvents.First(); n != sequenceEvents.Head(); n = n->next) {
            const SequenceEvent& cue = n->item;
            // Sequences may share frames, so the frame alone does not decide.
            if (cue.startFrame == shown && cue.sequence == playingSequence)
                cue.target->PlaySound(cue.soundId, kCueVolume);
        }
    }
    AnimSprite::FireFrameEvents(shown);
}

void SequenceSprite::Animate(Stage* stage) {
    if (playingSequence == kNoSequence) {
        if (wantedSequence != kNoSequence) {
            playingSequence = wantedSequence;
            PlayRecord(FindSequence(wantedSequence));
        }
        AnimSprite::Animate(stage);
        return;
    }
    if (playingSequence == wantedSequence) {
        AnimSprite::Animate(stage);
        const u16* record = IsPlaying() ? nullptr : FindSequence(playingSequence);
        if (record && IsLoop(ModeOf(record))) {
            PlayRecord(record);
        } else if (record && wantedSequence == playingSequence && record[kSeqNext] != kNoSequence &&
                   record[kSeqNext] != playingSequence) {
            // The done event may already have led its receiver to ask for another one.
            wantedSequence = record[kSeqNext];
        }
        // wantedSequence may have changed during this call, so a switch that the current frame
        // allows happens without waiting for the next one.
        if (wantedSequence != playingSequence) StepTransition(false);
        return;
    }
    // A switch is pending: it may happen only as the frame is about to change.
    if (!IsPlaying() || delayCounter == i32(frameDelay)) StepTransition(false);
    AnimSprite::Animate(stage);
}

// Leaves the playing sequence if the current frame permits it. With an exit frame of 8 and a
// transition at 4 for target 3 via 7, wanting 3 at frame 4 starts 7; wantedSequence stays 3, so
// later calls go on from 7.
void SequenceSprite::StepTransition(bool force) {
    const u16* record = FindSequence(playingSequence);
    if (!record) return;
    const SequenceTable sequences = Table();
    const u32 f = GetFrame();
    const u16 wanted = wantedSequence;
    u32 exitFrame = record[kSeqExit];
    u16 via = wanted;
    SequenceTransition t;
    for (u32 i = 0; sequences.GetTransition(record, i, &t); ++i) {
        if (t.at != f) continue;
        if (t.target == wanted) {
            exitFrame = t.at;
            via = t.via;
            break;
        }
        if (t.target == kAnySequence) {
            // On a frame that is not yet an exit, the row only opens one and via stays as it was;
            // otherwise the row's via is taken.
            if (exitFrame != f) {
                exitFrame = t.at;
            } else {
                via = t.via;
            }
        }
    }
    if (f != exitFrame) return;
    // A play-once sequence that is cut short still reports its end.
    if (!force && IsPlaying() && !IsLoop(playMode)) SendDoneEvent(nullptr);
    // The done event's receiver may have asked for something else. The choice is then made again
    // for the new id, with force keeping the event from being sent twice; a request for the
    // playing sequence cancels the switch.
    if (wantedSequence == wanted) {
        playingSequence = via;
        PlayRecord(FindSequence(via));
    } else if (playingSequence != wantedSequence) {
        StepTransition(true);
    }
}
