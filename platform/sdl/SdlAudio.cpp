/*
 * Feeds one SDL audio device from a software mixer. Secondary buffers add themselves to the mixer
 * when built and take themselves out when destroyed, while the primary buffer only starts and
 * stops the output as a whole. SDL pulls the data: its callback hands the raw stream to the mixer
 * to fill. SDL opens a device paused, so nothing is heard before the primary buffer's Play.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include "platform/AudioMixer.h"

namespace platform {

namespace {

constexpr Uint16 kCallbackFrames = 512;  // about 23 ms at 22050 Hz

// The open output; the device, its primary buffer and every secondary buffer share it,
// so it closes only when the last of them is gone.
class SdlOutput {
  public:
    // If SDL refuses the device, the half-built output is dropped and its destructor undoes
    // SDL_InitSubSystem. When that first call itself fails, no object exists yet and nothing is
    // undone.
    static std::shared_ptr<SdlOutput> Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
        auto output = std::shared_ptr<SdlOutput>(new SdlOutput());
        const AudioFormat format = PrimaryAudioFormat();
        SDL_AudioSpec want{};
        want.freq = int(format.sampleRate);
        want.format = AUDIO_S16SYS;
        want.channels = Uint8(format.channels);
        want.samples = kCallbackFrames;
        want.callback = &SdlOutput::Callback;
        // SDL keeps this raw pointer. It stays valid because the destructor closes the device
        // before the mixer and the object go away.
        want.userdata = output.get();
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware wants.
        output->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (output->id_ == 0) return nullptr;
        return output;
    }
    ~SdlOutput() {
        if (id_ != 0) SDL_CloseAudioDevice(id_);  // waits for a callback in progress
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // The lock keeps the callback from running while the mixer's set of buffers changes.
    void Add(MixerBuffer* buffer) {
        SDL_LockAudioDevice(id_);
        mixer_.Add(buffer);
        SDL_UnlockAudioDevice(id_);
    }
    void Remove(MixerBuffer* buffer) {
        SDL_LockAudioDevice(id_);
        mixer_.Remove(buffer);
        SDL_UnlockAudioDevice(id_);
    }
    void SetRunning(bool running) {
        mixer_.SetRunning(running);
        SDL_PauseAudioDevice(id_, running ? 0 : 1);
    }

  private:
    SdlOutput() : mixer_(PrimaryAudioFormat().sampleRate, kCallbackFrames) {}
    // SDL gives the length in bytes. A frame of two 16-bit channels takes 4 bytes, so 2048 bytes
    // ask for 512 frames; the divisor holds only while the primary format is stereo.
    static void Callback(void* user, Uint8* stream, int length) {
        auto* self = static_cast<SdlOutput*>(user);
        self->mixer_.Mix(reinterpret_cast<std::int16_t*>(stream), std::uint32_t(length) / 4);
    }

    SDL_AudioDeviceID id_ = 0;
    AudioMixer mixer_;
};

class SdlAudioBuffer : public MixerBuffer {
  public:
    SdlAudioBuffer(std::shared_ptr<SdlOutput> output, const AudioFormat& format, std::uint32_t bytes)
        : MixerBuffer(format, bytes), output_(std::move(output)) {
        output_->Add(this);
    }
    // Runs before the MixerBuffer base is destroyed, so the callback can no longer reach this
    // buffer when the base goes. output_ is released after this body and may then close the
    // device.
    ~SdlAudioBuffer() override { output_->Remove(this); }

  private:
    std::shared_ptr<SdlOutput> output_;
};

class SdlPrimaryBuffer : public AudioPrimaryBuffer {
  public:
    explicit SdlPrimaryBuffer(std::shared_ptr<SdlOutput> output) : output_(std::move(output)) {}
    // Dropping the primary buffer pauses the device, which silences the secondary buffers as well.
    ~SdlPrimaryBuffer() override { output_->SetRunning(false); }
    // The output's format is fixed; SDL converts it to the hardware's.
    AudioResult SetFormat(const AudioFormat& format) override {
        return format == PrimaryAudioFormat() ? AudioResult::kOk : AudioResult::kInvalidParam;
    }
    AudioResult Play() override {
        output_->SetRunning(true);
        return AudioResult::kOk;
    }
    AudioResult Stop() override {
        output_->SetRunning(false);
        return AudioResult::kOk;
    }

  private:
    std::shared_ptr<SdlOutput> output_;
};

class SdlAudioDevice : public AudioDevice {
  public:
    explicit SdlAudioDevice(std::shared_ptr<SdlOutput> output) : output_(std::move(output)) {}
    AudioCaps GetCaps() const override { return AudioCaps{true, true}; }
    std::unique_ptr<AudioPrimaryBuffer> CreatePrimaryBuffer() override {
        return std::make_unique<SdlPrimaryBuffer>(output_);
    }
    std::unique_ptr<AudioBuffer> CreateBuffer(const AudioFormat& format, std::uint32_t bytes) override {
        if (!MixerBuffer::Accepts(format, bytes)) return nullptr;
        return std::make_unique<SdlAudioBuffer>(output_, format, bytes);
    }

  private:
    std::shared_ptr<SdlOutput> output_;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice() {
    std::shared_ptr<SdlOutput> output = SdlOutput::Open();
    if (!output) return nullptr;
    return std::make_unique<SdlAudioDevice>(std::move(output));
}

}  // namespace platform
