/*
 * Turns a text list into entries and plays their sounds by id through the shared manager, or in
 * order on a reserved channel. PlaySound, AddAndPlaySound and PlayAll choose the current entry and
 * meet in PlayCurrent, which makes the sound, notes it as recent and redirects its notifications
 * here before the mode picks the channel. HandleEvent passes those events on to the saved target,
 * and at a sound's end takes it off its channel or starts the next entry. Entries last as long as
 * the list, while their sound objects may be unloaded and made again.
 */
#include "engine/sound/SoundPlayList.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/FieldTextReader.h"
#include "engine/core/LookupObserver.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/PendingSoundEvents.h"
#include "engine/sound/SFxSndChannel.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundFkt.h"

namespace {

constexpr u32 kPlayListType = FourCC("SND#");
constexpr u32 kSoundType = FourCC("SOUN");
constexpr i32 kEndParam = -2;

ResourceManager* Resources() { return gApplication ? gApplication->resources : nullptr; }

// Reads a trailing field of a line into `field` unless the line (or the text) has
// already ended; `more` says whether further fields follow on the line.
template <class T, class Read>
i16 ReadOptional(FieldTextReader& reader, bool& more, T& field, Read read) {
    if (!more) return 0;
    T value{};
    const i16 result = read(&value);
    if (result == kErrTextEnd) {
        more = false;
        return 0;
    }
    // Any other error leaves the field at its default and goes back to the caller.
    if (result != 0) return result;
    field = value;
    more = !reader.AtLineEnd();
    return 0;
}

// Past fields a line does not use, so they are not taken for the next line.
void SkipRestOfLine(FieldTextReader& reader) {
    while (!reader.AtLineEnd()) {
        const u32 before = reader.GetPosition();
        reader.SkipToNextField();
        // A reader that did not move would keep this loop running for ever.
        if (reader.GetPosition() == before) return;
    }
}

}  // namespace

// Every kind of input off, tab order 0, priority 0.
SoundPlayList::SoundPlayList(SoundChannelManager* manager, const char* name, u32 recentCapacity)
    : EventHandler(false, false, false, 0, 0),
      endEvent(MakeEvent(nullptr, this, kPlayListSoundEndEvent)),
      manager_(manager),
      recent_(recentCapacity, 0),
      name_(name ? name : "") {
    Load(name);
}

SoundPlayList::~SoundPlayList() {
    if (ownChannel_) GiveBackOwnChannel();
    for (auto& entry : entries_) {
        if (!entry->sound) continue;
        // The sound leaves its channel before it is deleted, because the fill thread reads it
        // through the channel.
        manager_->ReleaseSoundObject(entry->sound.get());
        entry->sound.reset();
    }
    // Done last, so an event queued for the list during the releases above is dropped too.
    if (gApplication && gApplication->timerQueue) gApplication->timerQueue->CancelEventsFor(this);
}

void SoundPlayList::Load(const char* name) {
    ResourceManager* resources = Resources();
    void* data = nullptr;
    if (!resources || resources->GetResource(kPlayListType, name, &data) != 0) return;
    u32 size = 0;
    GetResourceInfo(data, nullptr, nullptr, 0, &size);
    FieldTextReader reader(static_cast<const u8*>(data), size);
    for (;;) {
        const i16 result = ParseEntry(reader);
        // A missing sound costs only its own line. A duplicate id or a syntax error ends the
        // parsing, and the entries read so far stay.
        if (result == 0 || result == kErrPlayListMissingSound) continue;
        if (result == kErrPlayListDuplicateId) {
            DebugPrintf("Sounds with duplicate ID's found in SoundPlayList Resource: %s%s", name, "\n");
        } else if (result != kErrTextEnd) {
            DebugPrintf("Error in structure of SoundPlauList Resource: %s%s", name, "\n");
        }
        break;
    }
    ReleaseResource(data);
}

i16 SoundPlayList::ParseEntry(FieldTextReader& reader) {
    String name;
    if (i16 result = reader.ReadString(&name)) return result;  // the end of the text
    if (name.Length() == 0 && reader.AtLineEnd()) return 0;    // an empty line
    i16 id = 0;
    // The id is the one field besides the name that a line must have.
    if (reader.AtLineEnd() || reader.ReadInt16(&id) != 0) return kErrTextSyntax;
    i16 priority = 0;
    bool ownsBuffers = true;
    u32 streamBytes = 0;
    // The trailing fields are read in order until the line ends: a line with a name, an id and 10
    // gets priority 10 and keeps true and 0 for the other two.
    bool more = !reader.AtLineEnd();
    if (i16 result = ReadOptional(reader, more, priority, [&](i16* v) { return reader.ReadInt16(v); })) return result;
    if (i16 result = ReadOptional(reader, more, ownsBuffers, [&](bool* v) { return reader.ReadBool(v); })) {
        return result;
    }
    if (i16 result = ReadOptional(reader, more, streamBytes, [&](u32* v) { return reader.ReadUInt32(v); })) {
        return result;
    }
    if (more) SkipRestOfLine(reader);
    // The id is read signed but kept unsigned, so -1 would be stored as 65535. A stream size above
    // 4194304 is cut to that.
    return AddEntry(name.CStr(), u16(id), priority, std::min(streamBytes, kPlayListMaxStreamBytes), ownsBuffers);
}

i16 SoundPlayList::AddEntry(const char* name, u16 id, i16 priority, u32 streamBytes, u8 ownsBuffers) {
    // Tested before the file, so a repeated id answers duplicate even when its sound is missing.
    // Nothing is added unless both tests pass.
    if (IndexOf(id) != kNone) return kErrPlayListDuplicateId;
    String fileName(name);
    fileName.Append(".afc");
    ResourceManager* resources = Resources();
    if (!resources || !resources->HasResource(kSoundType, fileName.CStr())) {
        DebugPrintf("Missing sound resource:  %s%s", name, "\n");
        return kErrPlayListMissingSound;
    }
    auto entry = std::make_unique<PlayListEntry>();
    entry->fileName = fileName;
    entry->soundId = id;
    entry->priority = priority;
    entry->streamBytes = streamBytes;
    entry->ownsBuffers = ownsBuffers;
    entries_.push_back(std::move(entry));
    ++entryCount_;
    return 0;
}

i32 SoundPlayList::IndexOf(u16 id) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->soundId == id) return i32(i);
    }
    return kNone;
}

PlayListEntry* SoundPlayList::EntryOf(const SoundFkt* sound) {
    if (!sound) return nullptr;
    for (auto& entry : entries_) {
        if (entry->sound.get() == sound) return entry.get();
    }
    return nullptr;
}

const PlayListEntry* SoundPlayList::FindEntry(u16 id) const {
    const i32 index = LookUp(id);
    return index == kNone ? nullptr : entries_[index].get();
}

const PlayListEntry* SoundPlayList::CurrentEntry() const {
    return current_ == kNone ? nullptr : entries_[current_].get();
}

// Makes the sound on first use and again after Unload. Only the entry's fields go into the new
// object, so a volume set on an earlier one is not carried over.
SoundFkt* SoundPlayList::MakeSound(PlayListEntry& entry) {
    if (!entry.sound) {
        const u32 bytes = entry.streamBytes ? entry.streamBytes : kPlayListDefaultStreamBytes;
        auto sound = std::make_unique<AfcSound>(entry.soundId, kSoundType, entry.fileName.CStr(), bytes);
        sound->priority = entry.priority;
        sound->ownsBuffers = entry.ownsBuffers;
        entry.sound = std::move(sound);
    }
    return entry.sound.get();
}

void SoundPlayList::TakeNotification(PlayListEntry& entry) {
    SoundFkt* sound = entry.sound.get();
    // Saving a second time would record the list as the sound's own target, and Forward would then
    // address events back to the list.
    if (sound->notifyTarget == this) return;
    entry.savedTarget = sound->notifyTarget;
    entry.savedNotify = sound->notify;
    sound->SetNotifyTarget(this);
}

void SoundPlayList::ApplyVolume(SoundFkt* sound, i16 volume) const {
    // Scaled from the base volume, so repeated plays do not compound: 50 percent of a sound with
    // volume 80 gives 50 * 80 / 100 = 40.
    if (volume != -1) sound->currentVolume = i16(i32(volume) * sound->volume / 100);
}

i32 SoundPlayList::LookUp(u16 id) const {
    const i32 index = IndexOf(id);
    ReportSoundIdLookup(name_.c_str(), id, index != kNone);
    return index;
}

i16 SoundPlayList::PlaySound(u16 id, i16 volume) {
    current_ = LookUp(id);
    if (current_ == kNone) return kErrPlayListUnknown;
    return PlayCurrent(volume);
}

i16 SoundPlayList::AddAndPlaySound(const char* name, u16 id, i16 priority, i16 volume) {
    // For an id already listed, the name and priority are ignored. If adding fails, the index
    // below is kNone and PlayCurrent answers kErrPlayListNoCurrent.
    if (IndexOf(id) == kNone) AddEntry(name, id, priority, 0, 1);
    current_ = IndexOf(id);
    return PlayCurrent(volume);
}

i16 SoundPlayList::PlayAll(u8 playMode) {
    if (playMode == kSoundPlayInRandomOrder) {
        DebugPrintf("SoundPlayList play in random order not implemented yet!\n");
        return kErrPlayListUnknown;
    }
    if (playMode != kSoundPlayInOrder) return kErrPlayListUnknown;
    if (entryCount_ == 0) return kErrPlayListEmpty;
    // Set before PlayCurrent, which chooses between the lent channel and the manager by this mode.
    mode_ = kSoundPlayInOrder;
    current_ = 0;
    const i16 result = PlayCurrent(defaultVolume);
    // Without a channel of its own the list goes on playing its sounds singly.
    if (result != 0) mode_ = kSoundPlaySingle;
    return result;
}

i16 SoundPlayList::PlayCurrent(i16 volume) {
    if (current_ == kNone) return kErrPlayListNoCurrent;
    PlayListEntry& entry = *entries_[current_];
    SoundFkt* sound = MakeSound(entry);
    // This can unload another sound but not the one just made: an id found in the table evicts
    // nothing, and an id not found differs from the one evicted.
    NoteRecent(entry.soundId);
    TakeNotification(entry);
    const i16 effective = volume == -1 ? defaultVolume : volume;
    if (mode_ == kSoundPlayInOrder) return PlayInOrder(sound, effective);
    return PlaySingle(entry, effective);
}

i16 SoundPlayList::PlayInOrder(SoundFkt* sound, i16 volume) {
    // Reserved once and then kept for the whole ordered play. A PlaySound in this mode therefore
    // changes the sound on the same channel, and the order continues from that entry.
    if (!ownChannel_) {
        manager_->SetNotifyTarget(nullptr);
        if (!manager_->ReserveChannel(&ownChannel_, reservePriority)) return kErrPlayListNoChannel;
        ownChannel_->notifyEvent.target = this;
        ownChannel_->notify = 1;
    }
    PlayOnOwnChannel(sound, volume, false);
    return 0;
}

i16 SoundPlayList::PlaySingle(PlayListEntry& entry, i16 volume) {
    SoundFkt* sound = entry.sound.get();
    if (ownChannel_) {
        PlayOnOwnChannel(sound, volume, true);
    } else if (manager_->HasSound(sound) && manager_->IsSoundPlaying(entry.soundId)) {
        // Our own sound plays: it starts again from its start on the channel it has.
        manager_->StopSound(entry.soundId);
        ApplyVolume(sound, volume);
        manager_->PlaySoundById(entry.soundId);
    } else {
        // Whatever else holds the id (another list's sound) gives way, as the manager
        // does. A sound object is on one channel at a time: the fill reads it.
        manager_->ReleaseSoundObject(sound);
        ApplyVolume(sound, volume);
        manager_->PlaySound(sound, 0);
    }
    mode_ = kSoundPlaySingle;
    return 0;
}

void SoundPlayList::PlayOnOwnChannel(SoundFkt* sound, i16 volume, bool releaseFirst) {
    if (releaseFirst) ownChannel_->Release();
    if (ownChannel_->sound != sound) manager_->ReleaseSoundObject(sound);  // one channel at a time
    ownChannel_->SetSound(sound, 0);
    // After SetSound, which stops the channel: the fill thread no longer touches the sound.
    ApplyVolume(sound, volume);
    ownChannel_->PlaySound();
}

void SoundPlayList::NoteRecent(u16 id) {
    // With a capacity of 0 nothing is ever evicted, and sounds stay loaded until the list is
    // destroyed.
    if (recent_.empty()) return;
    size_t slot = size_t(std::find(recent_.begin(), recent_.end(), id) - recent_.begin());
    if (slot == recent_.size()) {
        slot = recent_.size() - 1;  // every slot's sound plays: the oldest goes
        // Searched from the oldest end for an empty slot or a sound that is no longer playing.
        // With {9, 5, 3} where only 5 is silent, 5 is unloaded and playing 8 gives {8, 9, 3}.
        for (size_t i = recent_.size(); i-- > 0;) {
            if (recent_[i] == 0 || !manager_->IsSoundPlaying(recent_[i])) {
                slot = i;
                break;
            }
        }
        if (recent_[slot] != 0) Unload(recent_[slot]);
    }
    // Only the entries ahead of the slot move back by one: playing 3 again with {7, 5, 3} gives
    // {3, 7, 5}. The ranges overlap, so the copy has to run from the back.
    std::copy_backward(recent_.begin(), recent_.begin() + slot, recent_.begin() + slot + 1);
    recent_[0] = id;
}

void SoundPlayList::Unload(u16 id) {
    const i32 index = IndexOf(id);
    // The id may have no loaded sound, in which case there is nothing to take off a channel.
    if (index == kNone || !entries_[index]->sound) return;
    manager_->ReleaseSoundObject(entries_[index]->sound.get());
    entries_[index]->sound.reset();  // made again on its next play
}

void SoundPlayList::GiveBackOwnChannel() {
    // The channel's own notification is cut first, so the release below does not report to the
    // list through it.
    ownChannel_->notifyEvent.target = nullptr;
    ownChannel_->notify = 0;
    // The list's last sound does not stay on a channel the list no longer drives.
    ownChannel_->Release();
    manager_->ReleaseChannel(ownChannel_);
    ownChannel_ = nullptr;
}

bool SoundPlayList::EntryPlays(const PlayListEntry& entry) {
    // Both tests are needed: the id may be playing for another list, so the manager must also hold
    // this very object.
    return manager_->HasSound(entry.sound.get()) && manager_->IsSoundPlaying(entry.soundId);
}

void SoundPlayList::Stop() {
    // Nothing here resets the mode or the current entry, and the channel stays lent to the list.
    if (mode_ == kSoundPlayInOrder && ownChannel_) {
        ownChannel_->Stop();
        return;
    }
    if (current_ == kNone) {
        DebugPrintf("Invalid call to Stop() in SoundPlayList.\n");
        return;
    }
    const PlayListEntry& entry = *entries_[current_];
    if (EntryPlays(entry)) manager_->StopSound(entry.soundId);
}

void SoundPlayList::StopSound(u16 id) {
    if (mode_ == kSoundPlayInOrder && ownChannel_) {
        // Only the sound now on the lent channel can be stopped in this mode; any other id is
        // ignored.
        if (ownChannel_->sound && ownChannel_->sound->soundId == id) ownChannel_->Stop();
        return;
    }
    const PlayListEntry* entry = FindEntry(id);
    if (entry && manager_->HasSound(entry->sound.get())) manager_->StopSound(id);
}

void SoundPlayList::Forward(const PlayListEntry& entry, const Event& event) {
    if (!entry.savedNotify) return;
    // A copy is readdressed, because HandleEvent goes on reading the original.
    Event copy = event;
    copy.target = entry.savedTarget;
    SendSoundEventNow(copy, entry.savedTarget);
}

bool SoundPlayList::HandleEvent(Event* event) {
    SoundFkt* sound = static_cast<SoundFkt*>(event->DataPointer());
    PlayListEntry* entry = EntryOf(sound);
    // Until an entry matches, the pointer is only compared and not followed, so an event with
    // foreign data is declined here.
    if (!entry) return false;
    // Swallowed before Forward, so the saved target does not hear of it.
    if (event->type == kChannelReleasedEvent) return true;
    Forward(*entry, *event);
    if (event->type != kSoundDoneEvent) return false;
    // Other events of this type, such as marks, have been forwarded and need nothing more.
    if (event->ParamI32() != kEndParam) return true;
    if (sendEndEvent) {
        // The template keeps its target and type, and only the copy carries this sound's id and
        // pointer.
        Event end = endEvent;
        end.SetParam(u32(entry->soundId));
        end.SetDataPointer(sound);
        SendSoundEventNow(end, end.target);
    }
    switch (mode_) {
        case kSoundPlaySingle:
            // A receiver of the events sent above may have started the sound again, and then it
            // must stay on its channel.
            if (manager_->IsSoundPlaying(entry->soundId)) return true;
            manager_->ReleaseSoundObject(sound);  // the sound stays in its entry
            return false;
        case kSoundPlayInOrder:
            PlayNextInOrder(sound);
            return true;
        default:
            DebugPrintf("SoundPlayList kSoundPlayInRandomOrder not implemented yet!\n");
            return true;
    }
}

void SoundPlayList::PlayNextInOrder(const SoundFkt* finished) {
    // Only the end of the sound on the list's channel moves the play on: a list sound
    // still ending elsewhere, or one just replaced there, would skip an entry.
    if (!ownChannel_ || ownChannel_->sound != finished) {
        DebugPrintf("Something is astrey in stringing the songs together in order.\n");
        return;
    }
    // With 3 entries and repeatCount 1 the index runs 0, 1, 2, 0, 1, 2 and the play ends: the
    // first wrap lowers the count to 0, and the second finds it there. A negative count is never
    // lowered, so the rounds go on.
    if (++current_ >= i32(entries_.size())) {
        if (repeatCount == 0) {
            current_ = kNone;
            GiveBackOwnChannel();
            mode_ = kSoundPlaySingle;
            return;
        }
        current_ = 0;
        if (repeatCount > 0) --repeatCount;
    }
    PlayListEntry& next = *entries_[current_];
    // Entries reached this way are not noted as recent, so the table does not evict them unless
    // they are also played through PlayCurrent.
    SoundFkt* sound = MakeSound(next);
    TakeNotification(next);
    // The -1 leaves the sound at the current volume it already has; defaultVolume is applied only
    // in PlayCurrent.
    PlayOnOwnChannel(sound, -1, true);
}
