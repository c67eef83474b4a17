#pragma once
// What both backends share: windows and their classes, the message queue with
// Windows-style translation of key presses, the keyboard hook, capture, key state,
// the cursor counter, paint invalidation and the single-instance window locks.
// A backend feeds raw input in through the Inject* calls and supplies the clock,
// the display device, message boxes and the periodic timer.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Platform.h"

namespace platform {

class BasicPlatform : public Platform {
  public:
    BasicPlatform();
    ~BasicPlatform() override;

    // Windows and classes.
    bool RegisterClass(const WindowClass& cls) override;
    bool UnregisterClass(const std::string& name) override;
    WindowId CreateWindow(const std::string& className, const std::string& title, std::uint32_t style, int x, int y,
                          int width, int height) override;
    bool DestroyWindow(WindowId window) override;
    bool IsWindow(WindowId window) const override;
    WindowId FindWindow(const std::string& className) override;
    bool SetWindowText(WindowId window, const std::string& text) override;
    std::string GetWindowText(WindowId window) const override;
    bool ShowWindow(WindowId window, int command) override;
    bool UpdateWindow(WindowId window) override;
    bool SetForegroundWindow(WindowId window) override;
    void SetWindowUserPointer(WindowId window, void* pointer) override;
    void* GetWindowUserPointer(WindowId window) const override;
    void SetWindowStyle(WindowId window, std::uint32_t style) override;
    std::uint32_t GetWindowStyle(WindowId window) const override;
    IntRect AdjustWindowRect(const IntRect& client, std::uint32_t style) const override;
    bool SetWindowPos(WindowId window, int x, int y, int width, int height) override;
    void ClientToScreen(WindowId window, int* x, int* y) const override;
    void ScreenToClient(WindowId window, int* x, int* y) const override;

    bool InvalidateRect(WindowId window, const IntRect* rect) override;
    IntRect BeginPaint(WindowId window) override;
    void EndPaint(WindowId window) override;

    bool PeekMessage(Message* out) override;
    void TranslateMessage(const Message& msg) override;
    std::intptr_t DispatchMessage(const Message& msg) override;
    bool PostMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    std::intptr_t SendMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) override;
    void PostQuitMessage(int exitCode) override;
    std::intptr_t DefWindowProc(WindowId window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam) override;

    std::uintptr_t SetKeyboardHook(KeyboardHookProc proc) override;
    bool RemoveKeyboardHook(std::uintptr_t hook) override;
    std::intptr_t CallNextHook(std::uintptr_t hook, int code, std::uintptr_t virtualKey, std::intptr_t flags) override;

    std::uint16_t GetAsyncKeyState(std::uint32_t virtualKey) const override;
    std::uint16_t GetKeyState(std::uint32_t virtualKey) const override;
    void SetCapture(WindowId window) override;
    void ReleaseCapture() override;
    WindowId GetCapture() const override;
    void GetCursorPos(int* x, int* y) const override;
    int ShowCursor(bool show) override;
    std::uint32_t GetDoubleClickTime() const override;

    // The window that receives input: the last shown visible window whose class has a
    // procedure of its own (a marker window of DefWindowProc never takes input), else the
    // last shown visible window; kNoWindow when none is visible.
    WindowId InputWindow() const;

    // The folder of the single-instance lock files for windows created from now on
    // (default: $VINTREL_LOCK_DIR, else $XDG_RUNTIME_DIR, else /tmp). An empty text turns
    // the locks off: FindWindow then sees only this process's windows.
    void SetLockFolder(const std::string& folder);
    const std::string& LockFolder() const;

  protected:
    // Raw input from the backend, already in the display window's client space.
    // A key event names the virtual key and, for keys that produce one, the character
    // byte in code page 1252 (0 for none). It waits in the queue as it came; when
    // PeekMessage reaches it, the key-state table is updated, the hook is called (and may
    // swallow it), and it becomes key-down/key-up or their sys- forms (Alt held) with the
    // character that TranslateMessage will queue: Ctrl+letter control characters, and
    // 8/9/13/27 for Backspace, Tab, Enter and Escape when the backend passes none. So the
    // hook and the key state always agree with the order of the messages.
    void InjectKey(std::uint32_t virtualKey, bool down, bool repeat, std::uint8_t character);
    // A move over the window's frame (nonClient) arrives as a non-client move carrying
    // screen coordinates, unless the mouse is captured.
    void InjectMouseMove(int clientX, int clientY, bool nonClient = false);
    // button: 1 left, 2 right. A double click is the second press of a quick pair.
    void InjectMouseButton(int button, bool down, bool doubleClick, int clientX, int clientY);
    void InjectActivate(bool active);
    void InjectCloseRequest(bool windowed);              // window manager close: SC_CLOSE, or close when windowed
    void InjectSessionQuit();                            // SIGTERM, logout: close
    void InjectExpose(const IntRect* rect);              // null: the whole client area
    void SetToggled(std::uint32_t virtualKey, bool on);  // Caps Lock / Num Lock state from the system

    // The client area's top-left corner in screen coordinates.
    void ClientOrigin(WindowId window, int* x, int* y) const;
    // The window's client rectangle in client coordinates (0, 0, width, height).
    IntRect ClientRect(WindowId window) const;

    // The time stamp of a queued message; a backend whose clock moves on every read
    // overrides it with a read that does not.
    virtual std::uint32_t MessageTime() { return TimeMs(); }

    // Called by PeekMessage before it looks at the queue, so the backend can turn its
    // pending events into Inject* calls.
    virtual void PumpBackendEvents() {}

    // Hooks for the backend's window side; the default versions do nothing.
    virtual void OnWindowCreated(WindowId) {}
    virtual void OnWindowDestroyed(WindowId) {}
    virtual void OnWindowShown(WindowId, bool) {}
    virtual void OnWindowTextChanged(WindowId, const std::string&) {}
    virtual void OnWindowMoved(WindowId) {}
    virtual void OnCaptureChanged(WindowId) {}       // kNoWindow: released
    virtual void OnCursorVisibilityChanged(bool) {}  // the counter crossed 0

  private:
    // The window a mouse event goes to (the capture, else the input window); moves the cursor.
    WindowId MouseTarget(int clientX, int clientY);
    std::uintptr_t MouseKeyFlags() const;
    // Turns a raw key event taken from the queue into its message; false when it is dropped.
    struct Queued;
    bool TakeKey(Queued& queued);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
