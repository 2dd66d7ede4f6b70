#include "platform/x11/Properties.h"
#include "platform/x11/X11Services.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <unistd.h>

namespace platform::x11 {

namespace {

// Guards the walks of the window tree against a tree that changes under them.
constexpr int kMaxDepth = 64;
// A window manager's frame holds its client close below itself.
constexpr int kMaxClientDepth = 4;

bool HasWmState(Display* display, Window window) {
    return HasProperty(display, window, "WM_STATE");
}

std::vector<Window> Children(Display* display, Window window) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children) {
        result.assign(children, children + count);
    }
    if (children) {
        XFree(children);
    }
    return result;
}

// The window and its ancestors below the root, the root's child last; empty for the root or a
// window that no longer exists.
std::vector<Window> PathToRoot(Display* display, Window window) {
    std::vector<Window> path;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
            return {};
        }
        if (children) {
            XFree(children);
        }
        if (window == root) {
            return path;
        }
        path.push_back(window);
        window = parent;
    }
    return {};
}

// The client a window manager's frame holds: the nearest window below it carrying WM_STATE.
Window ClientInside(Display* display, Window frame) {
    std::vector<Window> level{frame};
    for (int depth = 0; depth < kMaxClientDepth && !level.empty(); ++depth) {
        std::vector<Window> below;
        for (Window window : level) {
            for (Window child : Children(display, window)) {
                if (HasWmState(display, child)) {
                    return child;
                }
                below.push_back(child);
            }
        }
        level.swap(below);
    }
    return None;
}

bool Attributes(Display* display, Window window, XWindowAttributes& attributes) {
    return window != None && XGetWindowAttributes(display, window, &attributes) != 0;
}

bool Iconic(Display* display, Window window) {
    const std::vector<unsigned long> state = ReadLongs(display, window, "WM_STATE");
    if (!state.empty() && state[0] == IconicState) {
        return true;
    }
    const std::vector<unsigned long> netState = ReadLongs(display, window, "_NET_WM_STATE");
    return std::find(netState.begin(), netState.end(), AtomOf(display, "_NET_WM_STATE_HIDDEN")) !=
           netState.end();
}

bool Translate(Display* display, Window from, Window to, Point& point) {
    int x = 0;
    int y = 0;
    Window child = None;
    if (from == None || to == None ||
        !XTranslateCoordinates(display, from, to, point.x, point.y, &x, &y, &child)) {
        return false;
    }
    point = {x, y};
    return true;
}

} // namespace

bool X11Services::IsWindow(WindowHandle window) {
    auto [lock, display] = Shared();
    if (!display) {
        return false;
    }
    ErrorTrap trap(display);
    XWindowAttributes attributes;
    return Attributes(display, window, attributes);
}

bool X11Services::IsWindowVisible(WindowHandle window) {
    auto [lock, display] = Shared();
    if (!display) {
        return false;
    }
    // A minimised window stays visible in the Windows sense, though X unmaps it.
    ErrorTrap trap(display);
    XWindowAttributes attributes;
    return Attributes(display, window, attributes) &&
           (attributes.map_state == IsViewable || Iconic(display, window));
}

bool X11Services::IsIconic(WindowHandle window) {
    auto [lock, display] = Shared();
    if (!display || window == None) {
        return false;
    }
    ErrorTrap trap(display);
    return Iconic(display, window);
}

WindowHandle X11Services::WindowFromPoint(Point screen) {
    auto [lock, display] = Shared();
    if (!display) {
        return 0;
    }
    ErrorTrap trap(display);
    const Window root = DefaultRootWindow(display);
    Window deepest = root;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        int x = 0;
        int y = 0;
        Window child = None;
        if (!XTranslateCoordinates(display, root, deepest, screen.x, screen.y, &x, &y, &child) ||
            child == None) {
            break;
        }
        deepest = child;
    }
    return deepest;
}

WindowHandle X11Services::GetAncestor(WindowHandle window, unsigned flags) {
    auto [lock, display] = Shared();
    if (!display || window == None || flags != GA_ROOT) {
        return 0;
    }
    ErrorTrap trap(display);
    const std::vector<Window> path = PathToRoot(display, window);
    if (path.empty()) {
        return 0;
    }
    // The top-level window is the client the window manager marked, not its frame.
    // A copy: clang before 16 cannot capture a structured binding.
    const auto client = std::find_if(path.rbegin(), path.rend(),
                                     [d = display](Window w) { return HasWmState(d, w); });
    if (client != path.rend()) {
        return *client;
    }
    const Window inside = ClientInside(display, path.back());
    return inside != None ? inside : path.back();
}

bool X11Services::IsDesktopWindow(WindowHandle window) {
    auto [lock, display] = Shared();
    return display && window != None && window == DefaultRootWindow(display);
}

std::vector<Window> X11Services::TopLevelClients() {
    auto [lock, display] = Shared();
    std::vector<Window> clients;
    if (!display) {
        return clients;
    }
    ErrorTrap trap(display);
    for (Window child : Children(display, DefaultRootWindow(display))) {
        const Window client = HasWmState(display, child) ? child : ClientInside(display, child);
        clients.push_back(client != None ? client : child);
    }
    return clients;
}

WindowHandle X11Services::FindWindowOfOtherProcess(const std::string& title) {
    const pid_t self = getpid();
    for (Window window : TopLevelClients()) {
        // A minimised window is unmapped, and still the one to bring back.
        if ((IsWindowVisible(window) || IsIconic(window)) && GetWindowTitle(window) == title) {
            const pid_t owner = WindowProcessId(window);
            if (owner > 0 && owner != self) {
                return window;
            }
        }
    }
    return 0;
}

std::vector<Window> X11Services::ClientList() {
    {
        auto [lock, display] = Shared();
        if (!display) {
            return {};
        }
        ErrorTrap trap(display);
        // Weston's XWayland window manager announces itself but publishes no client list:
        // its frames are walked like those of any other.
        if (WindowManagerRunning(display)) {
            const std::vector<unsigned long> clients =
                ReadLongs(display, DefaultRootWindow(display), "_NET_CLIENT_LIST");
            if (!clients.empty()) {
                return {clients.begin(), clients.end()};
            }
        }
    }
    return TopLevelClients();
}

std::vector<WindowHandle> X11Services::ListTopLevelWindows() {
    const pid_t self = getpid();
    std::vector<WindowHandle> windows;
    for (Window window : ClientList()) {
        // A window whose process is unknown may be one of ours.
        const pid_t owner = WindowProcessId(window);
        if (owner > 0 && owner != self && (IsWindowVisible(window) || IsIconic(window))) {
            windows.push_back(window);
        }
    }
    return windows;
}

std::string X11Services::GetWindowTitle(WindowHandle window) {
    auto [lock, display] = Shared();
    std::string title;
    if (!display || window == None) {
        return title;
    }
    ErrorTrap trap(display);
    if (!ReadText(display, window, AtomOf(display, "_NET_WM_NAME"), title)) {
        ReadText(display, window, XA_WM_NAME, title);
    }
    return title;
}

std::string X11Services::GetWindowClassName(WindowHandle window) {
    auto [lock, display] = Shared();
    std::string name;
    if (!display || window == None) {
        return name;
    }
    ErrorTrap trap(display);
    XClassHint hint{nullptr, nullptr};
    if (XGetClassHint(display, window, &hint)) {
        name = hint.res_class ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return name;
}

bool X11Services::ScreenToClient(WindowHandle window, Point& point) {
    auto [lock, display] = Shared();
    if (!display) {
        return false;
    }
    ErrorTrap trap(display);
    return Translate(display, DefaultRootWindow(display), window, point);
}

bool X11Services::ClientToScreen(WindowHandle window, Point& point) {
    auto [lock, display] = Shared();
    if (!display) {
        return false;
    }
    ErrorTrap trap(display);
    return Translate(display, window, DefaultRootWindow(display), point);
}

bool X11Services::GetClientRect(WindowHandle window, Rect& rect) {
    auto [lock, display] = Shared();
    if (!display) {
        return false;
    }
    ErrorTrap trap(display);
    XWindowAttributes attributes;
    if (!Attributes(display, window, attributes)) {
        return false;
    }
    rect = {0, 0, attributes.width, attributes.height};
    return true;
}

} // namespace platform::x11
