/*
 * Plays sound without hardware: time passes only when Mix is called, and the mixed samples and the
 * bytes each buffer played are kept for reading back. HeadlessAudio, its devices and their buffers
 * share one State, whose mutex guards the records, the mixer and the failure switches. Buffers
 * enter the mixer when constructed and leave it when destroyed. Starting or stopping a primary
 * buffer sets whether the mixer runs.
 */
#include "platform/headless/HeadlessAudio.h"

#include <mutex>

#include "platform/AudioMixer.h"

namespace platform {

namespace {
constexpr std::uint32_t kMaxPassFrames = 4096;
}

class HeadlessAudioBuffer;

// Held through shared_ptr by HeadlessAudio and by each device and buffer, so a buffer may outlive
// the object that made it and still unregister itself.
struct HeadlessAudio::State {
    mutable std::mutex mutex;  // buffer list, records and mixing
    AudioMixer mixer{PrimaryAudioFormat().sampleRate, kMaxPassFrames};
    AudioCaps caps;
    bool deviceFails = false;
    bool restoreFails = false;
    int devices = 0;
    int primaries = 0;
    bool primaryPlaying = false;
    AudioFormat primaryFormat;
    // Only ever grows, so an index into it stays valid after its buffer is destroyed.
    std::vector<BufferRecord> records;
    // Not owned; each buffer adds itself on construction and takes itself out on destruction.
    std::vector<HeadlessAudioBuffer*> live;
    std::vector<std::int16_t> output;
    bool capture = true;
    std::vector<std::int16_t> scratch;  // the mix while nothing is captured
};

class HeadlessAudioBuffer : public MixerBuffer {
  public:
    HeadlessAudioBuffer(std::shared_ptr<HeadlessAudio::State> state, const AudioFormat& format, std::uint32_t bytes)
        : MixerBuffer(format, bytes), state_(std::move(state)) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Taken before the push, so it is the index of the new entry: 0 for the first buffer, 1
        // for the second.
        record_ = state_->records.size();
        state_->records.push_back({format, bytes, true, {}});
        state_->live.push_back(this);
        state_->mixer.Add(this);
    }
    ~HeadlessAudioBuffer() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Leaves the mixer under the mutex that Mix holds, so no pass is reading the buffer when
        // the base class frees its memory.
        state_->mixer.Remove(this);
        std::erase(state_->live, this);
        state_->records[record_].alive = false;
    }
    AudioResult Restore() override {
        bool fails;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            // The switch is copied out so that the base Restore runs without the state's mutex.
            fails = state_->restoreFails;
        }
        return fails ? AudioResult::kFailed : MixerBuffer::Restore();
    }

  protected:
    // Called from Mix with the state's mutex held.
    void OnPlayed(const std::uint8_t* bytes, std::uint32_t count) override {
        // Reads the state without locking: std::mutex is not recursive, and Mix already holds it.
        if (!state_->capture) return;
        auto& played = state_->records[record_].played;
        played.insert(played.end(), bytes, bytes + count);
    }

  private:
    std::shared_ptr<HeadlessAudio::State> state_;
    std::size_t record_ = 0;
};

namespace {

class HeadlessPrimaryBuffer : public AudioPrimaryBuffer {
  public:
    explicit HeadlessPrimaryBuffer(std::shared_ptr<HeadlessAudio::State> state) : state_(std::move(state)) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        ++state_->primaries;
    }
    ~HeadlessPrimaryBuffer() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        --state_->primaries;
        // Only a primary that is itself playing stops the mixer here, so destroying an idle one
        // leaves another's playback running.
        if (playing_) SetPlaying(false);
    }
    AudioResult SetFormat(const AudioFormat& format) override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->primaryFormat = format;
        return AudioResult::kOk;
    }
    AudioResult Play() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        playing_ = true;
        SetPlaying(true);
        return AudioResult::kOk;
    }
    AudioResult Stop() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        playing_ = false;
        SetPlaying(false);
        return AudioResult::kOk;
    }

  private:
    // The caller holds the mutex. The flag and the mixer change together, so PrimaryPlaying agrees
    // with what the mixer was last told.
    void SetPlaying(bool playing) {
        state_->primaryPlaying = playing;
        state_->mixer.SetRunning(playing);
    }
    std::shared_ptr<HeadlessAudio::State> state_;
    bool playing_ = false;
};

class HeadlessAudioDevice : public AudioDevice {
  public:
    // Must not lock the mutex, because CreateDevice holds it during construction. The destructor
    // is the one to lock, and it takes back the count that CreateDevice added.
    HeadlessAudioDevice(std::shared_ptr<HeadlessAudio::State> state, const AudioCaps& caps)
        : state_(std::move(state)), caps_(caps) {}
    ~HeadlessAudioDevice() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        --state_->devices;
    }
    AudioCaps GetCaps() const override { return caps_; }
    std::unique_ptr<AudioPrimaryBuffer> CreatePrimaryBuffer() override {
        return std::make_unique<HeadlessPrimaryBuffer>(state_);
    }
    std::unique_ptr<AudioBuffer> CreateBuffer(const AudioFormat& format, std::uint32_t bytes) override {
        // Refused before anything is constructed, so a rejected request leaves no record behind.
        if (!MixerBuffer::Accepts(format, bytes)) return nullptr;
        return std::make_unique<HeadlessAudioBuffer>(state_, format, bytes);
    }

  private:
    std::shared_ptr<HeadlessAudio::State> state_;
    AudioCaps caps_;
};

}  // namespace

HeadlessAudio::HeadlessAudio() : state_(std::make_shared<State>()) {}

HeadlessAudio::~HeadlessAudio() = default;

std::unique_ptr<AudioDevice> HeadlessAudio::CreateDevice() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->deviceFails) return nullptr;
    ++state_->devices;
    // The caps are copied into the device, so a later SetCaps affects only devices created after
    // it.
    return std::make_unique<HeadlessAudioDevice>(state_, state_->caps);
}

void HeadlessAudio::SetDeviceFails(bool fails) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->deviceFails = fails;
}

void HeadlessAudio::SetCaps(const AudioCaps& caps) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->caps = caps;
}

int HeadlessAudio::LiveDevices() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->devices;
}

int HeadlessAudio::LivePrimaryBuffers() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->primaries;
}

bool HeadlessAudio::PrimaryPlaying() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->primaryPlaying;
}

AudioFormat HeadlessAudio::PrimaryFormat() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->primaryFormat;
}

int HeadlessAudio::LiveBuffers() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return int(state_->live.size());
}

void HeadlessAudio::Mix(std::uint32_t frames) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Without capture the mixer still runs and the buffers still advance, but each call overwrites
    // scratch from the start instead of growing output.
    std::vector<std::int16_t>& into = state_->capture ? state_->output : state_->scratch;
    const std::size_t start = state_->capture ? into.size() : 0;
    // Two samples per frame, left and right. With 200 samples captured, 100 more frames resize
    // output to 400 and are written from index 200 on.
    into.resize(start + std::size_t(frames) * 2);
    state_->mixer.Mix(into.data() + start, frames);
}

void HeadlessAudio::SetCapture(bool capture) {
    // Comes before the lock because ClearCapture takes the same non-recursive mutex; the other
    // order would deadlock.
    if (!capture) ClearCapture();
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->capture = capture;
}

std::vector<std::int16_t> HeadlessAudio::Output() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->output;
}

// Counts destroyed buffers too, unlike LiveBuffers: after two are created and one is destroyed,
// this gives 2 and LiveBuffers 1.
std::size_t HeadlessAudio::BufferCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->records.size();
}

// Returns a copy made under the mutex, so later mixing does not change it. An index past the end
// gives a default record.
HeadlessAudio::BufferRecord HeadlessAudio::Buffer(std::size_t index) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return index < state_->records.size() ? state_->records[index] : BufferRecord{};
}

void HeadlessAudio::ClearCapture() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->output.clear();
    // Empties the played bytes but keeps the entries, since live buffers still refer to them by
    // index.
    for (BufferRecord& record : state_->records) record.played.clear();
}

void HeadlessAudio::LoseBuffers() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Reaches only the buffers alive now; one created afterwards is not lost. The mutex keeps the
    // pointers valid, as a destructor needs it to leave the list.
    for (HeadlessAudioBuffer* buffer : state_->live) buffer->MarkLost();
}

void HeadlessAudio::SetRestoreFails(bool fails) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->restoreFails = fails;
}

}  // namespace platform
