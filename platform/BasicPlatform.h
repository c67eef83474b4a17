#pragma once
// What both backends share: windows and their classes, the message queue with
// Windows-style translation of key presses, the keyboard hook, capture, key state,
// the cursor counter, paint invalidation and the single-instance window locks.
// A backend feeds raw input in through the Inject* calls and supplies the clock,
// the display device, message boxes and the periodic timer.
#include <cstdint>
#include <deque>
#include <map>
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
    std::intptr_t CallNextHook(std::uintptr_t hook, int code, std::uintptr_t virtualKey,
                               std::intptr_t flags) override;

    std::uint16_t GetAsyncKeyState(std::uint32_t virtualKey) const override;
    std::uint16_t GetKeyState(std::uint32_t virtualKey) const override;
    void SetCapture(WindowId window) override;
    void ReleaseCapture() override;
    WindowId GetCapture() const override;
    void GetCursorPos(int* x, int* y) const override;
    int ShowCursor(bool show) override;
    std::uint32_t GetDoubleClickTime() const override;

    // The window that receives input: the last shown top-level window that is not a marker.
    WindowId InputWindow() const;

protected:
    // Raw input from the backend, already in the display window's client space.
    // A key event names the virtual key and, for keys that produce one, the character
    // byte in code page 1252 (0 for none). Translation into key-down/char/key-up and
    // their sys- forms (Alt held), Ctrl+letter control characters, the hook call and
    // the key-state table all happen here.
    void InjectKey(std::uint32_t virtualKey, bool down, bool repeat, std::uint8_t character);
    void InjectMouseMove(int clientX, int clientY, bool nonClient = false);
    void InjectMouseButton(int button, bool down, bool doubleClick, int clientX, int clientY);
    void InjectActivate(bool active);
    void InjectCloseRequest(bool windowed);  // window manager close: SC_CLOSE, or close when windowed
    void InjectSessionQuit();                // SIGTERM, logout: close
    void InjectExpose(const IntRect* rect);  // null: the whole client area
    void SetToggled(std::uint32_t virtualKey, bool on);  // Caps Lock / Num Lock state from the system

    // Called by PeekMessage before it looks at the queue, so the backend can turn its
    // pending events into Inject* calls.
    virtual void PumpBackendEvents() {}

    // Hooks for the backend's window side; the default versions do nothing.
    virtual void OnWindowCreated(WindowId) {}
    virtual void OnWindowDestroyed(WindowId) {}
    virtual void OnWindowShown(WindowId, bool) {}
    virtual void OnWindowTextChanged(WindowId, const std::string&) {}

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
