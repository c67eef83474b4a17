#pragma once
// The music screen as the keyboard and the recorder see it, faked: its state is set by
// the test, every call is logged with the time of the clock, and the timed events it
// receives go back to the keyboard and the recorder as the screen's dispatcher does.
#include <string>
#include <vector>

#include "engine/core/EventHandler.h"
#include "engine/core/SystemUtil.h"
#include "game/music/model/MusicHost.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicRecording.h"
#include "game/music/model/MusicStaff.h"

class FakeMusicHost : public EventHandler, public MusicHost {
  public:
    struct Call {
        std::string what;
        i32 value = 0;
        double time = 0;
    };

    FakeMusicHost() : EventHandler(false, false, false, 0, 0), staff(Rect{0, 170, 400, 300}, 1000) {}

    void Attach(MusicKeyboard* k, MusicRecording* r) {
        keyboard = k;
        recording = r;
    }

    bool HandleEvent(Event* e) override {
        received.push_back(e->type);
        if (keyboard && keyboard->HandleEvent(*e)) return true;
        return recording && recording->HandleEvent(*e);
    }

    EventHandler* Handler() override { return this; }
    void ShowKeyPicture(i16 note, bool shown) override { Log(shown ? "key shown" : "key hidden", note); }
    void ShowChordPicture(i16 chord, bool shown) override { Log(shown ? "chord shown" : "chord hidden", chord); }
    MusicStaff* Staff() override { return &staff; }
    void RefreshStage() override { ++refreshes; }
    void CommitIntroFlags() override { ++introCommits; }
    void CheckSolved() override { ++solvedChecks; }
    bool RequestLoaded() override { return requestLoaded; }
    MusicMode Mode() override { return mode; }
    bool InputEnabled() override { return inputEnabled; }
    bool Busy() override { return busy; }
    i16 RequestedSequence(BandRoomActor actor) override { return sequences[int(actor)]; }
    void SetSequence(BandRoomActor actor, i16 sequence) override {
        sequences[int(actor)] = sequence;
        Log(actor == BandRoomActor::kBand ? "band" : actor == BandRoomActor::kTip ? "tip" : "skiv", sequence);
    }
    void ShowInstrument(i16 number) override { Log("instrument", number); }
    void PlayButtonClick() override { Log("click", 3022); }
    void LightTransport(TransportButton button, bool lit) override {
        Log(button == TransportButton::kPlay ? "play lit" : "rec lit", lit);
    }
    void WaitForPlaybackCue() override { Log("cue wait", 3060); }
    void CancelMouse() override { Log("cancel mouse", 0); }
    void ShowMessage(u16 stringIndex) override { Log("message", stringIndex); }

    // The calls of that name, in order.
    std::vector<Call> Calls(const std::string& what) const {
        std::vector<Call> found;
        for (const Call& c : calls) {
            if (c.what == what) found.push_back(c);
        }
        return found;
    }
    std::vector<i32> Values(const std::string& what) const {
        std::vector<i32> values;
        for (const Call& c : Calls(what)) values.push_back(c.value);
        return values;
    }

    MusicStaff staff;
    MusicMode mode = kMusicScale;
    bool inputEnabled = true;
    bool busy = false;
    bool requestLoaded = false;
    // Band, tip, Skiv: what the screen would report as last asked of them.
    i16 sequences[3] = {4, 0, 0};
    int refreshes = 0;
    int introCommits = 0;
    int solvedChecks = 0;
    std::vector<Call> calls;
    std::vector<u32> received;
    bool logging = true;  // off, nothing is written down (benchmarks)

  private:
    void Log(const char* what, i32 value) {
        if (logging) calls.push_back({what, value, GetSeconds()});
    }

    MusicKeyboard* keyboard = nullptr;
    MusicRecording* recording = nullptr;
};
