#pragma once
// The headless sound output: devices, a primary buffer and secondary buffers over the
// software mixer, with nothing playing on its own. The test moves the output on by a
// number of frames; what each buffer played (its bytes, in playing order) and what the
// mix gave are recorded. Mix may run on another thread than the buffers' users.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Audio.h"

namespace platform {

class HeadlessAudio {
  public:
    HeadlessAudio();
    ~HeadlessAudio();
    HeadlessAudio(const HeadlessAudio&) = delete;
    HeadlessAudio& operator=(const HeadlessAudio&) = delete;

    // Null while device creation is set to fail.
    std::unique_ptr<AudioDevice> CreateDevice();
    void SetDeviceFails(bool fails);
    void SetCaps(const AudioCaps& caps);  // for devices made afterwards

    int LiveDevices() const;
    int LivePrimaryBuffers() const;
    bool PrimaryPlaying() const;
    AudioFormat PrimaryFormat() const;
    int LiveBuffers() const;

    // Output frames at the primary rate.
    void Mix(std::uint32_t frames);
    // Interleaved left/right samples mixed since the last ClearCapture.
    std::vector<std::int16_t> Output() const;
    // On by default. Off, Mix still plays every buffer on but keeps neither the mix nor
    // what each buffer played: a long run (the whole program's tour) would otherwise
    // hold every sample it ever made. Turning it off clears what was kept.
    void SetCapture(bool capture);

    struct BufferRecord {
        AudioFormat format;
        std::uint32_t bytes = 0;
        bool alive = false;
        std::vector<std::uint8_t> played;  // since the last ClearCapture
    };
    // Every secondary buffer made, in order of creation.
    std::size_t BufferCount() const;
    BufferRecord Buffer(std::size_t index) const;
    void ClearCapture();

    // Every live buffer answers kBufferLost to Lock until restored; with restore set
    // to fail, Restore answers kFailed.
    void LoseBuffers();
    void SetRestoreFails(bool fails);

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
