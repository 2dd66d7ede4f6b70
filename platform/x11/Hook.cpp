#include "platform/x11/Keys.h"
#include "platform/x11/X11Services.h"

#include <glib.h>

#include <algorithm>
#include <chrono>

namespace platform::x11 {

namespace {

// The server holds recorded events back until it next writes to some client: up to a few
// hundred milliseconds over windows that do not listen to motion. A round trip this often
// while idle keeps the arrival of each event, and so the recorded delays, within a millisecond.
constexpr guint kRoundTripIntervalMs = 2;

constexpr std::uint32_t HighWord(int value) {
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(value)) << 16;
}

// A wheel notch arrives as a press and a release of buttons 4 to 7; it is one message, on the
// press (up is 0).
struct ButtonMessages {
    unsigned button;
    std::uint32_t down;
    std::uint32_t up;
    std::uint32_t mouseData;
};

constexpr ButtonMessages kButtons[] = {
    {1, WM_LBUTTONDOWN, WM_LBUTTONUP, 0},
    {2, WM_MBUTTONDOWN, WM_MBUTTONUP, 0},
    {3, WM_RBUTTONDOWN, WM_RBUTTONUP, 0},
    {4, WM_MOUSEWHEEL, 0, HighWord(WHEEL_DELTA)},
    {5, WM_MOUSEWHEEL, 0, HighWord(-WHEEL_DELTA)},
    {6, WM_MOUSEHWHEEL, 0, HighWord(-WHEEL_DELTA)},
    {7, WM_MOUSEHWHEEL, 0, HighWord(WHEEL_DELTA)},
    {8, WM_XBUTTONDOWN, WM_XBUTTONUP, HighWord(XBUTTON1)},
    {9, WM_XBUTTONDOWN, WM_XBUTTONUP, HighWord(XBUTTON2)},
};

// The message of a recorded core pointer event; 0 when it stands for none.
std::uint32_t MessageOf(const xEvent& event, std::uint32_t& mouseData) {
    const int type = event.u.u.type & 0x7F; // the high bit marks events sent by clients
    if (type == MotionNotify) {
        return WM_MOUSEMOVE;
    }
    const auto row =
        std::find_if(std::begin(kButtons), std::end(kButtons),
                     [&](const ButtonMessages& r) { return r.button == event.u.u.detail; });
    if (row == std::end(kButtons) || (type != ButtonPress && type != ButtonRelease)) {
        return 0;
    }
    mouseData = row->mouseData;
    return type == ButtonPress ? row->down : row->up;
}

// A local server stamps events with CLOCK_MONOTONIC in milliseconds, the clock of Clock, cut to
// 32 bits. When the GUI thread reads the recording late, that stamp still tells when the event
// happened; a server on another clock (a remote display) gives ages beyond any plausible delay,
// and its events are stamped when they are read instead.
constexpr std::chrono::milliseconds kMaxPlausibleAge = std::chrono::minutes(1);

Clock::time_point SeenAt(Time serverTime, Clock::time_point read) {
    using std::chrono::milliseconds;
    const milliseconds readMs = std::chrono::duration_cast<milliseconds>(read.time_since_epoch());
    // The age survives the wrap of the 32-bit milliseconds every 49.7 days.
    const milliseconds age(static_cast<std::int32_t>(static_cast<std::uint32_t>(readMs.count()) -
                                                     static_cast<std::uint32_t>(serverTime)));
    if (age.count() < 0 || age > kMaxPlausibleAge) {
        return read;
    }
    // The server truncates: the end of its millisecond is the latest the event can have been.
    return std::min(Clock::time_point(readMs - age + milliseconds(1)), read);
}

} // namespace

HookHandle X11Services::InstallMouseHook(HookProc proc) {
    return InstallHook(WH_MOUSE_LL, proc);
}

bool X11Services::RemoveMouseHook(HookHandle hook) {
    return RemoveHook(hook);
}

HookHandle X11Services::InstallKeyboardHook(HookProc proc) {
    return InstallHook(WH_KEYBOARD_LL, proc);
}

bool X11Services::RemoveKeyboardHook(HookHandle hook) {
    return RemoveHook(hook);
}

// Both kinds of hook share one recording of the device events, so they see them in order.
HookHandle X11Services::InstallHook(int type, HookProc proc) {
    if (!proc || (!recordContext && !StartRecording())) {
        return 0;
    }
    hooks.push_back({++lastHook, proc, type});
    return lastHook;
}

bool X11Services::RemoveHook(HookHandle hook) {
    const auto it = std::find_if(hooks.begin(), hooks.end(),
                                 [&](const Hook& installed) { return installed.handle == hook; });
    if (it == hooks.end()) {
        return false;
    }
    hooks.erase(it);
    // Inside a hook procedure the recording is still being read; it ends after the dispatch.
    if (hooks.empty() && !dispatching) {
        StopRecording();
    }
    return true;
}

std::optional<Clock::time_point> X11Services::LastInputTime() {
    // The server's idle time would need the screen-saver extension, which nothing else here
    // uses; without a time of the last input, no dropped hook is looked for.
    return std::nullopt;
}

std::intptr_t X11Services::CallNextHook(int, std::uintptr_t, std::intptr_t) {
    // RECORD only observes: every event has reached its window already.
    return 0;
}

bool X11Services::StartRecording() {
    Display* control = Events();
    int major = 0;
    int minor = 0;
    if (!control || !XRecordQueryVersion(control, &major, &minor)) {
        return false;
    }
    Display* data = recordData.Open();
    XRecordRange* range = XRecordAllocRange();
    if (!data || !range) {
        XFree(range);
        recordData.Close();
        return false;
    }
    range->device_events.first = KeyPress;
    range->device_events.last = MotionNotify;
    XRecordClientSpec clients = XRecordAllClients;
    ErrorTrap trap(control);
    recordContext = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
    XFree(range);
    if (trap.Sync() != 0 || !recordContext ||
        !XRecordEnableContextAsync(data, recordContext, OnRecordData,
                                   reinterpret_cast<XPointer>(this))) {
        if (recordContext) {
            XRecordFreeContext(control, recordContext);
        }
        recordContext = 0;
        recordData.Close();
        return false;
    }
    XFlush(data);
    recordWatch = std::make_unique<DisplayWatch>(data, [this] { OnRecordReadable(); });
    roundTripTimer = g_timeout_add(kRoundTripIntervalMs, OnRoundTripTimer, this);
    return true;
}

void X11Services::StopRecording() {
    if (!recordContext) {
        return;
    }
    g_source_remove(roundTripTimer);
    roundTripTimer = 0;
    Display* control = events.Get();
    {
        ErrorTrap trap(control);
        XRecordDisableContext(control, recordContext);
        XRecordFreeContext(control, recordContext);
    }
    recordContext = 0;
    recordWatch.reset();
    recordData.Close();
    pendingEvents.clear();
}

void X11Services::OnRecordReadable() {
    XRecordProcessReplies(recordData.Get());
    DispatchHookEvents();
    if (hooks.empty()) {
        StopRecording();
    }
}

void X11Services::OnRecordData(XPointer self, XRecordInterceptData* data) {
    // data_len counts 4-byte units.
    if (data->category == XRecordFromServer && data->data_len * 4 >= sizeof(xEvent)) {
        reinterpret_cast<X11Services*>(self)->OnRecordedEvent(
            *reinterpret_cast<const xEvent*>(data->data));
    }
    XRecordFreeData(data);
}

void X11Services::OnRecordedEvent(const xEvent& event) {
    const int type = event.u.u.type & 0x7F;
    HookEvent hookEvent{};
    const Time time = event.u.keyButtonPointer.time;
    if (type == KeyPress || type == KeyRelease) {
        const KeyCode code = event.u.u.detail;
        hookEvent.type = WH_KEYBOARD_LL;
        hookEvent.message = type == KeyPress ? WM_KEYDOWN : WM_KEYUP;
        hookEvent.key.vkCode = VirtualKeyOfKeycode(events.Get(), code);
        const std::uint32_t scanCode = ScanCodeOfKeycode(code);
        hookEvent.key.scanCode = scanCode & 0xFF;
        hookEvent.key.flags =
            (type == KeyPress ? 0 : LLKHF_UP) | (scanCode & kExtendedScanCode ? LLKHF_EXTENDED : 0);
        hookEvent.key.time = static_cast<std::uint32_t>(time);
        hookEvent.key.seen = SeenAt(time, Clock::now());
        // Keys without a virtual-key code have nothing to tell the hooks.
        if (hookEvent.key.vkCode == 0) {
            return;
        }
    } else {
        hookEvent.type = WH_MOUSE_LL;
        hookEvent.message = MessageOf(event, hookEvent.mouse.mouseData);
        if (hookEvent.message == 0) {
            return;
        }
        hookEvent.mouse.pt = {event.u.keyButtonPointer.rootX, event.u.keyButtonPointer.rootY};
        hookEvent.mouse.time = static_cast<std::uint32_t>(time);
        hookEvent.mouse.seen = SeenAt(time, Clock::now());
    }
    pendingEvents.push_back(hookEvent);
}

int X11Services::OnRoundTripTimer(void* self) {
    XSync(static_cast<X11Services*>(self)->events.Get(), False);
    return G_SOURCE_CONTINUE;
}

void X11Services::DispatchHookEvents() {
    std::vector<HookEvent> batch;
    batch.swap(pendingEvents);
    dispatching = true;
    for (HookEvent& event : batch) {
        const std::intptr_t info = event.type == WH_KEYBOARD_LL
                                       ? reinterpret_cast<std::intptr_t>(&event.key)
                                       : reinterpret_cast<std::intptr_t>(&event.mouse);
        // A procedure may install or remove hooks; the newest hook is called first.
        const std::vector<Hook> current(hooks.rbegin(), hooks.rend());
        for (const Hook& hook : current) {
            const bool installed = std::any_of(
                hooks.begin(), hooks.end(), [&](const Hook& h) { return h.handle == hook.handle; });
            if (installed && hook.type == event.type) {
                hook.proc(HC_ACTION, event.message, info);
            }
        }
    }
    dispatching = false;
}

} // namespace platform::x11
