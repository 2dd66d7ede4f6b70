#include "tests/fake/FakeServices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace fake {

namespace {

// A playback that never ends would otherwise spin through virtual time for ever.
constexpr std::chrono::hours kRunaway{24};
// Modifier bits that tell combinations apart; the no-repeat bit does not.
constexpr std::uint32_t kComboMods =
    platform::MOD_ALT | platform::MOD_CONTROL | platform::MOD_SHIFT | platform::MOD_WIN;

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

std::string Text(platform::Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string Text(platform::WindowHandle window) {
    return std::to_string(window);
}

bool Contains(const Window& w, platform::Point p) {
    return p.x >= w.clientOrigin.x && p.x < w.clientOrigin.x + w.clientWidth &&
           p.y >= w.clientOrigin.y && p.y < w.clientOrigin.y + w.clientHeight;
}

} // namespace

Window TopLevelWindow(platform::Point clientOrigin, std::int32_t width, std::int32_t height) {
    Window window;
    window.clientOrigin = clientOrigin;
    window.clientWidth = width;
    window.clientHeight = height;
    return window;
}

FakeServices::FakeServices()
    : start(platform::Clock::time_point{} + std::chrono::hours(1000)),
      now(start), metrics{
                      {platform::SM_CXSCREEN, 1920},        {platform::SM_CYSCREEN, 1080},
                      {platform::SM_XVIRTUALSCREEN, 0},     {platform::SM_YVIRTUALSCREEN, 0},
                      {platform::SM_CXVIRTUALSCREEN, 1920}, {platform::SM_CYVIRTUALSCREEN, 1080}} {}

Ms FakeServices::Elapsed() const {
    std::lock_guard<std::mutex> lock(mutex);
    return ElapsedLocked();
}

std::chrono::nanoseconds FakeServices::Yielded() const {
    std::lock_guard<std::mutex> lock(mutex);
    return yielded;
}

Ms FakeServices::ElapsedLocked() const {
    return std::chrono::duration_cast<Ms>(now - start);
}

void FakeServices::Advance(std::chrono::nanoseconds step) {
    MoveTimeTo(Now() + step);
}

void FakeServices::At(Ms when, std::function<void()> event) {
    std::lock_guard<std::mutex> lock(mutex);
    events.emplace(start + when, std::move(event));
}

void FakeServices::FreezeClock(bool freeze) {
    std::lock_guard<std::mutex> lock(mutex);
    frozen = freeze;
    clockMoved.notify_all();
}

bool FakeServices::MoveTimeTo(platform::Clock::time_point target, const bool* stop) {
    for (;;) {
        std::function<void()> event;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stop != nullptr && *stop) {
                return false;
            }
            const bool eventDue = !events.empty() && events.begin()->first <= target;
            now = std::max(now, eventDue ? events.begin()->first : target);
            clockMoved.notify_all();
            if (now - start > kRunaway) {
                std::fprintf(stderr, "FakeServices: virtual time ran past %d hours\n",
                             static_cast<int>(kRunaway.count()));
                std::abort();
            }
            if (!eventDue) {
                return true;
            }
            event = std::move(events.begin()->second);
            events.erase(events.begin());
        }
        event();
    }
}

platform::Clock::time_point FakeServices::Now() {
    std::lock_guard<std::mutex> lock(mutex);
    return now;
}

void FakeServices::SleepUntil(platform::Clock::time_point deadline) {
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (frozen) {
            clockMoved.wait_for(lock, std::chrono::milliseconds(1));
            return;
        }
    }
    MoveTimeTo(deadline);
}

void FakeServices::SwitchToThread() {
    platform::Clock::time_point target;
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (frozen) {
            clockMoved.wait_for(lock, std::chrono::milliseconds(1));
            return;
        }
        target = now + kYieldStep;
        yielded += kYieldStep;
    }
    MoveTimeTo(target);
}

bool FakeServices::SetThreadPriority(int priority) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("SetThreadPriority " + std::to_string(priority));
    return true;
}

class FakeServices::Waiter final : public platform::Waiter {
public:
    explicit Waiter(FakeServices& os) : os(os) {}

    bool WaitUntil(platform::Clock::time_point deadline) override {
        {
            std::unique_lock<std::mutex> lock(os.mutex);
            if (os.frozen) {
                os.clockMoved.wait_for(lock, std::chrono::milliseconds(1),
                                       [this] { return woken; });
                return !std::exchange(woken, false) && os.now >= deadline;
            }
        }
        const bool reached = os.MoveTimeTo(deadline, &woken);
        std::lock_guard<std::mutex> lock(os.mutex);
        return !std::exchange(woken, false) && reached;
    }

    void Wake() override {
        std::lock_guard<std::mutex> lock(os.mutex);
        woken = true;
        os.clockMoved.notify_all();
    }

private:
    FakeServices& os;
    bool woken = false; // guarded by os.mutex
};

std::unique_ptr<platform::Waiter> FakeServices::CreateWaiter() {
    return std::make_unique<Waiter>(*this);
}

void FakeServices::SetWindow(platform::WindowHandle handle, Window window) {
    std::lock_guard<std::mutex> lock(mutex);
    if (Entry* entry = Find(handle)) {
        *entry = Entry{handle, std::move(window), true};
    } else {
        windows.push_back(Entry{handle, std::move(window), true});
    }
}

void FakeServices::CloseWindow(platform::WindowHandle handle) {
    std::lock_guard<std::mutex> lock(mutex);
    if (Entry* entry = Find(handle)) {
        entry->open = false;
    }
}

void FakeServices::HoldBackActivation(bool holdBack) {
    std::lock_guard<std::mutex> lock(mutex);
    holdBackActivation = holdBack;
}

void FakeServices::MakeForeground(platform::WindowHandle handle) {
    std::lock_guard<std::mutex> lock(mutex);
    foreground = handle;
    Raise(handle);
}

void FakeServices::Raise(platform::WindowHandle handle) {
    // The window and its children go above all others, in their own order.
    std::stable_partition(windows.begin(), windows.end(), [handle](const Entry& e) {
        return e.handle != handle && e.window.root != handle;
    });
}

void FakeServices::SetActivationSettleTime(Ms settle) {
    std::lock_guard<std::mutex> lock(mutex);
    activationSettle = settle;
}

void FakeServices::SetPrepareInputTime(Ms time) {
    std::lock_guard<std::mutex> lock(mutex);
    prepareInputTime = time;
}

void FakeServices::RefuseInput(bool refuse) {
    std::lock_guard<std::mutex> lock(mutex);
    refuseInput = refuse;
}

void FakeServices::AfterMouseInput(std::function<void()> sent) {
    std::lock_guard<std::mutex> lock(mutex);
    afterMouseInput = std::move(sent);
}

FakeServices::Entry* FakeServices::Find(platform::WindowHandle handle) {
    auto it = std::find_if(windows.begin(), windows.end(),
                           [handle](const Entry& e) { return e.handle == handle; });
    return it == windows.end() ? nullptr : &*it;
}

const Window* FakeServices::Query(const char* call, platform::WindowHandle handle) {
    Record(std::string(call) + " " + Text(handle));
    const Entry* entry = Find(handle);
    return entry != nullptr && entry->open ? &entry->window : nullptr;
}

void FakeServices::RefuseHook(bool refuse) {
    std::lock_guard<std::mutex> lock(mutex);
    refuseHook = refuse;
}

bool FakeServices::HookInstalled() const {
    std::lock_guard<std::mutex> lock(mutex);
    return hookProc != nullptr;
}

bool FakeServices::SendMouseEvent(std::uint32_t message, platform::Point screen,
                                  std::uint32_t flags, std::uint32_t mouseData) {
    return Deliver(message, screen, Now(), flags, mouseData);
}

bool FakeServices::DeliverMouseEvent(std::uint32_t message, platform::Point screen, Ms seen) {
    return Deliver(message, screen, start + seen);
}

bool FakeServices::Deliver(std::uint32_t message, platform::Point screen,
                           platform::Clock::time_point seen, std::uint32_t flags,
                           std::uint32_t mouseData) {
    platform::HookProc proc;
    {
        std::lock_guard<std::mutex> lock(mutex);
        NoteInput(seen);
        proc = hookProc;
    }
    if (proc == nullptr) {
        return false;
    }
    platform::MouseHookInfo info;
    info.pt = screen;
    info.flags = flags;
    info.mouseData = mouseData;
    info.seen = seen;
    proc(platform::HC_ACTION, message, reinterpret_cast<std::intptr_t>(&info));
    return true;
}

bool FakeServices::PointerHeld() const {
    std::lock_guard<std::mutex> lock(mutex);
    return pointerHeld;
}

void FakeServices::RefuseHold(bool refuse) {
    std::lock_guard<std::mutex> lock(mutex);
    refuseHold = refuse;
}

bool FakeServices::KeyboardHookInstalled() const {
    std::lock_guard<std::mutex> lock(mutex);
    return keyHookProc != nullptr;
}

bool FakeServices::SendKeyEvent(std::uint32_t vk, bool down, bool system, std::uint32_t flags) {
    const std::uint32_t message = system ? (down ? platform::WM_SYSKEYDOWN : platform::WM_SYSKEYUP)
                                         : (down ? platform::WM_KEYDOWN : platform::WM_KEYUP);
    return DeliverKey(message, vk, Now(), flags);
}

bool FakeServices::DeliverKeyEvent(std::uint32_t vk, bool down, Ms seen) {
    return DeliverKey(down ? platform::WM_KEYDOWN : platform::WM_KEYUP, vk, start + seen);
}

bool FakeServices::DeliverKey(std::uint32_t message, std::uint32_t vk,
                              platform::Clock::time_point seen, std::uint32_t flags) {
    platform::HookProc proc;
    {
        std::lock_guard<std::mutex> lock(mutex);
        NoteInput(seen);
        proc = keyHookProc;
    }
    if (proc == nullptr) {
        return false;
    }
    platform::KeyHookInfo info;
    info.vkCode = vk;
    const bool up = message == platform::WM_KEYUP || message == platform::WM_SYSKEYUP;
    info.flags = flags | (up ? platform::LLKHF_UP : 0);
    info.seen = seen;
    proc(platform::HC_ACTION, message, reinterpret_cast<std::intptr_t>(&info));
    return true;
}

void FakeServices::TellLastInput(bool tell) {
    std::lock_guard<std::mutex> lock(mutex);
    tellLastInput = tell;
}

void FakeServices::NoteInput(platform::Clock::time_point seen) {
    lastInput = std::max(lastInput, seen);
}

void FakeServices::DropHooks() {
    std::lock_guard<std::mutex> lock(mutex);
    hookProc = nullptr;
    hookHandle = 0;
    keyHookProc = nullptr;
    keyHookHandle = 0;
}

std::optional<platform::Clock::time_point> FakeServices::LastInputTime() {
    std::lock_guard<std::mutex> lock(mutex);
    return tellLastInput ? std::optional(lastInput) : std::nullopt;
}

bool FakeServices::WatchUserMotion(platform::UserMotionReceiver receiver) {
    std::lock_guard<std::mutex> lock(mutex);
    if (receiver && refuseUserMotion) {
        return false;
    }
    userMotion = std::move(receiver);
    return true;
}

bool FakeServices::WatchingUserMotion() const {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<bool>(userMotion);
}

void FakeServices::RefuseUserMotion(bool refuse) {
    std::lock_guard<std::mutex> lock(mutex);
    refuseUserMotion = refuse;
}

// The receiver runs outside the lock, as the GUI thread's events do: it may stop the playback.
bool FakeServices::MoveByHand(double dx, double dy) {
    platform::UserMotionReceiver receiver;
    {
        std::lock_guard<std::mutex> lock(mutex);
        receiver = userMotion;
    }
    if (!receiver) {
        return false;
    }
    receiver(dx, dy);
    return true;
}

void FakeServices::RefuseHotKey(std::uint32_t mods, std::uint32_t vk) {
    std::lock_guard<std::mutex> lock(mutex);
    refusedHotkeys.emplace(mods & kComboMods, vk);
}

std::vector<HotkeyRegistration> FakeServices::HotKeys() const {
    std::lock_guard<std::mutex> lock(mutex);
    return hotkeys;
}

bool FakeServices::PressHotKey(std::uint32_t mods, std::uint32_t vk) {
    platform::HotkeyReceiver receiver;
    HotkeyRegistration match;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = std::find_if(hotkeys.begin(), hotkeys.end(), [&](const HotkeyRegistration& r) {
            return (r.mods & kComboMods) == (mods & kComboMods) && r.vk == vk;
        });
        if (it == hotkeys.end()) {
            return false;
        }
        match = *it;
        receiver = hotkeyReceiver;
    }
    if (receiver) {
        receiver(match.window, match.id);
    }
    return true;
}

void FakeServices::SetKeyName(std::uint32_t vk, std::string name) {
    std::lock_guard<std::mutex> lock(mutex);
    keyNames[vk] = std::move(name);
}

void FakeServices::SetSystemMetric(int index, int value) {
    std::lock_guard<std::mutex> lock(mutex);
    metrics[index] = value;
}

std::vector<std::string> FakeServices::Calls() const {
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
}

std::vector<std::string> FakeServices::Calls(const std::vector<std::string>& names) const {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::string> named;
    for (const std::string& call : calls) {
        const std::string name = call.substr(0, call.find(' '));
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            named.push_back(call);
        }
    }
    return named;
}

std::vector<Input> FakeServices::Inputs() const {
    std::lock_guard<std::mutex> lock(mutex);
    return inputs;
}

std::vector<std::string> FakeServices::KeyInputs() const {
    std::lock_guard<std::mutex> lock(mutex);
    return keyInputs;
}

void FakeServices::ClearJournal() {
    std::lock_guard<std::mutex> lock(mutex);
    calls.clear();
    inputs.clear();
    keyInputs.clear();
}

void FakeServices::Record(std::string call) {
    calls.push_back(std::move(call));
}

platform::HookHandle FakeServices::InstallMouseHook(platform::HookProc proc) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("InstallMouseHook");
    if (refuseHook) {
        return 0;
    }
    hookProc = proc;
    hookHandle = ++lastHookHandle;
    return hookHandle;
}

bool FakeServices::RemoveMouseHook(platform::HookHandle hook) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("RemoveMouseHook " + std::to_string(hook));
    if (hook == 0 || hook != hookHandle) {
        return false;
    }
    hookProc = nullptr;
    hookHandle = 0;
    return true;
}

std::intptr_t FakeServices::CallNextHook(int code, std::uintptr_t wParam, std::intptr_t) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("CallNextHook " + std::to_string(code) + " " + Hex(static_cast<std::uint32_t>(wParam)));
    return 0;
}

platform::HookHandle FakeServices::InstallKeyboardHook(platform::HookProc proc) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("InstallKeyboardHook");
    if (refuseHook) {
        return 0;
    }
    keyHookProc = proc;
    keyHookHandle = ++lastHookHandle;
    return keyHookHandle;
}

bool FakeServices::RemoveKeyboardHook(platform::HookHandle hook) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("RemoveKeyboardHook " + std::to_string(hook));
    if (hook == 0 || hook != keyHookHandle) {
        return false;
    }
    keyHookProc = nullptr;
    keyHookHandle = 0;
    return true;
}

bool FakeServices::HoldPointer() {
    std::lock_guard<std::mutex> lock(mutex);
    Record("HoldPointer");
    pointerHeld = !refuseHold;
    return pointerHeld;
}

void FakeServices::ReleasePointer() {
    std::lock_guard<std::mutex> lock(mutex);
    Record("ReleasePointer");
    pointerHeld = false;
}

bool FakeServices::IsWindow(platform::WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex);
    return Query("IsWindow", window) != nullptr;
}

bool FakeServices::IsWindowVisible(platform::WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex);
    const Window* w = Query("IsWindowVisible", window);
    return w != nullptr && w->visible;
}

bool FakeServices::IsIconic(platform::WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex);
    const Window* w = Query("IsIconic", window);
    return w != nullptr && w->iconic;
}

platform::WindowHandle FakeServices::WindowFromPoint(platform::Point screen) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("WindowFromPoint " + Text(screen));
    auto it = std::find_if(windows.rbegin(), windows.rend(), [screen](const Entry& e) {
        return e.open && e.window.visible && Contains(e.window, screen);
    });
    return it == windows.rend() ? 0 : it->handle;
}

platform::WindowHandle FakeServices::GetAncestor(platform::WindowHandle window, unsigned flags) {
    std::lock_guard<std::mutex> lock(mutex);
    const Window* w = Query("GetAncestor", window);
    calls.back() += " " + std::to_string(flags);
    if (w == nullptr) {
        return 0;
    }
    return w->root != 0 ? w->root : window;
}

bool FakeServices::IsDesktopWindow(platform::WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex);
    const Window* w = Query("IsDesktopWindow", window);
    return w != nullptr && w->desktop;
}

platform::WindowHandle FakeServices::FindWindowOfOtherProcess(const std::string& title) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("FindWindowOfOtherProcess " + title);
    const auto it = std::find_if(windows.begin(), windows.end(), [&](const Entry& e) {
        return e.open && e.window.visible && e.window.root == 0 && !e.window.ownProcess &&
               e.window.title == title;
    });
    return it == windows.end() ? 0 : it->handle;
}

std::vector<platform::WindowHandle> FakeServices::ListTopLevelWindows() {
    std::lock_guard<std::mutex> lock(mutex);
    Record("ListTopLevelWindows");
    std::vector<platform::WindowHandle> listed;
    for (const Entry& e : windows) {
        if (e.open && (e.window.visible || e.window.iconic) && e.window.root == 0 &&
            !e.window.ownProcess) {
            listed.push_back(e.handle);
        }
    }
    return listed;
}

std::string FakeServices::GetWindowTitle(platform::WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex);
    const Window* w = Query("GetWindowTitle", window);
    return w != nullptr ? w->title : std::string();
}

std::string FakeServices::GetWindowClassName(platform::WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex);
    const Window* w = Query("GetWindowClassName", window);
    return w != nullptr ? w->className : std::string();
}

class FakeServices::Overlay final : public platform::Overlay {
public:
    explicit Overlay(FakeServices& system) : system(system) {}
    ~Overlay() override { Hide(); }

    bool Show(platform::WindowHandle window, const platform::RgbaPicture& picture) override {
        std::lock_guard<std::mutex> lock(system.mutex);
        system.overlay = ShownOverlay{window, picture};
        return true;
    }
    void Hide() override {
        std::lock_guard<std::mutex> lock(system.mutex);
        system.overlay.reset();
    }

private:
    FakeServices& system;
};

std::unique_ptr<platform::Overlay> FakeServices::CreateOverlay() {
    return std::make_unique<Overlay>(*this);
}

std::optional<FakeServices::ShownOverlay> FakeServices::OverlayShown() const {
    std::lock_guard<std::mutex> lock(mutex);
    if (!overlay) {
        return std::nullopt;
    }
    const auto entry = std::find_if(windows.begin(), windows.end(),
                                    [this](const Entry& e) { return e.handle == overlay->window; });
    if (entry == windows.end() || !entry->open || entry->window.iconic) {
        return std::nullopt;
    }
    return overlay;
}

std::string FakeServices::GetWindowProcessName(platform::WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex);
    const Window* w = Query("GetWindowProcessName", window);
    return w != nullptr ? w->processName : std::string();
}

bool FakeServices::RunsAtHigherIntegrity(platform::WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex);
    const Window* w = Query("RunsAtHigherIntegrity", window);
    return w != nullptr && w->elevated;
}

bool FakeServices::ScreenToClient(platform::WindowHandle window, platform::Point& point) {
    std::lock_guard<std::mutex> lock(mutex);
    const Window* w = Query("ScreenToClient", window);
    if (w == nullptr) {
        return false;
    }
    point.x -= w->clientOrigin.x;
    point.y -= w->clientOrigin.y;
    return true;
}

bool FakeServices::ClientToScreen(platform::WindowHandle window, platform::Point& point) {
    std::lock_guard<std::mutex> lock(mutex);
    const Window* w = Query("ClientToScreen", window);
    if (w == nullptr) {
        return false;
    }
    point.x += w->clientOrigin.x;
    point.y += w->clientOrigin.y;
    return true;
}

bool FakeServices::GetClientRect(platform::WindowHandle window, platform::Rect& rect) {
    std::lock_guard<std::mutex> lock(mutex);
    const Window* w = Query("GetClientRect", window);
    if (w == nullptr) {
        return false;
    }
    rect = platform::Rect{0, 0, w->clientWidth, w->clientHeight};
    return true;
}

void FakeServices::Paint(platform::WindowHandle handle, platform::Rect area, std::uint32_t rgb) {
    std::lock_guard<std::mutex> lock(mutex);
    if (Entry* entry = Find(handle)) {
        entry->paints.push_back({area, rgb});
    }
}

int FakeServices::Captures() const {
    std::lock_guard<std::mutex> lock(mutex);
    return captures;
}

bool FakeServices::CaptureClientArea(platform::WindowHandle window, const platform::Rect& area,
                                     std::vector<std::uint8_t>& rgb) {
    std::lock_guard<std::mutex> lock(mutex);
    ++captures;
    const Entry* entry = Find(window);
    if (entry == nullptr || !entry->open || entry->window.iconic || area.left < 0 || area.top < 0 ||
        area.right > entry->window.clientWidth || area.bottom > entry->window.clientHeight ||
        area.right <= area.left || area.bottom <= area.top) {
        return false;
    }
    rgb.clear();
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        for (std::int32_t x = area.left; x < area.right; ++x) {
            std::uint32_t colour = 0;
            for (const Painted& paint : entry->paints) {
                if (x >= paint.area.left && x < paint.area.right && y >= paint.area.top &&
                    y < paint.area.bottom) {
                    colour = paint.rgb;
                }
            }
            rgb.insert(rgb.end(),
                       {static_cast<std::uint8_t>(colour >> 16),
                        static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)});
        }
    }
    return true;
}

bool FakeServices::ShowWindow(platform::WindowHandle window, int command) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("ShowWindow " + Text(window) + " " + std::to_string(command));
    Entry* entry = Find(window);
    if (entry == nullptr || !entry->open) {
        return false;
    }
    if (command == platform::SW_RESTORE) {
        entry->window.iconic = false;
    }
    return true;
}

platform::WindowHandle FakeServices::GetForegroundWindow() {
    std::lock_guard<std::mutex> lock(mutex);
    const Entry* entry = Find(foreground);
    return entry != nullptr && entry->open ? foreground : 0;
}

bool FakeServices::SetForegroundWindow(platform::WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex);
    if (Query("SetForegroundWindow", window) == nullptr) {
        return false;
    }
    if (!holdBackActivation) {
        foreground = window;
        Raise(window);
    }
    return true;
}

bool FakeServices::SetActiveWindow(platform::WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex);
    return Query("SetActiveWindow", window) != nullptr;
}

bool FakeServices::SetFocus(platform::WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex);
    return Query("SetFocus", window) != nullptr;
}

platform::Clock::duration FakeServices::ActivationSettleTime() {
    std::lock_guard<std::mutex> lock(mutex);
    return activationSettle;
}

bool FakeServices::SetCursorPos(platform::Point screen) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("SetCursorPos " + Text(screen));
    cursor = screen;
    return true;
}

bool FakeServices::SendMouseInput(std::int32_t dx, std::int32_t dy, std::uint32_t flags,
                                  std::int32_t mouseData) {
    std::unique_lock<std::mutex> lock(mutex);
    Record("SendMouseInput " + Text(platform::Point{dx, dy}) + " " + Hex(flags) +
           (mouseData != 0 ? " " + std::to_string(mouseData) : ""));
    if (refuseInput) {
        return false;
    }
    inputs.push_back(Input{ElapsedLocked(), cursor, dx, dy, flags, mouseData});
    const std::function<void()> sent = afterMouseInput;
    lock.unlock();
    if (sent) {
        sent();
    }
    return true;
}

bool FakeServices::SendKeyInput(std::uint32_t vk, std::uint32_t scanCode, bool down) {
    std::lock_guard<std::mutex> lock(mutex);
    const std::string key =
        Hex(vk) + (scanCode != 0 ? " sc " + Hex(scanCode) : "") + (down ? " down" : " up");
    Record("SendKeyInput " + key);
    if (refuseInput) {
        return false;
    }
    keyInputs.push_back(std::to_string(ElapsedLocked().count()) + "ms " + key);
    return true;
}

void FakeServices::PrepareInput() {
    platform::Clock::time_point prepared;
    {
        std::lock_guard<std::mutex> lock(mutex);
        Record("PrepareInput");
        prepared = now + prepareInputTime;
    }
    MoveTimeTo(prepared);
}

int FakeServices::GetSystemMetrics(int index) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("GetSystemMetrics " + std::to_string(index));
    auto it = metrics.find(index);
    return it == metrics.end() ? 0 : it->second;
}

bool FakeServices::RegisterHotKey(platform::WindowHandle window, int id, std::uint32_t mods,
                                  std::uint32_t vk) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("RegisterHotKey " + Text(window) + " " + std::to_string(id) + " " + Hex(mods) + " " +
           Hex(vk));
    const auto combo = std::make_pair(mods & kComboMods, vk);
    const bool taken =
        refusedHotkeys.count(combo) != 0 ||
        std::any_of(hotkeys.begin(), hotkeys.end(), [&](const HotkeyRegistration& r) {
            return std::make_pair(r.mods & kComboMods, r.vk) == combo;
        });
    if (taken) {
        return false;
    }
    hotkeys.push_back(HotkeyRegistration{window, id, mods, vk});
    return true;
}

bool FakeServices::UnregisterHotKey(platform::WindowHandle window, int id) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("UnregisterHotKey " + Text(window) + " " + std::to_string(id));
    const auto held = [&](const HotkeyRegistration& r) { return r.window == window && r.id == id; };
    const auto before = hotkeys.size();
    hotkeys.erase(std::remove_if(hotkeys.begin(), hotkeys.end(), held), hotkeys.end());
    return hotkeys.size() != before;
}

void FakeServices::SetHotkeyReceiver(platform::HotkeyReceiver receiver) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("SetHotkeyReceiver");
    hotkeyReceiver = std::move(receiver);
}

platform::WindowHandle FakeServices::HotkeyWindow() {
    std::lock_guard<std::mutex> lock(mutex);
    Record("HotkeyWindow");
    return kHotkeyWindow;
}

std::uint32_t FakeServices::MapVirtualKey(std::uint32_t code, std::uint32_t mapType) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("MapVirtualKey " + Hex(code) + " " + std::to_string(mapType));
    const bool toScanCode =
        mapType == platform::MAPVK_VK_TO_VSC || mapType == platform::MAPVK_VK_TO_VSC_EX;
    return toScanCode && keyNames.count(code) != 0 ? code : 0;
}

std::string FakeServices::GetKeyNameText(std::int32_t keyParam) {
    std::lock_guard<std::mutex> lock(mutex);
    Record("GetKeyNameText " + Hex(static_cast<std::uint32_t>(keyParam)));
    auto it = keyNames.find((static_cast<std::uint32_t>(keyParam) >> 16) & 0xFF);
    return it == keyNames.end() ? std::string() : it->second;
}

void FakeServices::SetInterruptHandler(platform::InterruptHandler handler) {
    std::lock_guard<std::mutex> lock(mutex);
    interruptHandler = std::move(handler);
}

bool FakeServices::Interrupt(int exitCode) {
    platform::InterruptHandler handler;
    {
        std::lock_guard<std::mutex> lock(mutex);
        handler = interruptHandler;
    }
    if (!handler) {
        return false;
    }
    handler(exitCode);
    return true;
}

} // namespace fake
