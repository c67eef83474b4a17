#pragma once
// A screen's short sound effects: a 'SND#' text resource lists sound files with the
// id under which each is played, one entry a line:
//   base name, id [, priority [, owns buffers t/f [, stream buffer bytes]]]
// (".afc" is appended to the name; the defaults are 0, t and 0, which gives 44100.)
// Each sound is made the first time it is played and played through the channel
// manager by id; a small most-recently-used table keeps only a few of them loaded. The
// whole list can also be played in order on a channel lent to the list.
//
// Sound ids are one namespace for every list and screen, so the list always releases
// its sounds by object, never by id: another list's sound of the same id is left
// alone, and no deleted sound is left on a channel. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/EventHandler.h"
#include "engine/core/String.h"
#include "engine/core/Types.h"

class FieldTextReader;
class SFxSndChannel;
class SoundChannelManager;
class SoundFkt;

constexpr i16 kErrPlayListMissingSound = -10100;
constexpr i16 kErrPlayListNoChannel = -10105;
constexpr i16 kErrPlayListEmpty = -10110;
constexpr i16 kErrPlayListDuplicateId = -10111;
constexpr i16 kErrPlayListNoCurrent = -10113;
constexpr i16 kErrPlayListUnknown = -9999;  // an id the list lacks, or a mode it cannot play

// Sent by the list when one of its sounds ends and the owner asked for it:
// param the sound id, data the sound.
constexpr u32 kPlayListSoundEndEvent = 100;

constexpr u8 kSoundPlaySingle = 0;
constexpr u8 kSoundPlayInOrder = 1;
constexpr u8 kSoundPlayInRandomOrder = 2;  // not available

// Entries are played as compressed sounds.
constexpr u32 kPlayListAfcSound = 3;
// What a sound streams through when its line asks for no size, and the most a line may ask.
constexpr u32 kPlayListDefaultStreamBytes = 44100;
constexpr u32 kPlayListMaxStreamBytes = 4u << 20;

struct PlayListEntry {
    u32 kind = kPlayListAfcSound;
    std::unique_ptr<SoundFkt> sound;  // null until first played, and again once unloaded
    String fileName;                  // base name + ".afc", a 'SOUN' resource
    u16 soundId = 0;
    i16 priority = 0;
    u32 streamBytes = 0;
    u8 ownsBuffers = 1;
    // The sound's own notification, kept while the list receives the sound's events.
    EventHandler* savedTarget = nullptr;
    u8 savedNotify = 0;
    u8 deleteWithList = 1;
};

class SoundPlayList : public EventHandler {
  public:
    // Reads the 'SND#' resource `name`; a missing resource leaves the list empty.
    // `manager` must outlive the list.
    SoundPlayList(SoundChannelManager* manager, const char* name, u32 recentCapacity);
    ~SoundPlayList() override;

    SoundPlayList(const SoundPlayList&) = delete;
    SoundPlayList& operator=(const SoundPlayList&) = delete;

    // kSoundPlayInOrder plays every entry one after another on a lent channel.
    virtual i16 PlayAll(u8 playMode);
    // volume is a percentage of the sound's own volume; -1 asks for the default volume
    // (or, without one, leaves the sound's volume as it is). kErrPlayListUnknown, with
    // no current entry, when the list lacks the id.
    virtual i16 PlaySound(u16 id, i16 volume);
    // As PlaySound; a missing entry is added first (with the list's defaults).
    virtual i16 AddAndPlaySound(const char* name, u16 id, i16 priority, i16 volume);
    virtual void Stop();
    virtual void StopSound(u16 id);

    bool HandleEvent(Event* event) override;

    // One line of the resource.
    i16 ParseEntry(FieldTextReader& reader);
    i16 AddEntry(const char* name, u16 id, i16 priority, u32 streamBytes, u8 ownsBuffers);

    u32 EntryCount() const { return entryCount_; }
    // The entry of that id, or null.
    const PlayListEntry* FindEntry(u16 id) const;
    // The entry played last (or being played in order), or null.
    const PlayListEntry* CurrentEntry() const;
    SFxSndChannel* OwnChannel() const { return ownChannel_; }
    u8 Mode() const { return mode_; }

    i16 defaultVolume = -1;  // the volume of a sound played with -1; -1: none
    // {target null, source this list, kPlayListSoundEndEvent}; param and data are
    // filled in for each sound. Sent at once when sendEndEvent is set.
    Event endEvent;
    u8 sendEndEvent = 0;
    i16 reservePriority = 0;  // with which the list's channel is lent
    // 0: an ordered play ends after the last entry; above 0: that many more rounds;
    // below 0: for ever.
    i32 repeatCount = 0;

  private:
    static constexpr i32 kNone = -1;

    void Load(const char* name);
    i32 IndexOf(u16 id) const;
    // IndexOf for a caller's id, reported to the lookup observer.
    i32 LookUp(u16 id) const;
    PlayListEntry* EntryOf(const SoundFkt* sound);
    SoundFkt* MakeSound(PlayListEntry& entry);
    i16 PlayCurrent(i16 volume);
    i16 PlayInOrder(SoundFkt* sound, i16 volume);
    i16 PlaySingle(PlayListEntry& entry, i16 volume);
    // The list becomes the sound's notify target; whom the sound notified is kept.
    void TakeNotification(PlayListEntry& entry);
    // Puts the sound on the list's own channel (released first when asked) and starts it.
    void PlayOnOwnChannel(SoundFkt* sound, i16 volume, bool releaseFirst);
    void ApplyVolume(SoundFkt* sound, i16 volume) const;
    void NoteRecent(u16 id);
    void Unload(u16 id);
    void GiveBackOwnChannel();
    // The ordered play moves on to the next entry (or ends) after `finished` ended.
    void PlayNextInOrder(const SoundFkt* finished);
    bool EntryPlays(const PlayListEntry& entry);
    void Forward(const PlayListEntry& entry, const Event& event);

    // Each entry stays where it is while entries are added, even from inside a handler.
    std::vector<std::unique_ptr<PlayListEntry>> entries_;
    i32 current_ = kNone;
    SoundChannelManager* manager_;
    SFxSndChannel* ownChannel_ = nullptr;
    u32 entryCount_ = 0;
    u8 mode_ = kSoundPlaySingle;
    std::vector<u16> recent_;  // most recently played first, 0 = empty
    std::string name_;         // of the resource, for the lookup reports
};
