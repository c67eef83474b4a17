/*
 * Keeps a message-driven window system in memory: classes, windows, one message queue, keyboard
 * hooks and the input state. Input enters through the Inject calls and is queued; PeekMessage
 * takes it out, TranslateMessage may put a character in front of what waits, and DispatchMessage
 * calls the procedure of the window's class. Raw keys get their target window and their effect on
 * the key state when they are taken out, while mouse buttons change that state on arrival.
 * Painting is driven by each window's invalid rectangle rather than by queued messages. The On
 * calls report changes to the backend.
 */
#include "platform/BasicPlatform.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "platform/InstanceLock.h"
#include "platform/KeyTranslation.h"

namespace platform {

namespace {

// A fixed frame for captioned windows: a dialog border on every side and a caption bar.
constexpr int kFrameBorder = 3;
// With the borders this makes a captioned window 6 wider and 25 higher than its client area, so a
// 640 by 480 client needs 646 by 505.
constexpr int kCaptionHeight = 19;
constexpr std::uint32_t kDoubleClickMs = 500;

// Class names compare without case.
std::string ClassKey(const std::string& name) {
    std::string key = name;
    for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The smallest rectangle around both. An empty one at 0,0 would still stretch the result to the
// origin, so InvalidateRect tests for empty before it calls this.
IntRect UnionRect(const IntRect& a, const IntRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

IntRect IntersectRect(const IntRect& a, const IntRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool IsKeyDownMessage(std::uint32_t message) { return message == kMsgKeyDown || message == kMsgSysKeyDown; }

bool SameMessage(const Message& a, const Message& b) {
    return a.window == b.window && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time;
}

// Keys whose toggle state flips on every press.
bool IsToggleKey(std::uint32_t vk) { return vk == kVkCapital || vk == kVkNumLock || vk == kVkScroll; }

}  // namespace

// A queued message and the character that TranslateMessage makes of it. Raw key
// events wait in the queue as they came and become messages only when they are taken
// out, so the hook and the key state see keys in message order.
struct BasicPlatform::Queued {
    // For a raw key only wParam (the virtual key) and the time are meaningful at first; TakeKey
    // fills in the window, the message and lParam.
    Message msg;
    std::uint8_t character = 0;
    bool rawKey = false;
    bool down = false, repeat = false;
};

struct BasicPlatform::Impl {
    struct Window {
        std::string className;  // as registered
        std::string title;
        std::uint32_t style = 0;
        int x = 0, y = 0, width = 0, height = 0;  // the window rectangle in screen coordinates
        void* user = nullptr;
        bool visible = false;
        // Set while DestroyWindow runs, so that a second call from within the destroy message
        // returns false instead of destroying the window twice.
        bool destroying = false;
        IntRect invalid;  // empty when nothing is to be repainted
        bool paintBegun = false;
        std::uint64_t shownOrder = 0;
        InstanceLock lock;
    };
    std::map<std::string, WindowClass> classes;  // by ClassKey
    // A map keeps its elements in place when others come and go, so a Window pointer survives
    // calls that create windows, but not the destruction of its own window.
    std::map<WindowId, Window> windows;
    WindowId nextId = 1;
    std::uint64_t showCounter = 0;
    std::deque<Queued> queue;
    Queued lastRemoved;  // the last key-down PeekMessage handed out, for TranslateMessage
    std::vector<std::pair<std::uintptr_t, KeyboardHookProc>> hooks;  // newest first
    std::uintptr_t nextHook = 1;
    std::array<bool, 256> keyDown{};
    std::array<bool, 256> toggled{};
    WindowId capture = kNoWindow;
    int cursorX = 0, cursorY = 0;  // screen coordinates
    int cursorCount = 0;
    std::string lockFolder = InstanceLock::DefaultFolder();

    Window* Find(WindowId id) {
        auto it = windows.find(id);
        return it == windows.end() ? nullptr : &it->second;
    }
    const Window* Find(WindowId id) const {
        auto it = windows.find(id);
        return it == windows.end() ? nullptr : &it->second;
    }
    const WindowClass* ClassOf(const Window& w) const {
        auto it = classes.find(ClassKey(w.className));
        return it == classes.end() ? nullptr : &it->second;
    }
    bool Down(std::uint32_t vk) const { return vk < 256 && keyDown[vk]; }
};

BasicPlatform::BasicPlatform() : impl_(std::make_unique<Impl>()) {}
BasicPlatform::~BasicPlatform() = default;

// ---- Windows and classes --------------------------------------------------

bool BasicPlatform::RegisterClass(const WindowClass& cls) {
    if (cls.name.empty()) return false;
    // emplace keeps an existing entry, so registering a name again, even in another case, returns
    // false and leaves the first class as it was.
    return impl_->classes.emplace(ClassKey(cls.name), cls).second;
}

bool BasicPlatform::UnregisterClass(const std::string& name) {
    const std::string key = ClassKey(name);
    for (const auto& [id, w] : impl_->windows) {
        if (ClassKey(w.className) == key) return false;  // windows of the class still exist
    }
    return impl_->classes.erase(key) > 0;
}

WindowId BasicPlatform::CreateWindow(const std::string& className, const std::string& title, std::uint32_t style, int x,
                                     int y, int width, int height) {
    auto cls = impl_->classes.find(ClassKey(className));
    if (cls == impl_->classes.end()) return kNoWindow;
    const WindowId id = impl_->nextId++;
    Impl::Window& w = impl_->windows[id];
    w.className = cls->second.name;
    w.title = title;
    w.style = style;
    w.x = x;
    w.y = y;
    w.width = std::max(width, 0);
    w.height = std::max(height, 0);
    // The lock is what FindWindow looks for when no window here has the class. The window is
    // created whether or not it is acquired, and an empty folder turns locking off.
    if (!impl_->lockFolder.empty()) w.lock.Acquire(impl_->lockFolder, w.className);
    OnWindowCreated(id);
    return id;
}

bool BasicPlatform::DestroyWindow(WindowId window) {
    Impl::Window* w = impl_->Find(window);
    if (!w || w->destroying) return false;
    w->destroying = true;
    OnWindowDestroyed(window);
    // The procedure can still look up the window here, with its user pointer and title. The record
    // is erased only afterwards, which leaves w dangling, and then the messages still queued for
    // the window are dropped so that none arrives for a dead id.
    SendMessage(window, kMsgDestroy, 0, 0);
    impl_->windows.erase(window);
    std::erase_if(impl_->queue, [window](const Queued& q) { return q.msg.window == window; });
    if (impl_->capture == window) ReleaseCapture();
    return true;
}

bool BasicPlatform::IsWindow(WindowId window) const { return impl_->Find(window) != nullptr; }

WindowId BasicPlatform::FindWindow(const std::string& className) {
    const std::string key = ClassKey(className);
    for (const auto& [id, w] : impl_->windows) {
        if (ClassKey(w.className) == key) return id;
    }
    if (!impl_->lockFolder.empty() && InstanceLock::IsHeld(impl_->lockFolder, className)) return kForeignWindow;
    return kNoWindow;
}

bool BasicPlatform::SetWindowText(WindowId window, const std::string& text) {
    Impl::Window* w = impl_->Find(window);
    if (!w) return false;
    w->title = text;
    OnWindowTextChanged(window, text);
    return true;
}

std::string BasicPlatform::GetWindowText(WindowId window) const {
    const Impl::Window* w = impl_->Find(window);
    return w ? w->title : std::string();
}

bool BasicPlatform::ShowWindow(WindowId window, int command) {
    Impl::Window* w = impl_->Find(window);
    if (!w) return false;
    const bool wasVisible = w->visible;
    const bool show = command != kSwHide;
    w->visible = show;
    // Counts even for a window already visible, so showing it again brings it to the top for
    // input. The repaint and the backend's notice come only when visibility changes.
    if (show) w->shownOrder = ++impl_->showCounter;
    if (show && !wasVisible) InvalidateRect(window, nullptr);
    if (show != wasVisible) OnWindowShown(window, show);
    return wasVisible;
}

bool BasicPlatform::UpdateWindow(WindowId window) {
    Impl::Window* w = impl_->Find(window);
    if (!w) return false;
    if (w->visible && !w->invalid.Empty()) {
        Message paint{window, kMsgPaint, 0, 0, MessageTime()};
        DispatchMessage(paint);
    }
    return true;
}

bool BasicPlatform::SetForegroundWindow(WindowId window) {
    Impl::Window* w = impl_->Find(window);
    if (!w) return false;  // a window of another process: nothing to do
    if (w->visible) w->shownOrder = ++impl_->showCounter;
    return true;
}

void BasicPlatform::SetWindowUserPointer(WindowId window, void* pointer) {
    if (Impl::Window* w = impl_->Find(window)) w->user = pointer;
}

void* BasicPlatform::GetWindowUserPointer(WindowId window) const {
    const Impl::Window* w = impl_->Find(window);
    return w ? w->user : nullptr;
}

void BasicPlatform::SetWindowStyle(WindowId window, std::uint32_t style) {
    if (Impl::Window* w = impl_->Find(window)) w->style = style;
}

std::uint32_t BasicPlatform::GetWindowStyle(WindowId window) const {
    const Impl::Window* w = impl_->Find(window);
    return w ? w->style : 0;
}

IntRect BasicPlatform::AdjustWindowRect(const IntRect& client, std::uint32_t style) const {
    IntRect r = client;
    // The whole mask is compared, so a style with just some of its bits gets no frame. A captioned
    // client of {0, 0, 640, 480} becomes {-3, -22, 643, 483}.
    if ((style & kWsCaption) == kWsCaption) {
        r.left -= kFrameBorder;
        r.right += kFrameBorder;
        r.top -= kFrameBorder + kCaptionHeight;
        r.bottom += kFrameBorder;
    }
    return r;
}

bool BasicPlatform::SetWindowPos(WindowId window, int x, int y, int width, int height) {
    Impl::Window* w = impl_->Find(window);
    if (!w) return false;
    const bool resized = w->width != width || w->height != height;
    w->x = x;
    w->y = y;
    w->width = std::max(width, 0);
    w->height = std::max(height, 0);
    if (resized && w->visible) InvalidateRect(window, nullptr);
    OnWindowMoved(window);
    return true;
}

void BasicPlatform::ClientOrigin(WindowId window, int* x, int* y) const {
    *x = 0;
    *y = 0;
    const Impl::Window* w = impl_->Find(window);
    if (!w) return;
    // The frame of an empty client gives the border offsets directly: left -3 and top -22 with a
    // caption, so a window at 100,50 has its client at 103,72. An unknown window has left 0,0
    // above, which makes the two conversions below change nothing.
    const IntRect frame = AdjustWindowRect(IntRect{}, w->style);
    *x = w->x - frame.left;
    *y = w->y - frame.top;
}

IntRect BasicPlatform::ClientRect(WindowId window) const {
    const Impl::Window* w = impl_->Find(window);
    if (!w) return {};
    const IntRect frame = AdjustWindowRect(IntRect{}, w->style);
    return {0, 0, std::max(w->width - frame.Width(), 0), std::max(w->height - frame.Height(), 0)};
}

void BasicPlatform::ClientToScreen(WindowId window, int* x, int* y) const {
    int ox, oy;
    ClientOrigin(window, &ox, &oy);
    *x += ox;
    *y += oy;
}

void BasicPlatform::ScreenToClient(WindowId window, int* x, int* y) const {
    int ox, oy;
    ClientOrigin(window, &ox, &oy);
    *x -= ox;
    *y -= oy;
}

// Picks the visible window shown last, but a window whose class has a procedure wins over one
// without, however recent. Gives kNoWindow when nothing is visible.
WindowId BasicPlatform::InputWindow() const {
    WindowId best = kNoWindow, bestWithProc = kNoWindow;
    std::uint64_t bestOrder = 0, bestWithProcOrder = 0;
    for (const auto& [id, w] : impl_->windows) {
        if (!w.visible) continue;
        if (w.shownOrder >= bestOrder) {
            best = id;
            bestOrder = w.shownOrder;
        }
        const WindowClass* cls = impl_->ClassOf(w);
        if (cls && cls->proc && w.shownOrder >= bestWithProcOrder) {
            bestWithProc = id;
            bestWithProcOrder = w.shownOrder;
        }
    }
    return bestWithProc != kNoWindow ? bestWithProc : best;
}

void BasicPlatform::SetLockFolder(const std::string& folder) { impl_->lockFolder = folder; }

const std::string& BasicPlatform::LockFolder() const { return impl_->lockFolder; }

// ---- Painting -------------------------------------------------------------

bool BasicPlatform::InvalidateRect(WindowId window, const IntRect* rect) {
    Impl::Window* w = impl_->Find(window);
    if (!w) return false;
    const IntRect client = ClientRect(window);
    const IntRect area = rect ? IntersectRect(*rect, client) : client;
    if (area.Empty()) return true;
    // One rectangle holds all the pending damage: {0, 0, 10, 10} and {50, 50, 60, 60} become {0,
    // 0, 60, 60}.
    w->invalid = w->invalid.Empty() ? area : UnionRect(w->invalid, area);
    return true;
}

IntRect BasicPlatform::BeginPaint(WindowId window) {
    Impl::Window* w = impl_->Find(window);
    if (!w) return {};
    const IntRect r = w->invalid.Empty() ? IntRect{} : w->invalid;
    // Emptied before the procedure draws, so an InvalidateRect made while drawing is kept for the
    // next paint. paintBegun tells DispatchMessage that the paint was answered.
    w->invalid = {};
    w->paintBegun = true;
    return r;
}

void BasicPlatform::EndPaint(WindowId) {}

// ---- Messages -------------------------------------------------------------

bool BasicPlatform::PeekMessage(Message* out) {
    PumpBackendEvents();
    while (!impl_->queue.empty()) {
        // Copied and removed before TakeKey, since the hook called there may post messages and so
        // change the queue.
        Queued q = impl_->queue.front();
        impl_->queue.pop_front();
        if (q.rawKey && !TakeKey(q)) continue;  // swallowed by the hook, or nobody to receive it
        if (IsKeyDownMessage(q.msg.message)) impl_->lastRemoved = q;
        *out = q.msg;
        return true;
    }
    // Like the original platform, a paint is made up only when nothing else is waiting.
    for (const auto& [id, w] : impl_->windows) {
        // The invalid area stays in place here, so the same paint is offered again until
        // BeginPaint or DispatchMessage empties it. Among several windows the lowest id comes
        // first.
        if (w.visible && !w.invalid.Empty()) {
            *out = Message{id, kMsgPaint, 0, 0, MessageTime()};
            return true;
        }
    }
    return false;
}

void BasicPlatform::TranslateMessage(const Message& msg) {
    Queued& last = impl_->lastRemoved;
    // Only the key-down handed out most recently can be translated; a message that was altered or
    // kept from earlier does not match, and a key without a character adds nothing.
    if (!IsKeyDownMessage(msg.message) || !SameMessage(msg, last.msg) || last.character == 0) return;
    const std::uint32_t charMessage = msg.message == kMsgSysKeyDown ? kMsgSysChar : kMsgChar;
    // Put at the front so that the character arrives before the next key. Clearing last afterwards
    // makes a second call with the same message do nothing.
    impl_->queue.push_front({Message{msg.window, charMessage, last.character, msg.lParam, msg.time}, 0});
    last = {};
}

std::intptr_t BasicPlatform::DispatchMessage(const Message& msg) {
    Impl::Window* w = impl_->Find(msg.window);
    if (!w) return 0;
    if (msg.message != kMsgPaint) return SendMessage(msg.window, msg.message, msg.wParam, msg.lParam);
    // Cleared to learn whether this procedure calls BeginPaint. The window is looked up again
    // afterwards because the procedure may have destroyed it.
    w->paintBegun = false;
    const std::intptr_t result = SendMessage(msg.window, msg.message, msg.wParam, msg.lParam);
    // A procedure that ignores a paint must not make the queue repaint for ever.
    if (Impl::Window* after = impl_->Find(msg.window); after && !after->paintBegun) after->invalid = {};
    return result;
}

bool BasicPlatform::PostMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (window != kNoWindow && !impl_->Find(window)) return false;
    impl_->queue.push_back({Message{window, message, wParam, lParam, MessageTime()}, 0});
    return true;
}

std::intptr_t BasicPlatform::SendMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
    const Impl::Window* w = impl_->Find(window);
    if (!w) return 0;
    const WindowClass* cls = impl_->ClassOf(*w);
    if (cls && cls->proc) return cls->proc(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

void BasicPlatform::PostQuitMessage(int exitCode) {
    // Goes to the back, so messages posted earlier come out first, and belongs to no window, so
    // DestroyWindow does not remove it.
    impl_->queue.push_back({Message{kNoWindow, kMsgQuit, std::uintptr_t(exitCode), 0, MessageTime()}, 0});
}

std::intptr_t BasicPlatform::DefWindowProc(WindowId window, std::uint32_t message, std::uintptr_t wParam,
                                           std::intptr_t) {
    switch (message) {
        case kMsgSysCommand:
            // The low four bits of wParam are not part of the command. Closing runs from here to
            // kMsgClose and on to DestroyWindow, so a procedure can prevent it by keeping either
            // message to itself.
            if ((wParam & 0xFFF0) == kScClose) SendMessage(window, kMsgClose, 0, 0);
            return 0;
        case kMsgClose:
            DestroyWindow(window);
            return 0;
        case kMsgPaint:
            BeginPaint(window);
            EndPaint(window);
            return 0;
        default:
            return 0;
    }
}

// ---- Keyboard hook --------------------------------------------------------

std::uintptr_t BasicPlatform::SetKeyboardHook(KeyboardHookProc proc) {
    if (!proc) return 0;
    const std::uintptr_t handle = impl_->nextHook++;
    // The front is the newest: TakeKey calls that one alone, and an older hook runs only if the
    // newer one passes the key on.
    impl_->hooks.insert(impl_->hooks.begin(), {handle, proc});
    return handle;
}

bool BasicPlatform::RemoveKeyboardHook(std::uintptr_t hook) {
    return std::erase_if(impl_->hooks, [hook](const auto& h) { return h.first == hook; }) > 0;
}

std::intptr_t BasicPlatform::CallNextHook(std::uintptr_t hook, int code, std::uintptr_t virtualKey,
                                          std::intptr_t flags) {
    auto& hooks = impl_->hooks;
    auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const auto& h) { return h.first == hook; });
    // An unknown handle or the oldest hook has nobody after it; the 0 then means that the key is
    // not swallowed.
    if (it == hooks.end() || ++it == hooks.end()) return 0;
    return it->second(code, virtualKey, flags);
}

// ---- Input state ----------------------------------------------------------

std::uint16_t BasicPlatform::GetAsyncKeyState(std::uint32_t virtualKey) const {
    // Keys change this state as PeekMessage takes them out, so a key still waiting in the queue
    // does not show here yet.
    return impl_->Down(virtualKey) ? kKeyStateDown : 0;
}

std::uint16_t BasicPlatform::GetKeyState(std::uint32_t virtualKey) const {
    std::uint16_t state = GetAsyncKeyState(virtualKey);
    if (virtualKey < 256 && impl_->toggled[virtualKey]) state |= kKeyStateToggled;
    return state;
}

void BasicPlatform::SetCapture(WindowId window) {
    if (!impl_->Find(window)) return;
    impl_->capture = window;
    OnCaptureChanged(window);
}

void BasicPlatform::ReleaseCapture() {
    if (impl_->capture == kNoWindow) return;
    impl_->capture = kNoWindow;
    OnCaptureChanged(kNoWindow);
}

WindowId BasicPlatform::GetCapture() const { return impl_->capture; }

void BasicPlatform::GetCursorPos(int* x, int* y) const {
    *x = impl_->cursorX;
    *y = impl_->cursorY;
}

int BasicPlatform::ShowCursor(bool show) {
    const bool wasVisible = impl_->cursorCount >= 0;
    // A counter, not a switch: from 0, two hides give -2, one show gives -1 and the cursor is
    // still hidden, and a second show brings it back at 0. The backend hears only of the
    // crossings.
    impl_->cursorCount += show ? 1 : -1;
    const bool visible = impl_->cursorCount >= 0;
    if (visible != wasVisible) OnCursorVisibilityChanged(visible);
    return impl_->cursorCount;
}

std::uint32_t BasicPlatform::GetDoubleClickTime() const { return kDoubleClickMs; }

// ---- Raw input ------------------------------------------------------------

void BasicPlatform::SetToggled(std::uint32_t virtualKey, bool on) {
    if (virtualKey < 256) impl_->toggled[virtualKey] = on;
}

void BasicPlatform::InjectKey(std::uint32_t virtualKey, bool down, bool repeat, std::uint8_t character) {
    if (virtualKey >= 256) return;
    Queued q;
    // The target is left open because another window may have the input by the time the key is
    // taken out; the time is that of the injection.
    q.msg = Message{kNoWindow, kMsgNull, virtualKey, 0, MessageTime()};
    q.character = character;
    q.rawKey = true;
    q.down = down;
    q.repeat = repeat;
    impl_->queue.push_back(q);
}

// Turns a raw key into a message as it leaves the queue. False means it goes no further, but the
// key state has been updated even then.
bool BasicPlatform::TakeKey(Queued& q) {
    const std::uint32_t vk = std::uint32_t(q.msg.wParam);
    const bool down = q.down;
    auto updateState = [&] {
        // A repeat must not flip the toggle, or holding Caps Lock down would keep switching it on
        // and off.
        if (down && !q.repeat && IsToggleKey(vk)) impl_->toggled[vk] = !impl_->toggled[vk];
        impl_->keyDown[vk] = down;
    };
    // A press counts itself among the keys held; a release is judged by what was held.
    if (down) updateState();
    // Letting go of Alt, without Ctrl, still finds Alt held here, so its release becomes
    // kMsgSysKeyUp with the Alt bit set in its flags.
    const bool alt = impl_->Down(kVkMenu);
    const bool ctrl = impl_->Down(kVkControl);
    if (!down) updateState();

    std::uint32_t flags = 1;  // repeat count
    if (alt) flags |= kKeyAltDownBit;
    if (q.repeat || !down) flags |= kKeyPreviousDownBit;
    if (!down) flags |= kKeyReleasedBit;

    // The newest hook decides; it hands on to older ones through CallNextHook.
    if (!impl_->hooks.empty()) {
        const KeyboardHookProc hook = impl_->hooks.front().second;
        if (hook(kHookAction, vk, std::intptr_t(flags)) != 0) return false;  // swallowed
    }

    // Chosen after the hook has run, since the hook may show, hide or destroy windows.
    const WindowId target = InputWindow();
    if (target == kNoWindow) return false;
    // Alt without Ctrl makes keys system keys, and F10 is one of itself.
    const bool system = (alt && !ctrl) || vk == kVkF10;
    q.msg.window = target;
    q.msg.message = down ? (system ? kMsgSysKeyDown : kMsgKeyDown) : (system ? kMsgSysKeyUp : kMsgKeyUp);
    q.msg.lParam = std::intptr_t(flags);
    q.character = down ? TranslateKeyCharacter(vk, q.character, ctrl, alt) : 0;
    q.rawKey = false;
    return true;
}

WindowId BasicPlatform::MouseTarget(int clientX, int clientY) {
    // Capture goes before the input window. The cursor position is stored even when there is no
    // target; the client coordinates are then kept unconverted.
    const WindowId target = impl_->capture != kNoWindow ? impl_->capture : InputWindow();
    impl_->cursorX = clientX;
    impl_->cursorY = clientY;
    ClientToScreen(target, &impl_->cursorX, &impl_->cursorY);
    return target;
}

std::uintptr_t BasicPlatform::MouseKeyFlags() const {
    // Read when the mouse input arrives, not when its message is taken out. A Shift or Control
    // press still waiting in the queue is therefore not counted.
    std::uintptr_t flags = 0;
    if (impl_->Down(kVkLButton)) flags |= kMkLButton;
    if (impl_->Down(kVkRButton)) flags |= kMkRButton;
    if (impl_->Down(kVkShift)) flags |= kMkShift;
    if (impl_->Down(kVkControl)) flags |= kMkControl;
    return flags;
}

void BasicPlatform::InjectMouseMove(int clientX, int clientY, bool nonClient) {
    const WindowId target = MouseTarget(clientX, clientY);
    if (target == kNoWindow) return;
    // While captured every move is a client move, wherever the pointer is.
    if (nonClient && impl_->capture == kNoWindow) {
        PostMessage(target, kMsgNcMouseMove, kHtCaption, MakePointParam(impl_->cursorX, impl_->cursorY));
    } else {
        PostMessage(target, kMsgMouseMove, MouseKeyFlags(), MakePointParam(clientX, clientY));
    }
}

void BasicPlatform::InjectMouseButton(int button, bool down, bool doubleClick, int clientX, int clientY) {
    if (button != 1 && button != 2) return;
    const bool left = button == 1;
    // Set before the flags are read, so a left press carries kMkLButton itself and its release
    // does not. The state is kept even when no window takes the message.
    impl_->keyDown[left ? kVkLButton : kVkRButton] = down;
    const WindowId target = MouseTarget(clientX, clientY);
    if (target == kNoWindow) return;
    std::uint32_t message;
    if (!down) {
        message = left ? kMsgLButtonUp : kMsgRButtonUp;
    } else if (doubleClick) {
        message = left ? kMsgLButtonDblClk : kMsgRButtonDblClk;
    } else {
        message = left ? kMsgLButtonDown : kMsgRButtonDown;
    }
    PostMessage(target, message, MouseKeyFlags(), MakePointParam(clientX, clientY));
}

void BasicPlatform::InjectActivate(bool active) {
    if (WindowId target = InputWindow()) PostMessage(target, kMsgActivateApp, active ? 1 : 0, 0);
}

void BasicPlatform::InjectCloseRequest(bool windowed) {
    const WindowId target = InputWindow();
    if (target == kNoWindow) return;
    if (windowed) {
        PostMessage(target, kMsgClose, 0, 0);
    } else {
        // This way passes through the system command, so a procedure can catch it before
        // DefWindowProc turns it into kMsgClose.
        PostMessage(target, kMsgSysCommand, kScClose, 0);
    }
}

void BasicPlatform::InjectSessionQuit() {
    if (WindowId target = InputWindow()) PostMessage(target, kMsgClose, 0, 0);
}

void BasicPlatform::InjectExpose(const IntRect* rect) {
    // A null rect marks the whole client area. The paint follows once PeekMessage finds nothing
    // else waiting, or at UpdateWindow.
    if (WindowId target = InputWindow()) InvalidateRect(target, rect);
}

}  // namespace platform
