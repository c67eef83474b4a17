#pragma once
// The backend every engine and game test runs on: a virtual clock the test steps, input
// the test scripts, a display whose primary surface is an image the test reads back,
// and records of message boxes, beeps and periodic timers. Nothing runs on its own:
// timers fire when the test says so.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BasicPlatform.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/HeadlessPrinter.h"

namespace platform {

class HeadlessPlatform : public BasicPlatform {
  public:
    // Starts at time 0 without auto-advance, with the single-instance locks off (so tests
    // running side by side never see each other's windows; SetLockFolder turns them on).
    HeadlessPlatform();
    ~HeadlessPlatform() override;

    const char* Name() const override { return "headless"; }

    // ---- Clock ----
    // Answers the current time, then moves it on by the auto-advance step.
    std::uint32_t TimeMs() override;
    std::uint32_t Now() const { return now_.load(); }  // reads without advancing
    void SetTime(std::uint32_t ms) { now_.store(ms); }
    void Advance(std::uint32_t ms) { now_.fetch_add(ms); }  // wraps like the real counter
    // A step added after every TimeMs() read, so busy waits on the clock come to an end; 0 turns it off.
    void SetAutoAdvance(std::uint32_t stepMs) { autoStep_.store(stepMs); }

    // ---- Scripted input, delivered to InputWindow() ----
    // Key events are queued; the key state, the hook and translation follow when the pump
    // takes them out. Without a character the key's character on a US layout is taken, with
    // Shift and Caps Lock as the script left them; Ctrl and Alt combinations are translated
    // as usual.
    void PressKey(std::uint32_t virtualKey);
    void PressKey(std::uint32_t virtualKey, std::uint8_t character);
    void RepeatKey(std::uint32_t virtualKey);  // an auto-repeat of a key held down
    void ReleaseKey(std::uint32_t virtualKey);
    void TypeKey(std::uint32_t virtualKey);  // press and release
    void TypeKey(std::uint32_t virtualKey, std::uint8_t character);
    // Types ASCII text key by key, holding Shift where the US layout needs it; '\n' is
    // Enter, '\t' Tab, '\b' Backspace; other bytes arrive as a packet key carrying the byte.
    void TypeText(std::string_view text);
    void SetCapsLock(bool on);  // at once, not through the queue
    void SetNumLock(bool on) { SetToggled(kVkNumLock, on); }
    // Positions are in the display window's client space and may lie outside it.
    void MoveMouse(int x, int y) { InjectMouseMove(x, y); }
    void MoveMouseOverFrame(int x, int y) { InjectMouseMove(x, y, true); }
    void PressButton(int x, int y, int button = 1) { InjectMouseButton(button, true, false, x, y); }
    void ReleaseButton(int x, int y, int button = 1) { InjectMouseButton(button, false, false, x, y); }
    void Click(int x, int y, int button = 1);        // press and release
    void DoubleClick(int x, int y, int button = 1);  // press, release, double-click press, release
    void Activate(bool active) { InjectActivate(active); }
    void RequestClose(bool windowed = false) { InjectCloseRequest(windowed); }
    void SessionQuit() { InjectSessionQuit(); }
    void Expose(const IntRect* rect = nullptr) { InjectExpose(rect); }

    // ---- Display ----
    // Changes take effect for devices, surfaces and modes made afterwards.
    HeadlessDisplayConfig& DisplayConfig() { return screen_->config; }
    const HeadlessScreen& Screen() const { return *screen_; }
    std::uint32_t ScreenPixel(int x, int y) const { return screen_->Pixel(x, y); }
    void ClearCopyLog() { screen_->copies.clear(); }
    void LoseSurfaces() { ++screen_->lostGeneration; }  // every surface answers "lost" until restored
    void AnswerStillDrawing(int times) { screen_->stillDrawing = times; }
    void SetSystemPalette(const PaletteColor colors[256]);

    std::unique_ptr<DisplayDevice> CreateDisplayDevice() override;
    void GetSystemPaletteEntries(PaletteColor out[256]) const override;
    void ScreenSize(int* width, int* height) const override;  // the display mode's, else the desktop's
    int DesktopBitsPerPixel() const override;

    // ---- Sound: devices over the headless output, which the test mixes ----
    HeadlessAudio& Audio() { return audio_; }
    std::unique_ptr<AudioDevice> CreateAudioDevice() override { return audio_.CreateDevice(); }

    // ---- Printing: the default printer keeps its pages for the test ----
    HeadlessPrinter& Printer() { return printer_; }
    std::unique_ptr<PrinterDevice> CreatePrinter() override { return printer_.CreateDevice(); }

    // ---- Component versions ----
    // Files of the system folder by name (case-insensitive) with their versions; by default
    // the four files of the start-up check at the lowest versions it accepts.
    void SetSystemDirectoryPath(const std::string& path) { systemDirectory_ = path; }
    void SetSystemFile(const std::string& name, std::uint64_t version);  // version 0: no version information
    void RemoveSystemFile(const std::string& name);

    std::string GetSystemDirectory() const override { return systemDirectory_; }
    bool FileExists(const std::string& path) const override;
    std::uint64_t GetFileVersion(const std::string& path) const override;

    // ---- Message boxes and beeps ----
    struct MessageBoxCall {
        WindowId owner;
        std::string text, caption;
        std::uint32_t flags;
    };
    const std::vector<MessageBoxCall>& MessageBoxes() const { return messageBoxes_; }
    void SetMessageBoxAnswer(int answer) { messageBoxAnswer_ = answer; }  // kIdOk by default
    const std::vector<std::uint32_t>& Beeps() const { return beeps_; }

    int MessageBox(WindowId owner, const std::string& text, const std::string& caption, std::uint32_t flags) override;
    bool MessageBeep(std::uint32_t type) override;

    // ---- Periodic timers ----
    struct TimerRecord {
        std::uint32_t id;
        std::uint32_t periodMs, resolutionMs;
        TimerCallback callback;
        void* user;
        bool alive;  // false once killed
    };
    const std::vector<TimerRecord>& Timers() const { return timers_; }
    int LiveTimers() const;
    // Calls every live timer once, in the order they were set; answers how many ran.
    int FireTimers();
    void SetTimerCreationFails(bool fails) { timerCreationFails_ = fails; }

    std::uint32_t TimeSetEvent(std::uint32_t periodMs, std::uint32_t resolutionMs, TimerCallback callback,
                               void* user) override;
    bool TimeKillEvent(std::uint32_t timerId) override;

  protected:
    std::uint32_t MessageTime() override { return Now(); }

  private:
    std::uint8_t LayoutCharacter(std::uint32_t virtualKey) const;
    bool scriptedShift_ = false;  // as the queued script leaves them, ahead of the pump
    bool scriptedCaps_ = false;
    bool IsSystemFile(const std::string& path, std::string* key) const;

    std::atomic<std::uint32_t> now_{0};
    std::atomic<std::uint32_t> autoStep_{0};
    std::shared_ptr<HeadlessScreen> screen_;
    HeadlessAudio audio_;
    HeadlessPrinter printer_;
    PaletteColor systemPalette_[256];
    std::string systemDirectory_ = "C:\\WINDOWS\\SYSTEM";
    std::map<std::string, std::uint64_t> systemFiles_;  // by upper-cased name
    std::vector<MessageBoxCall> messageBoxes_;
    int messageBoxAnswer_ = kIdOk;
    std::vector<std::uint32_t> beeps_;
    std::vector<TimerRecord> timers_;
    bool timerCreationFails_ = false;
};

}  // namespace platform
