/*
 * Turns key presses, mouse input and recorded events into sounding notes and chords. KeyDown and
 * KeyUp translate keys and check whether the keyboard is open; the recorder's playback skips them
 * and calls NoteDown, ChordDown and their counterparts directly. These keep heldKey and heldChord,
 * where -1 means none, and pass each change on to the screen and the recorder. Two things finish
 * later through HandleEvent: a short note's end, by timer, and a faded jam loop's release, by the
 * sound's notice. Sounds must leave their channels before they are deleted.
 */
#include "game/music/model/MusicKeyboard.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/KeyMap.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "engine/sound/AIFFSoundFkt.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/music/model/MusicHost.h"
#include "game/music/model/MusicInstruments.h"
#include "game/music/model/MusicRecording.h"
#include "game/music/model/MusicStaff.h"

namespace {

constexpr u32 kSoundType = FourCC("SOUN");
constexpr u32 kNoteStreamBytes = 100000;
constexpr u32 kChordStreamBytes = 44100;
constexpr u32 kJamStreamBytes = 600000;
constexpr i16 kSampleVolume = 50;
constexpr i16 kFullVolume = 100;
constexpr i16 kCentrePan = 0;
constexpr double kJamFadeSeconds = 0.2;
// The one notice parameter JamNotice acts on; it ignores notices with other values.
constexpr i32 kFadeEndParam = -3;

// The numeric pad's keys as they are released: pad 0 is 96, pad 1 to 9 are 97 to 105.
constexpr u16 kPadZeroKey = 96;
constexpr u16 kPadNineKey = 105;

// The band-room sequences of the jam and of the settling afterwards.
constexpr i16 kBandJams = 9;
// StartJam asks for the lower "starts" numbers and tests for the higher dancing ones, so 8 is
// requested for the band while 9 means it is already jamming.
constexpr i16 kBandStartsJam = 8;
constexpr i16 kBandReady = 4;
constexpr i16 kTipDances = 6;
constexpr i16 kTipStartsDance = 5;
constexpr i16 kTipRests = 2;
constexpr i16 kSkivDances = 7;
constexpr i16 kSkivStartsDance = 6;
constexpr i16 kSkivGetsUp = 5;
constexpr i16 kSkivRests = 1;

// Both name lists follow the chord numbers 0 to 5 (C, F, G, Am, Dm, Em), as the chord indexes them
// directly.
constexpr const char* kChordNames[kChordCount] = {"MU_CMaj.aif", "MU_FMaj.aif", "MU_GMaj.aif",
                                                  "MU_AMin.aif", "MU_DMin.aif", "MU_EMin.aif"};
constexpr const char* kJamNames[kChordCount] = {"MU_Jam1C.aif", "MU_Jam1F.aif", "MU_Jam1G.aif",
                                                "MU_Jam1A.aif", "MU_Jam1D.aif", "MU_Jam1E.aif"};

void LoopForEver(SoundFkt* sound) {
    sound->looping = 1;
    sound->loopCount = -1;
}

// The caller owns the returned sound; this class deletes its own through DeleteSounds.
SoundFkt* OpenSample(u16 id, const char* name, u32 streamBytes) {
    SoundFkt* sound = new AIFFSoundFkt(id, kSoundType, name, streamBytes);
    sound->Open();
    return sound;
}

// The pad key's note, or -1 for any other key.
i16 PadNote(u16 key) {
    // Pad 1 (97) gives note 0 and pad 9 (105) gives note 8; pad 0 comes after them as C2.
    if (key < kPadZeroKey || key > kPadNineKey) return -1;
    return key == kPadZeroKey ? i16(kNoteC2) : i16(key - kPadZeroKey - 1);
}

// Note commands run from 10 to 19 and chord commands from 20 to 25. The ranges touch, so an
// eleventh note would collide with the first chord.
bool IsNoteCommand(u16 command) { return command >= kNoteKeyCommand && command < kNoteKeyCommand + kNoteCount; }
bool IsChordCommand(u16 command) { return command >= kChordKeyCommand && command < kChordKeyCommand + kChordCount; }

}  // namespace

SoundChannelManager* MusicSounds() { return gApplication ? gApplication->soundChannels : nullptr; }

MusicKeyboard::MusicKeyboard(MusicHost& host, const KeyMap* keys) : host_(host), keys_(keys) {}

MusicKeyboard::~MusicKeyboard() {
    // The screen may be going too: the sounds go without a word to it.
    DeleteAllSounds();
    // Catches events still queued with this object as their source, which would otherwise reach
    // the handler after it is gone.
    if (gApplication && gApplication->timerQueue) gApplication->timerQueue->CancelEventsFrom(this);
}

void MusicKeyboard::LoadChordSounds() {
    // Emptying the slots first lets this be called again without losing the sounds of an earlier
    // call.
    DeleteSounds(chordSounds, kChordCount);
    DeleteSounds(jamSounds, kChordCount);
    for (i16 c = 0; c < kChordCount; ++c) {
        chordSounds[c] = OpenSample(u16(kChordSoundId + c), kChordNames[c], kChordStreamBytes);
        LoopForEver(chordSounds[c]);
        chordSounds[c]->SetVolumeKeepingRatio(kSampleVolume);

        jamSounds[c] = OpenSample(u16(kJamSoundId + c), kJamNames[c], kJamStreamBytes);
        LoopForEver(jamSounds[c]);
        // The end of a fade is reported to the screen's handler, which passes it back to
        // HandleEvent; without this a silent jam loop would keep its channel.
        jamSounds[c]->SetNotifyTarget(host_.Handler());
        jamSounds[c]->doneType = kJamNoticeEvent;
    }
}

void MusicKeyboard::LoadInstrument() {
    App* app = TheApp();
    u8 bytes[2];
    i16 number = kPianoInstrument;
    // Get returns 0 on success; on failure the piano chosen above stands. The number is stored as
    // two little-endian bytes, as SetInstrument writes it.
    if (app && app->playerFile && app->playerFile->Get(kInstrumentKey, bytes, sizeof bytes) == 0) {
        number = i16(LoadLE16(bytes));
    }
    SetInstrument(number);
}

void MusicKeyboard::ReleaseSounds() {
    // Both releases come before the deletion because they use the sounds and tell the screen to
    // show the pictures again, which DeleteAllSounds does not. False leaves the band's sequences
    // alone.
    ChordUp(false);
    NoteUp(true);
    DeleteAllSounds();
    // No instrument has its notes now: choosing one again makes them.
    instrument = -1;
}

void MusicKeyboard::DeleteAllSounds() {
    DeleteSounds(chordSounds, kChordCount);
    DeleteSounds(jamSounds, kChordCount);
    DeleteNoteSounds();
    heldKey = -1;
    heldChord = -1;
    CancelNoteOff();
}

void MusicKeyboard::DeleteSounds(SoundFkt** sounds, i16 count) {
    SoundChannelManager* channels = MusicSounds();
    for (i16 i = 0; i < count; ++i) {
        // A sound still on a channel would be read there after it is gone.
        if (channels) channels->ReleaseSoundObject(sounds[i]);
        // The slot is cleared after the deletion, so a second call finds nothing left to delete.
        delete sounds[i];
        sounds[i] = nullptr;
    }
}

void MusicKeyboard::DeleteNoteSounds() { DeleteSounds(noteSounds, kNoteCount); }

void MusicKeyboard::RecordEvent(u8 kind, u8 value) {
    if (recorder_) recorder_->RecordEvent(kind, value);
}

void MusicKeyboard::NoteDown(i16 note) {
    // A new note cuts the old one off at once, while -1 lets it ring for its minimum time. A
    // number that is no note still ends the old one before the return below.
    NoteUp(note != -1);
    if (!IsMusicNote(note)) return;
    host_.CommitIntroFlags();
    heldKey = note;
    host_.ShowKeyPicture(note, false);
    if (SoundChannelManager* channels = MusicSounds()) channels->PlaySound(noteSounds[note], 0);
    MusicStaff* staff = host_.Staff();
    if (staff && !host_.RequestLoaded()) staff->AddPlayed(note);
    host_.RefreshStage();
    // Recording comes after the note is held and sounding: if this event fills the recording, the
    // recorder calls NoteUp from inside this call.
    RecordEvent(kRecordedNoteOn, u8(note));
    RememberPlayed(note);
    lastNoteTime = GetSeconds();
    feedbackGiven = 0;
    // The check comes last so that it sees this note in playedNotes and on the staff.
    host_.CheckSolved();
}

void MusicKeyboard::RememberPlayed(i16 note) {
    // The newest note sits at index 0 and the oldest drops off the end. The ranges overlap and
    // move up by one, so the copy must run from the back.
    std::copy_backward(playedNotes, playedNotes + kMaxPlayedNotes - 1, playedNotes + kMaxPlayedNotes);
    playedNotes[0] = note;
    playedCount = i16(std::min<i32>(playedCount + 1, kMaxPlayedNotes));
}

void MusicKeyboard::NoteUp(bool forced) {
    if (heldKey == -1) return;
    host_.ShowKeyPicture(heldKey, true);
    const double elapsed = GetSeconds() - lastNoteTime;
    const double minimum = MinimumSoundingTime(instrument);
    // A piano key let go after 0.03 s gets a timer for the other 0.07 s. Until it fires heldKey
    // stays set, though the key picture is already back, and the note-off is recorded only when
    // the sound really ends.
    if (forced || elapsed >= minimum) {
        ReleaseHeldKey();
        RecordEvent(kRecordedNoteOff, 0);
    } else {
        PostNoteOff(minimum - elapsed);
    }
}

void MusicKeyboard::ReleaseHeldKey() {
    // heldKey must be a real note here, since it is used as an index; NoteUp has already turned -1
    // away.
    if (SoundChannelManager* channels = MusicSounds()) channels->ReleaseSoundObject(noteSounds[heldKey]);
    heldKey = -1;
    CancelNoteOff();
}

void MusicKeyboard::PostNoteOff(double delay) {
    // One timer at a time: a second key-up while the note rings on restarts it.
    CancelNoteOff();
    if (!gApplication || !gApplication->timerQueue) return;
    // The event carries the note, so HandleEvent can tell a late timer from one for the note now
    // held.
    const Event off = MakeEvent(nullptr, this, kNoteOffEvent, heldKey);
    noteTimerId = gApplication->timerQueue->PostEvent(delay, 1, &off, host_.Handler());
}

void MusicKeyboard::CancelNoteOff() {
    // An id of 0 stands for no timer pending.
    if (noteTimerId != 0 && gApplication && gApplication->timerQueue)
        gApplication->timerQueue->CancelEvent(noteTimerId);
    noteTimerId = 0;
}

void MusicKeyboard::ChordDown(i16 chord) {
    // Going straight from one chord to another does not settle the band, so the characters go on
    // dancing; only -1 settles them.
    ChordUp(chord == -1);
    if (!IsMusicChord(chord)) return;
    heldChord = chord;
    host_.ShowChordPicture(chord, false);
    if (MusicStaff* staff = host_.Staff()) staff->SetChord(chord);
    // Free play uses the long jam loops and sets the characters moving; the other sub-screens
    // sound the plain chord sample.
    if (host_.Mode() != kMusicFreePlay) {
        if (SoundChannelManager* channels = MusicSounds()) channels->PlaySound(chordSounds[chord], 0);
    } else {
        StartJam(chord);
    }
    RecordEvent(kRecordedChordOn, u8(chord));
}

void MusicKeyboard::StartJam(i16 chord) {
    // A character already dancing is left alone, so changing chords does not restart its sequence.
    if (host_.RequestedSequence(BandRoomActor::kBand) != kBandJams)
        host_.SetSequence(BandRoomActor::kBand, kBandStartsJam);
    if (host_.RequestedSequence(BandRoomActor::kTip) != kTipDances)
        host_.SetSequence(BandRoomActor::kTip, kTipStartsDance);
    if (host_.RequestedSequence(BandRoomActor::kSkiv) != kSkivDances) {
        host_.SetSequence(BandRoomActor::kSkiv, kSkivStartsDance);
    }
    SoundChannelManager* channels = MusicSounds();
    SoundFkt* jam = jamSounds[chord];
    if (!channels || !jam) return;
    // Off a channel the fill cannot be reading it; on one, the fade below starts the
    // stopped channel from silence itself.
    if (!channels->HasSound(jam)) jam->currentVolume = 0;
    if (channels->AddSound(jam, 0)) channels->FadeSound(jam->soundId, kFullVolume, kCentrePan, kJamFadeSeconds);
}

void MusicKeyboard::ChordUp(bool settle) {
    if (heldChord == -1) return;
    const i16 chord = heldChord;
    host_.ShowChordPicture(chord, true);
    if (MusicStaff* staff = host_.Staff()) staff->SetChord(kNoChord);
    if (SoundChannelManager* channels = MusicSounds()) {
        // Both possible sounds of the chord are ended without asking for the mode. The sample
        // stops at once; the jam loop fades for 0.2 s and is released by JamNotice.
        channels->ReleaseSoundObject(chordSounds[chord]);
        channels->FadeSound(u16(kJamSoundId + chord), 0, kCentrePan, kJamFadeSeconds);
    }
    // Cleared before the event is recorded: if that fills the recording, the recorder calls
    // ChordUp again, which then returns at once.
    heldChord = -1;
    if (settle && !host_.RequestLoaded()) SettleBand();
    RecordEvent(kRecordedChordOff, 0);
}

void MusicKeyboard::SettleBand() {
    // Numbers of 4 and above go back to 4, so 9 becomes 4 while 3 stays as it is.
    if (host_.RequestedSequence(BandRoomActor::kBand) >= kBandReady)
        host_.SetSequence(BandRoomActor::kBand, kBandReady);
    const i16 skiv = host_.RequestedSequence(BandRoomActor::kSkiv);
    if (skiv == kSkivDances || skiv == kSkivStartsDance) host_.SetSequence(BandRoomActor::kSkiv, kSkivRests);
    // The tip rests if it was dancing or if the Skiv is at sequence 5, which the step above leaves
    // untouched.
    if (host_.RequestedSequence(BandRoomActor::kTip) == kTipDances ||
        host_.RequestedSequence(BandRoomActor::kSkiv) == kSkivGetsUp) {
        host_.SetSequence(BandRoomActor::kTip, kTipRests);
    }
}

void MusicKeyboard::SetInstrument(i16 number) {
    if (number == instrument) return;
    // The held note must end while the old samples still exist, because releasing it uses
    // noteSounds.
    NoteUp(true);
    instrument = number;
    DeleteNoteSounds();
    MakeNoteSounds();
    host_.ShowInstrument(number);
    if (App* app = TheApp(); app && app->playerFile) {
        u8 bytes[2];
        StoreLE16(bytes, u16(number));
        app->playerFile->Put(kInstrumentKey, bytes, sizeof bytes);
    }
    RecordEvent(kRecordedInstrument, u8(number));
}

void MusicKeyboard::MakeNoteSounds() {
    const InstrumentInfo* info = FindInstrument(instrument);
    for (i16 n = 0; n < kNoteCount; ++n) {
        // The note index serves as the sound's id. The slots must be empty on entry, as the old
        // pointers are overwritten.
        noteSounds[n] = OpenSample(u16(n), InstrumentSampleName(instrument, n).CStr(), kNoteStreamBytes);
        noteSounds[n]->SetVolumeKeepingRatio(kSampleVolume);
        if (info && info->loops) LoopForEver(noteSounds[n]);
    }
}

void MusicKeyboard::SelectNextInstrument() { SetInstrument(NextInstrument(instrument)); }

bool MusicKeyboard::KeysOpen() {
    if (!host_.InputEnabled() || host_.Busy()) return false;
    // This shuts out only the player's keys; playback calls NoteDown and ChordDown without coming
    // through here.
    if (recorder_ && recorder_->playingBack) return false;
    const MusicMode mode = host_.Mode();
    return mode == kMusicScale || mode == kMusicFreePlay || mode == kMusicSing;
}

bool MusicKeyboard::KeyDown(u16 key, u32 modifiers) {
    if (!KeysOpen()) return false;
    // Without a key map the command is 0, which matches no note or chord.
    const u16 command = keys_ ? keys_->Lookup(key, modifiers) : 0;
    if (IsNoteCommand(command)) {
        // Command 14 gives note 4.
        const i16 note = i16(command - kNoteKeyCommand);
        // The key's auto-repeat plays nothing more.
        if (note == heldKey && keyKeyboardHeld) return true;
        keyKeyboardHeld = 1;
        NoteDown(note);
        host_.RefreshStage();
        return true;
    }
    if (command == kStopChordCommand) {
        ChordUp(true);
        return true;
    }
    if (IsChordCommand(command)) {
        const i16 chord = i16(command - kChordKeyCommand);
        // Pressing the sounding chord's key again turns it off.
        if (chord == heldChord) {
            ChordUp(true);
        } else {
            ChordDown(chord);
        }
        return true;
    }
    return false;
}

bool MusicKeyboard::KeyUp(u16 key, u32 modifiers) {
    // KeysOpen is not asked here, so a key held while the keyboard closes can still end its note.
    const u16 command = keys_ ? keys_->Lookup(key, modifiers) : 0;
    i16 note = -1;
    if (IsNoteCommand(command)) {
        note = i16(command - kNoteKeyCommand);
    } else {
        // A pad key that the map gives no note command on release is recognised by its key code
        // instead.
        note = PadNote(key);
        if (note == -1) return false;
    }
    // Only the sounding note's key ends it: press A, then B, and letting go of A leaves B playing.
    if (note == heldKey) {
        NoteUp(false);
        host_.RefreshStage();
        // The note may still be ringing on a timer; clearing this lets a quick second press strike
        // it again instead of passing for auto-repeat.
        keyKeyboardHeld = 0;
    }
    return true;
}

bool MusicKeyboard::HandleEvent(const Event& event) {
    if (event.type == kNoteOffEvent) {
        // The timer has fired, so its id is forgotten before NoteUp could try to cancel it.
        noteTimerId = 0;
        if (event.ParamI32() == heldKey) NoteUp(true);
        return true;
    }
    if (event.type == kJamNoticeEvent) {
        JamNotice(event);
        return true;
    }
    return false;
}

void MusicKeyboard::JamNotice(const Event& event) {
    if (event.ParamI32() != kFadeEndParam) return;
    SoundChannelManager* channels = MusicSounds();
    // Only a jam loop of this keyboard, and only while a channel still holds it.
    SoundFkt* const* jam = std::find(jamSounds, jamSounds + kChordCount, event.source);
    if (!channels || jam == jamSounds + kChordCount || !channels->HasSound(*jam)) return;
    // The fade-in ends with a notice too, but at volume 100, so only a loop that has faded to
    // nothing is released.
    if (channels->GetSoundVolume((*jam)->soundId) == 0) channels->ReleaseSoundObject(*jam);
}
